/*
 * Polls running totals and the enemy's catch flag at each update, and turns a change since the
 * previous update into a controller pulse.
 */
#include "frontend/LevelRumble.h"

#include "enemy/NPC_Behave.h"
#include "frontend/OptionManager.h"
#include "level/GameManager.h"
#include "level/GamePlayUI.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

namespace hf
{

int LevelRumble::pickedSoFar() const
{
    int documents = 0;
    if (const GameManager* game = GameManager::instance.get())
        if (const GamePlayUI* hud = game->gamePlayUI.get())
            documents = hud->collectedNum;
    return documents + GamePlayUI::collectedCoinNum;
}

// The coin count is static and may already be above zero here, so it must not count as a pick-up.
void LevelRumble::start() { picked_ = pickedSoFar(); }

void LevelRumble::update()
{
    const int picked = pickedSoFar();
    // Two pick-ups between updates give one pulse; a falling total just moves the baseline.
    if (picked > picked_)
        pulse(kPickUp);
    picked_ = picked;
    const NPC_Behave* enemy = NPC_Behave::instance.get();
    const bool caught = enemy && enemy->isKillPlayer;
    // Pulses on the change to caught, not on each frame it lasts.
    if (caught && !caught_)
        pulse(kCatch);
    caught_ = caught;
}

void LevelRumble::pulse(const Pulse& p)
{
    if (!OptionManager::isVibrate)
        return;
    ++pulses_;
    if (Input* input = runtime().service<Input>())
        input->rumble(p.low, p.high, p.milliseconds);
}

} // namespace hf

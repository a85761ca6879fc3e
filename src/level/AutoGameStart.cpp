/*
 * Opens play after a delay, switching on interface, sound and stopwatch in one uninterrupted step
 * once the wait ends. Each reference is optional, and a missing one skips only its own part.
 */
#include "level/AutoGameStart.h"

#include "level/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/StopwatchTimer.h"

namespace hf
{

void AutoGameStart::start()
{
    // Keeps the stopwatch from running during the delay; StartGame resets it before starting it.
    if (gameTimer)
        gameTimer->stopTimer();
    startSequence(StartGame(), "StartGame");
}

Sequence AutoGameStart::StartGame()
{
    co_await Wait(delay);
    if (gameplayUI)
        gameplayUI->setActive(true);
    if (playerUI)
        playerUI->setActive(true);
    if (sourceAtmo)
        sourceAtmo->setVolume(0.5f);
    if (sourceMusic)
    {
        sourceMusic->gameObject().setActive(true);
        sourceMusic->setVolume(0.7f);
    }
    if (GameManager* manager = GameManager::instance.get())
        manager->isGameStart = true;
    if (gameTimer)
    {
        gameTimer->resetTimer();
        gameTimer->startTimer();
    }
    scene().destroy(gameObject(), 3.0f);
}

} // namespace hf

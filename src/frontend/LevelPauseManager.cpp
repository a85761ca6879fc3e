#include "frontend/LevelPauseManager.h"

#include "enemy/NPC_Behave.h"
#include "frontend/SceneFlow.h"
#include "level/GameManager.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "player/MouseLook.h"

namespace hf
{

namespace
{

void show(const Ref<GameObject>& object, bool on)
{
    if (object)
        object->setActive(on);
}

} // namespace

bool LevelPauseManager::levelOver() const
{
    const GameManager* game = GameManager::instance.get();
    const NPC_Behave* enemy = NPC_Behave::instance.get();
    return (game && (game->isPlayerDead || game->isPlayerWin)) || (enemy && enemy->isKillPlayer);
}

// Only in play: the intro tour's countdown would stay frozen over the panel.
bool LevelPauseManager::canPause() const
{
    const GameManager* game = GameManager::instance.get();
    return !levelOver() && (!game || game->isGameStart);
}

void LevelPauseManager::Pause()
{
    if (paused_ || !canPause())
        return;
    paused_ = true;
    lookBefore_ = MouseLook::canLook;
    MouseLook::canLook = false;
    runtime().clock().setTimeScale(0.0f);
    // Over everything else on the HUD's canvas (the cards come later in it).
    if (pausePanel)
        pausePanel->transform().setAsLastSibling();
    show(pausePanel, true);
    show(optionsPanel, false);
}

void LevelPauseManager::Resume()
{
    if (!paused_)
        return;
    show(optionsPanel, false);
    show(pausePanel, false);
    restoreTime();
}

void LevelPauseManager::restoreTime()
{
    if (!paused_)
        return;
    paused_ = false;
    runtime().clock().setTimeScale(1.0f);
    // The kill sequence may have closed the view meanwhile; never reopen it then.
    if (!levelOver())
        MouseLook::canLook = lookBefore_;
}

void LevelPauseManager::ShowOptions() { show(optionsPanel, true); }
void LevelPauseManager::HideOptions() { show(optionsPanel, false); }

void LevelPauseManager::BackToMenu()
{
    restoreTime();
    SceneFlow::LoadScene(runtime(), SceneFlow::MenuIndex(runtime()));
}

void LevelPauseManager::update()
{
    const Input* input = runtime().service<Input>();
    if (!input || !input->getButtonDown("Cancel"))
        return;
    if (!paused_)
        Pause();
    else if (optionsPanel && optionsPanel->activeSelf())
        HideOptions();
    else
        Resume();
}

// After the look control's own cursor handling, which locks on a click.
void LevelPauseManager::lateUpdate()
{
    if (!paused_)
        return;
    if (Input* input = runtime().service<Input>())
    {
        input->setCursorLockState(CursorLockMode::None);
        input->setCursorVisible(true);
    }
}

void LevelPauseManager::onDestroy() { restoreTime(); }

} // namespace hf

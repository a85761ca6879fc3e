/*
 * Switches the game between paused and running. update() reads the pause key and hands TogglePause
 * the opposite of the player's Pause state; TogglePause then changes the Pause activity, the time
 * scale, the panels and the cursor together. The paused state is read from the player, not kept
 * here, so without a player the key asks for a pause.
 */
#include "framework/hud/PauseMenu.h"

#include "framework/core/FrameworkContext.h"
#include "framework/core/Player.h"
#include "framework/hud/GameManager.h"
#include "framework/hud/Panel.h"
#include "framework/hud/UIManager.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

namespace Travane
{

namespace
{
void SetCursor(hf::Runtime& runtime, bool free)
{
    if (hf::Input* input = runtime.service<hf::Input>())
    {
        input->setCursorLockState(free ? hf::CursorLockMode::None : hf::CursorLockMode::Locked);
        input->setCursorVisible(free);
    }
}
} // namespace

// Prefers the game manager's player, then the one the interface root is attached to; null when
// neither has one.
Travane::Player* PauseMenu::CurrentPlayer()
{
    if (GameManager* manager = FrameworkContext::Of(*this).Find<GameManager>())
        if (Travane::Player* player = manager->CurrentPlayer.get())
            return player;
    Travane::UIManager* root = UIManager();
    return root ? root->Player() : nullptr;
}

void PauseMenu::start() { SetCursor(runtime(), false); }

void PauseMenu::update()
{
    const hf::Input* input = runtime().service<hf::Input>();
    if (!m_UseKeyToPause || !input || !input->getKeyDown(m_PauseKey))
        return;
    Travane::Player* player = CurrentPlayer();
    TogglePause(!(player && player->Pause.Active()));
}

void PauseMenu::TogglePause(bool enable)
{
    if (Travane::Player* player = CurrentPlayer())
    {
        if (enable)
            player->Pause.ForceStart();
        else
        {
            player->Pause.ForceStop();
            if (Panel* maps = m_MapSelectionPanel.get())
                maps->TryShow(false);
        }
    }
    // Resuming sets the scale to exactly 1, whatever it was before the pause.
    runtime().clock().setTimeScale(enable ? 0.0f : 1.0f);
    if (Panel* panel = m_Panel.get())
        panel->TryShow(enable);
    SetCursor(runtime(), enable);
}

void PauseMenu::LoadScene(int index)
{
    // Comes before StartGame so that the new game does not begin with the time scale at 0.
    TogglePause(false);
    if (GameManager* manager = FrameworkContext::Of(*this).Find<GameManager>())
        manager->StartGame(index);
}

void PauseMenu::ToggleMapSelection()
{
    if (Panel* maps = m_MapSelectionPanel.get())
        maps->TryShow(!maps->IsVisible());
}

void PauseMenu::Quit() { runtime().requestQuit(); }

} // namespace Travane

/*
 * Switches one panel together with the player's view lock and the cursor. The key, the mapped
 * button and the registered methods all lead to Open or Hide, which change the three as a set.
 * Visibility is read from the panel itself, so there is no separate open flag to keep in step.
 */
#include "framework/hud/UI_InventoryPanel.h"

#include "framework/core/Player.h"
#include "framework/hud/Panel.h"
#include "framework/hud/UIManager.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/input/InputMap.h"

namespace Travane
{

bool UI_InventoryPanel::IsOpen() const
{
    const Panel* panel = m_Panel.get();
    return panel && panel->IsVisible();
}

void UI_InventoryPanel::awake()
{
    registerMethod("Toggle", [this] { Toggle(); });
    registerMethod("Close", [this] { Close(); });
}

void UI_InventoryPanel::update()
{
    Travane::UIManager* root = UIManager();
    if (const Travane::Player* player = root ? root->Player() : nullptr; player && player->Pause.Active())
    {
        // The cursor is left as it is, since the pause now decides over it. Returning afterwards
        // keeps the toggle key dead until the pause ends.
        if (IsOpen())
            Hide(false);
        return;
    }
    const hf::Input* input = runtime().service<hf::Input>();
    if (!input)
        return;
    // The button is looked up first, so a map without it leaves just the key working.
    const bool pressed = input->getKeyDown(m_ToggleKey) ||
                         (input->map().findButton(m_ToggleButton) && input->getButtonDown(m_ToggleButton));
    if (pressed)
        Toggle();
}

void UI_InventoryPanel::Toggle()
{
    if (IsOpen())
        Close();
    else
        Open();
}

void UI_InventoryPanel::Open()
{
    Travane::UIManager* root = UIManager();
    Travane::Player* player = root ? root->Player() : nullptr;
    Panel* panel = m_Panel.get();
    // Refusing when the view is already locked means that the lock found in Hide is the one set
    // here.
    if (!panel || panel->IsVisible() || !player || player->Pause.Active() || player->ViewLocked.Get())
        return;
    panel->TryShow(true);
    player->ViewLocked.Set(true);
    SetCursorFree(true);
}

void UI_InventoryPanel::Close() { Hide(true); }

void UI_InventoryPanel::Hide(bool lockCursor)
{
    Panel* panel = m_Panel.get();
    // Closing a hidden panel must stop here, or it would release a view lock held by another
    // screen.
    if (!panel || !panel->IsVisible())
        return;
    panel->TryShow(false);
    if (Travane::UIManager* root = UIManager())
        if (Travane::Player* player = root->Player())
            player->ViewLocked.Set(false);
    if (lockCursor)
        SetCursorFree(false);
}

void UI_InventoryPanel::SetCursorFree(bool free)
{
    if (hf::Input* input = runtime().service<hf::Input>())
    {
        input->setCursorLockState(free ? hf::CursorLockMode::None : hf::CursorLockMode::Locked);
        input->setCursorVisible(free);
    }
}

} // namespace Travane

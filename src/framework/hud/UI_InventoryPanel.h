#pragma once
// The inventory screen: a panel with the player's container panels, opened
// and closed by its key. While open the cursor is free for dragging items
// and the view is locked; it does not open while paused or while another
// screen (the item wheel) holds the view. A pause closes it: on resuming,
// the view and cursor are the player's again.
#include "framework/hud/UserInterfaceBehaviour.h"
#include "platform/core/Ref.h"
#include "platform/input/KeyCode.h"

#include <string>

namespace Travane
{

class Panel;

class UI_InventoryPanel : public UserInterfaceBehaviour
{
    HF_COMPONENT(UI_InventoryPanel)

public:
    // Set in the scene.
    hf::Ref<Panel> m_Panel;
    // The input map's button; the key works as well.
    std::string m_ToggleButton = "Inventory";
    hf::KeyCode m_ToggleKey = hf::KeyCode::Tab;

    bool IsOpen() const;

    // For buttons and scripts.
    void Toggle();
    void Open();
    void Close();

    void awake() override;
    void update() override;

private:
    // Hides the panel and gives the view back; the cursor too unless a pause
    // has taken it over.
    void Hide(bool lockCursor);
    void SetCursorFree(bool free);
};

} // namespace Travane

#pragma once
// Single selection over any slot widgets: the slot released under the
// pointer becomes the selected one, with the selection frame moved onto it.
#include "framework/core/Message.h"
#include "framework/hud/UI_Slot.h"
#include "framework/hud/UserInterfaceBehaviour.h"
#include "platform/core/Ref.h"

#include <vector>

namespace hf
{
class RectTransform;
}

namespace Travane
{

class UI_SlotGroup : public UserInterfaceBehaviour
{
    HF_COMPONENT(UI_SlotGroup)

public:
    Message<UI_Slot*> SlotSelected;

    // Set in the scene.
    bool m_FindChildrenAtStart = true;
    bool m_SelectFirstChildAtStart = true;
    hf::Ref<hf::RectTransform> m_SelectionFrame;

    UI_Slot* SelectedSlot() const { return m_SelectedSlot.get(); }
    UI_Slot* PointerDownSlot() const { return m_PointerDownSlot.get(); }
    const std::vector<hf::Ref<UI_Slot>>& Slots() const { return m_Slots; }

    // An empty list keeps the old one (after letting it go).
    void SetSlots(const std::vector<UI_Slot*>& slots);
    void SelectSlot(UI_Slot* slot);

    void start() override;
    void onDestroy() override;

private:
    void OnPointerDown(UI_Slot* const& slot, hf::PointerEventData* const&);
    void OnPointerUp(UI_Slot* const& slot, hf::PointerEventData* const&);
    void Release();

    std::vector<hf::Ref<UI_Slot>> m_Slots;
    hf::Ref<UI_Slot> m_SelectedSlot;
    hf::Ref<UI_Slot> m_PointerDownSlot;
};

} // namespace Travane

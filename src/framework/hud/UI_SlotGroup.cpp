/*
 * Keeps at most one slot selected in a list of widgets. SetSlots listens to their pointer
 * messages, and a release leads to SelectSlot, which deselects the old slot, selects the new one,
 * moves the frame and sends SlotSelected. Release drops the listeners and the selection before the
 * list is replaced or the group destroyed.
 */
#include "framework/hud/UI_SlotGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Travane
{

void UI_SlotGroup::start()
{
    if (!m_FindChildrenAtStart)
        return;
    std::vector<UI_Slot*> below;
    // Searching from the children leaves out a slot on the group's own object.
    for (hf::Transform* child : transform().children())
        for (UI_Slot* slot : child->gameObject().getComponentsInChildren<UI_Slot>(true))
            below.push_back(slot);
    SetSlots(below);
    if (m_SelectFirstChildAtStart && !m_Slots.empty())
        SelectSlot(m_Slots.front().get());
}

void UI_SlotGroup::onDestroy() { Release(); }

void UI_SlotGroup::Release()
{
    // A slot may be gone by now, so each reference is checked before its listeners are removed.
    for (const hf::Ref<UI_Slot>& ref : m_Slots)
        if (UI_Slot* slot = ref.get())
        {
            slot->PointerDown.RemoveListener({this, &UI_SlotGroup::OnPointerDown});
            slot->PointerUp.RemoveListener({this, &UI_SlotGroup::OnPointerUp});
        }
    if (UI_Slot* selected = m_SelectedSlot.get())
        selected->Deselect();
    m_SelectedSlot = nullptr;
}

void UI_SlotGroup::SetSlots(const std::vector<UI_Slot*>& slots)
{
    Release();
    if (slots.empty())
        return;
    m_Slots.clear();
    for (UI_Slot* slot : slots)
    {
        if (!slot)
            continue;
        m_Slots.emplace_back(slot);
        slot->PointerDown.AddListener({this, &UI_SlotGroup::OnPointerDown});
        slot->PointerUp.AddListener({this, &UI_SlotGroup::OnPointerUp});
    }
}

void UI_SlotGroup::OnPointerDown(UI_Slot* const& slot, hf::PointerEventData* const&)
{
    m_PointerDownSlot = hf::Ref<UI_Slot>(slot);
}

// The released slot is selected, even when the press began on another one.
void UI_SlotGroup::OnPointerUp(UI_Slot* const& slot, hf::PointerEventData* const&) { SelectSlot(slot); }

void UI_SlotGroup::SelectSlot(UI_Slot* slot)
{
    if (!slot)
        return;
    // Selecting the current slot again skips Deselect but still calls Select and sends
    // SlotSelected.
    if (UI_Slot* previous = m_SelectedSlot.get(); previous && previous != slot)
        previous->Deselect();
    slot->Select();
    m_SelectedSlot = hf::Ref<UI_Slot>(slot);
    if (hf::RectTransform* frame = m_SelectionFrame.get())
    {
        frame->gameObject().setActive(true);
        frame->transform().setParent(&slot->transform(), false);
        // Cleared after the move to the new parent, so the frame sits at its anchor on this slot.
        frame->anchoredPosition = {};
    }
    SlotSelected.Send(slot);
}

} // namespace Travane

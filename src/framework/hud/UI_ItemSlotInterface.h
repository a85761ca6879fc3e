#pragma once
// A slot widget that shows one container slot: the item's icon, and its
// stack as "x" and the count when it holds more than one. It redraws itself
// whenever the slot changes.
//
// The linked slot belongs to a container the widget's container interface
// keeps alive; the widget stops listening when it is unlinked or destroyed.
#include "framework/hud/UI_Slot.h"
#include "framework/items/Item.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <string>

namespace hf
{
class Label;
class RectTransform;
class UiImage;
} // namespace hf

namespace Travane
{

class UI_ItemContainerInterface;

class UI_ItemSlotInterface : public UI_Slot
{
    HF_COMPONENT(UI_ItemSlotInterface)

public:
    // Set in the scene.
    hf::Ref<hf::UiImage> m_Icon;
    hf::Ref<hf::Label> m_Stack;
    // Optional: the item's name under its icon.
    hf::Ref<hf::Label> m_NameText;
    hf::Color m_NormalStackColor{0.5f, 0.5f, 0.5f, 1.0f};
    hf::Color m_HighlightStackColor{0.0f, 0.0f, 0.0f, 1.0f};

    UI_ItemContainerInterface* Parent() const { return m_Parent.get(); }
    // Logs when no slot is linked.
    ItemSlot* GetItemSlot() const;
    ItemSlot* LinkedSlot() const { return m_ItemSlot; }
    const ItemPtr& Item() const;
    bool HasItem() const { return m_ItemSlot && m_ItemSlot->HasItem(); }
    // What the widget shows now: the icon, and the stack text when shown.
    bool IconShown() const;
    std::string StackText() const;

    void LinkToSlot(ItemSlot* itemSlot);
    void UnlinkFromSlot();
    virtual void DoRefresh();

    // A picture of the item as this widget would show it, under `parent`
    // (the interface root when none): taking no pointer input, at `alpha`.
    hf::RectTransform* GetItemUI(const ItemPtr& item, float alpha, hf::Transform* parent = nullptr);

    void awake() override;
    void onDestroy() override;

private:
    void OnSlotChanged(ItemSlot* const& slot, const SlotChangeType& change);
    void OnStateChanged(const State& state);

    hf::Ref<UI_ItemContainerInterface> m_Parent;
    ItemSlot* m_ItemSlot = nullptr;
};

// "x" and the count for a stack above one, else nothing.
std::string StackLabel(int stackSize);

} // namespace Travane

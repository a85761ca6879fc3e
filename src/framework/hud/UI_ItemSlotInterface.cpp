/*
 * Ties a slot widget to one ItemSlot and redraws it from that slot's item. Linking registers a
 * listener on the slot's Changed event, and both that event and the link itself end in DoRefresh,
 * which updates the icon, stack and name and then sends Refresh. The slot is held as a plain
 * pointer, so it must be unlinked before it goes away. GetItemUI builds a separate picture and
 * leaves the widget itself unchanged.
 */
#include "framework/hud/UI_ItemSlotInterface.h"

#include "framework/hud/GUIUtils.h"
#include "framework/hud/UIManager.h"
#include "framework/hud/UI_ItemContainerInterface.h"
#include "framework/hud/UI_ItemIcons.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace Travane
{

namespace
{
// Item returns a reference, so an unlinked widget needs an empty pointer that outlives the call.
const ItemPtr kNoItem;
}

std::string StackLabel(int stackSize) { return stackSize > 1 ? "x" + std::to_string(stackSize) : std::string(); }

void UI_ItemSlotInterface::awake()
{
    UI_Slot::awake();
    // The search starts at the parent transform, so a widget without a parent keeps m_Parent
    // empty.
    if (const hf::Transform* parent = transform().parent())
        m_Parent = hf::Ref<UI_ItemContainerInterface>(
            parent->gameObject().getComponentInParent<UI_ItemContainerInterface>(true));
    StateChanged.AddListener({this, &UI_ItemSlotInterface::OnStateChanged});
}

void UI_ItemSlotInterface::onDestroy()
{
    // Unlinking comes first so that the slot is not left calling a destroyed widget.
    UnlinkFromSlot();
    UI_Slot::onDestroy();
}

ItemSlot* UI_ItemSlotInterface::GetItemSlot() const
{
    if (!m_ItemSlot)
        hf::Log::warning("No item slot is linked to this interface.");
    return m_ItemSlot;
}

const ItemPtr& UI_ItemSlotInterface::Item() const { return m_ItemSlot ? m_ItemSlot->Item() : kNoItem; }

bool UI_ItemSlotInterface::IconShown() const
{
    const hf::UiImage* icon = m_Icon.get();
    return icon && icon->enabled();
}

std::string UI_ItemSlotInterface::StackText() const
{
    const hf::Label* stack = m_Stack.get();
    // A disabled label keeps its old text, since DoRefresh only writes counts above one; checking
    // enabled avoids reporting a stale count.
    return stack && stack->enabled() ? stack->text() : std::string();
}

void UI_ItemSlotInterface::LinkToSlot(ItemSlot* itemSlot)
{
    // Linking the same slot again adds no second listener but still redraws; linking null clears
    // the widget.
    if (itemSlot != m_ItemSlot)
    {
        UnlinkFromSlot();
        m_ItemSlot = itemSlot;
        if (m_ItemSlot)
            m_ItemSlot->Changed.AddListener({this, &UI_ItemSlotInterface::OnSlotChanged});
    }
    DoRefresh();
}

void UI_ItemSlotInterface::UnlinkFromSlot()
{
    if (m_ItemSlot)
        m_ItemSlot->Changed.RemoveListener({this, &UI_ItemSlotInterface::OnSlotChanged});
    m_ItemSlot = nullptr;
}

void UI_ItemSlotInterface::OnSlotChanged(ItemSlot* const&, const SlotChangeType&) { DoRefresh(); }

void UI_ItemSlotInterface::DoRefresh()
{
    const ItemPtr& item = Item();
    if (hf::UiImage* icon = m_Icon.get())
    {
        // An empty slot hides the icon but leaves its last sprite in place.
        icon->setEnabled(bool(item));
        if (item)
            icon->sprite = ItemIcon(*this, item->Info());
    }
    if (hf::Label* stack = m_Stack.get())
    {
        // A single item hides the stack label: a size of 1 shows nothing, a size of 5 shows "x5".
        const int size = item ? item->CurrentStackSize() : 0;
        stack->setEnabled(size > 1);
        if (size > 1)
            stack->setText(StackLabel(size));
    }
    if (hf::Label* name = m_NameText.get())
    {
        name->setEnabled(bool(item));
        if (item)
            name->setText(item->Name());
    }
    // Sent last, so listeners find the widget already up to date.
    Refresh.Send(this);
}

void UI_ItemSlotInterface::OnStateChanged(const State& state)
{
    if (hf::Label* stack = m_Stack.get())
        stack->color = state == State::Normal ? m_NormalStackColor : m_HighlightStackColor;
}

hf::RectTransform* UI_ItemSlotInterface::GetItemUI(const ItemPtr& item, float alpha, hf::Transform* parent)
{
    // Without a given parent the interface root is used, then this widget's own parent; with none
    // of them there is nowhere to build and the result is null.
    if (!parent)
        parent = UIManager() ? &UIManager()->transform() : transform().parent();
    if (!parent)
        return nullptr;
    const hf::RectTransform* own = gameObject().getComponent<hf::RectTransform>();
    const hf::Vec2 size = own ? own->sizeDelta : hf::Vec2{100.0f, 100.0f};
    // The root image is fully transparent and only carries the size and the children; the icon
    // fills 80% of it, so a 100 by 100 slot gives an 80 by 80 icon.
    hf::UiImage& back = GUIUtils::CreateImageUnder(gameObject().name() + "Drag", *parent, {}, size);
    back.color = hf::Color::clear();
    back.raycastTarget = false;
    hf::Transform& root = back.transform();
    hf::UiImage& icon = GUIUtils::CreateImageUnder("Icon", root, {}, size * 0.8f);
    icon.raycastTarget = false;
    if (item)
        icon.sprite = ItemIcon(*this, item->Info());
    hf::Label& stack = GUIUtils::CreateTextUnder("Stack", root, hf::TextAlign::LowerRight, {-6.0f, 4.0f});
    stack.fontSize = m_Stack ? m_Stack->fontSize : 20.0f;
    stack.color = m_NormalStackColor;
    stack.setEnabled(item && item->CurrentStackSize() > 1);
    if (item)
        stack.setText(StackLabel(item->CurrentStackSize()));
    // One group on the root fades the icon and stack together and keeps the picture from blocking
    // the pointer.
    back.gameObject().addComponent<hf::CanvasGroup>([&](hf::CanvasGroup& g) {
        g.alpha = alpha;
        g.interactable = false;
        g.blocksRaycasts = false;
    });
    return back.gameObject().getComponent<hf::RectTransform>();
}

} // namespace Travane

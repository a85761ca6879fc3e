/*
 * Carries one drag at a time from a slot widget to wherever the pointer is released. The container
 * interfaces raise begin, drag and end events; begin records the source widget and shows the
 * picture, drag moves it, and end clears the drag state before Drop decides what happens to the
 * item. The item stays in its slot throughout the drag, so an abandoned one needs nothing put
 * back. The source reference is what tells a running drag from none.
 */
#include "framework/hud/UI_ItemDragHandler.h"

#include "framework/core/Player.h"
#include "framework/hud/GUIUtils.h"
#include "framework/hud/UIManager.h"
#include "framework/hud/UI_ItemContainerInterface.h"
#include "framework/hud/UI_ItemIcons.h"
#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiService.h"

namespace Travane
{

void UI_ItemDragHandler::OnPostAttachment()
{
    // Unsubscribes from the containers collected last time while the list still holds them, so
    // attaching again doesn't make each event arrive twice.
    Listen(false);
    m_Containers.clear();
    if (Travane::UIManager* root = UIManager())
        for (UI_ItemContainerInterface* c : root->gameObject().getComponentsInChildren<UI_ItemContainerInterface>(true))
            m_Containers.emplace_back(c);
    Listen(true);
    BuildDragImage();
}

void UI_ItemDragHandler::onDestroy() { Listen(false); }

void UI_ItemDragHandler::Listen(bool listen)
{
    using Self = UI_ItemDragHandler;
    for (const hf::Ref<UI_ItemContainerInterface>& ref : m_Containers)
        if (UI_ItemContainerInterface* c = ref.get())
        {
            if (listen)
            {
                c->SlotBeginDrag.AddListener({this, &Self::OnBeginDrag});
                c->SlotDrag.AddListener({this, &Self::OnDrag});
                c->SlotEndDrag.AddListener({this, &Self::OnEndDrag});
            }
            else
            {
                c->SlotBeginDrag.RemoveListener({this, &Self::OnBeginDrag});
                c->SlotDrag.RemoveListener({this, &Self::OnDrag});
                c->SlotEndDrag.RemoveListener({this, &Self::OnEndDrag});
            }
        }
}

// Under the interface root, drawn over everything, never under the pointer.
void UI_ItemDragHandler::BuildDragImage()
{
    Travane::UIManager* root = UIManager();
    // Later attachments reuse the picture.
    if (m_DragImage || !root)
        return;
    hf::UiImage& back = GUIUtils::CreateImageUnder("DraggedItem", root->transform(), {}, m_DragSize);
    back.color = hf::Color(0.05f, 0.05f, 0.06f, 0.6f);
    back.raycastTarget = false;
    // The icon takes 0.8 of the backing, 76.8 units of the default 96, which leaves a border
    // around it.
    hf::UiImage& icon = GUIUtils::CreateImageUnder("DraggedItemIcon", back.transform(), {}, m_DragSize * 0.8f);
    icon.raycastTarget = false;
    hf::Label& stack =
        GUIUtils::CreateTextUnder("DraggedItemStack", back.transform(), hf::TextAlign::LowerRight, {-6.0f, 4.0f});
    stack.fontSize = 22.0f;
    stack.bold = true;
    back.gameObject().addComponent<hf::LayoutElement>([](hf::LayoutElement& e) { e.ignoreLayout = true; });
    // Fades the backing, icon and count as one, and keeps them out of raycasts: Drop has to hit
    // the slot under the pointer, not the picture lying over it.
    back.gameObject().addComponent<hf::CanvasGroup>([&](hf::CanvasGroup& g) {
        g.alpha = m_DragAlpha;
        g.interactable = false;
        g.blocksRaycasts = false;
    });
    m_DragImage = hf::Ref<hf::RectTransform>(back.gameObject().getComponent<hf::RectTransform>());
    m_DragIcon = hf::Ref<hf::UiImage>(icon);
    m_DragStack = hf::Ref<hf::Label>(stack);
    // Hidden until SetDragging shows it.
    back.gameObject().setActive(false);
}

void UI_ItemDragHandler::SetDragging(bool dragging)
{
    // The root's two flags and the picture change together, so whoever watches the root sees the
    // same state as the screen.
    if (Travane::UIManager* root = UIManager())
    {
        root->Dragging.Set(dragging);
        root->DraggingItem.Set(dragging);
    }
    if (hf::RectTransform* image = m_DragImage.get())
    {
        image->gameObject().setActive(dragging);
        // Raised at every start, as siblings added since the last drag would otherwise cover it.
        if (dragging)
            image->transform().setAsLastSibling();
    }
}

void UI_ItemDragHandler::MoveImage(hf::Vec2 screen)
{
    hf::RectTransform* image = m_DragImage.get();
    Travane::UIManager* root = UIManager();
    const hf::RectTransform* rootRect = root ? root->gameObject().getComponent<hf::RectTransform>() : nullptr;
    if (!image || !rootRect)
        return;
    // Anchored at the root's pivot, so its local point is the position.
    image->anchorMin = image->anchorMax = rootRect->pivot;
    image->anchoredPosition = rootRect->screenToLocal(screen);
}

void UI_ItemDragHandler::OnBeginDrag(hf::PointerEventData* const& event, UI_ItemSlotInterface* const& widget)
{
    // Only button 0 on a filled slot starts a drag. On an early return m_Source isn't set, so the
    // drag and end events that follow are ignored too.
    if (!event || !widget || event->button != 0 || !widget->HasItem())
        return;
    m_Source = hf::Ref<UI_ItemSlotInterface>(widget);
    const ItemPtr& item = widget->Item();
    if (hf::UiImage* icon = m_DragIcon.get())
        icon->sprite = ItemIcon(*this, item->Info());
    if (hf::Label* stack = m_DragStack.get())
    {
        // A single item shows no count.
        stack->setEnabled(item->CurrentStackSize() > 1);
        stack->setText(StackLabel(item->CurrentStackSize()));
    }
    SetDragging(true);
    // Places the picture at once instead of leaving it at the last drag's end until the pointer
    // moves.
    MoveImage(event->position);
}

void UI_ItemDragHandler::OnDrag(hf::PointerEventData* const& event, UI_ItemSlotInterface* const& widget)
{
    if (event && widget && widget == m_Source.get())
        MoveImage(event->position);
}

void UI_ItemDragHandler::OnEndDrag(hf::PointerEventData* const& event, UI_ItemSlotInterface* const& widget)
{
    UI_ItemSlotInterface* source = m_Source.get();
    // An end event from a widget other than the source leaves the drag running.
    if (!source || widget != source)
        return;
    // Cleared before the drop, so anything reacting to the moved items already finds no drag in
    // progress. The local pointer still names the widget for Drop.
    m_Source = nullptr;
    SetDragging(false);
    // Without an event there is no release point, so the drag just ends and the item stays.
    if (event)
        Drop(*source, event->position);
}

void UI_ItemDragHandler::Drop(UI_ItemSlotInterface& source, hf::Vec2 screen)
{
    // Reset first, so that a release which transfers nothing, a drop into the world included,
    // doesn't report the previous result.
    m_LastResult = TransferResult::Nothing;
    hf::GameObject* under = hf::uiService(runtime()).raycast(screen);
    // The ray may hit a child of the slot widget, so the widget is searched for upwards from the
    // object hit.
    UI_ItemSlotInterface* target = under ? under->getComponentInParent<UI_ItemSlotInterface>(true) : nullptr;
    UI_ItemContainerInterface* from = source.Parent();
    ItemSlot* fromSlot = source.LinkedSlot();
    if (!from || !fromSlot || !from->LinkedContainer())
        return;
    // The target must be linked to a slot and its panel to a container, since the transfer needs
    // both sides in full.
    if (target && target->Parent() && target->LinkedSlot() && target->Parent()->LinkedContainer())
    {
        m_LastResult = TransferItem(*from->LinkedContainer(), *fromSlot, *target->Parent()->LinkedContainer(),
                                    *target->LinkedSlot());
        return;
    }
    Travane::UIManager* root = UIManager();
    Travane::Player* player = root ? root->Player() : nullptr;
    // Requires that nothing at all was hit: releasing over a panel's background or another part of
    // the interface leaves the item in its slot.
    if (m_DropOutside && !under && player && fromSlot->HasItem())
        player->DropItem.Try(fromSlot->Item());
}

} // namespace Travane

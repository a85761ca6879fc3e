#pragma once
// Drag and drop of items between the container panels under one interface
// root. Dragging a filled slot shows the item's picture under the pointer;
// releasing it over another slot widget moves, merges or swaps the items
// (TransferItem); releasing it where nothing of the interface catches the
// pointer drops the item into the world through the player's DropItem attempt.
//
// The picture is made once, at the first attachment, and only moved while
// dragging: a drag allocates nothing per frame.
#include "framework/hud/UserInterfaceBehaviour.h"
#include "framework/items/ItemTransfer.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace hf
{
class Label;
class RectTransform;
class UiImage;
struct PointerEventData;
} // namespace hf

namespace Travane
{

class UI_ItemContainerInterface;
class UI_ItemSlotInterface;

class UI_ItemDragHandler : public UserInterfaceBehaviour
{
    HF_COMPONENT(UI_ItemDragHandler)

public:
    // Set in the scene.
    float m_DragAlpha = 0.85f;
    hf::Vec2 m_DragSize{96.0f, 96.0f};
    // Releasing over nothing of the interface drops the item.
    bool m_DropOutside = true;

    bool IsDragging() const { return bool(m_Source); }
    UI_ItemSlotInterface* Source() const { return m_Source.get(); }
    TransferResult LastResult() const { return m_LastResult; }
    hf::RectTransform* DragImage() const { return m_DragImage.get(); }

    void OnPostAttachment() override;
    void onDestroy() override;

private:
    void OnBeginDrag(hf::PointerEventData* const& event, UI_ItemSlotInterface* const& widget);
    void OnDrag(hf::PointerEventData* const& event, UI_ItemSlotInterface* const& widget);
    void OnEndDrag(hf::PointerEventData* const& event, UI_ItemSlotInterface* const& widget);
    void Listen(bool listen);
    void BuildDragImage();
    void MoveImage(hf::Vec2 screen);
    void SetDragging(bool dragging);
    void Drop(UI_ItemSlotInterface& source, hf::Vec2 screen);

    std::vector<hf::Ref<UI_ItemContainerInterface>> m_Containers;
    hf::Ref<UI_ItemSlotInterface> m_Source;
    hf::Ref<hf::RectTransform> m_DragImage;
    hf::Ref<hf::UiImage> m_DragIcon;
    hf::Ref<hf::Label> m_DragStack;
    TransferResult m_LastResult = TransferResult::Nothing;
};

} // namespace Travane

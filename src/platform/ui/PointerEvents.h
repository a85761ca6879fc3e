#pragma once
// Pointer events of the user interface. A component receives an event by
// deriving from the handler interface; the event system delivers it to the
// element under the pointer that takes raycasts, or to the nearest ancestor
// with a handler for that event. Enter and exit go to every object on the
// hovered chain that handles them.
//
// Positions are screen pixels with the origin at the bottom left, y up.
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hf
{

struct PointerEventData
{
    int pointerId = -1; // mouse: -1 left, -2 right, -3 middle; touches: finger id
    int button = 0;     // 0 primary, 1 secondary, 2 middle
    Vec2 position;
    Vec2 delta; // since the previous frame
    Vec2 pressPosition;
    Ref<GameObject> pointerEnter; // the element under the pointer now
    Ref<GameObject> pointerPress; // the object that took the press
    Ref<GameObject> pointerDrag;  // the object that takes drag events
    bool dragging = false;
    // Handlers of the press may clear this to start dragging on the first
    // movement instead of after the drag threshold (sliders, joysticks).
    bool useDragThreshold = true;
    int clickCount = 0;
};

struct PointerDownHandler
{
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& event) = 0;
};
struct PointerUpHandler
{
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& event) = 0;
};
struct PointerClickHandler
{
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& event) = 0;
};
struct PointerEnterHandler
{
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(PointerEventData& event) = 0;
};
struct PointerExitHandler
{
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(PointerEventData& event) = 0;
};
struct BeginDragHandler
{
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData& event) = 0;
};
struct DragHandler
{
    virtual ~DragHandler() = default;
    virtual void onDrag(PointerEventData& event) = 0;
};
struct EndDragHandler
{
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(PointerEventData& event) = 0;
};
// Sent to the element under a released drag.
struct DropHandler
{
    virtual ~DropHandler() = default;
    virtual void onDrop(PointerEventData& event) = 0;
};

} // namespace hf

#pragma once
// The look area: a screen-covering element that turns a drag into a
// per-frame movement in screen pixels. The first frame of a drag measures
// from the press position; a press that does not move gives (0, 0).
//
// The pressing pointer's id is used as an index into the frame's touch list
// (a finger id), and the mouse position stands in when it is not a valid
// index (the mouse's negative ids, or a finger id beyond the list).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

namespace hf
{

class FixedTouchField : public Component, public PointerDownHandler, public PointerUpHandler
{
    HF_COMPONENT(FixedTouchField)
public:
    Vec2 TouchDist;  // pixels since the previous frame; (0, 0) when not pressed
    Vec2 PointerOld; // the pointer's position at the previous frame
    int PointerId = 0;
    bool Pressed = false;

    void update() override;
    void onDisable() override;
    void onPointerDown(PointerEventData& event) override;
    void onPointerUp(PointerEventData& event) override;
};

} // namespace hf

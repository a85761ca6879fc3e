#pragma once
// The look area: a screen-covering element that turns a drag into a
// per-frame movement in screen pixels. The first frame of a drag measures
// from the press position; a press that does not move gives (0, 0).
//
// A touch is followed by its finger id in the frame's touch list; the mouse
// (negative pointer ids) by the mouse position.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/PointerEvents.h"

namespace hf
{

class Input;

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

private:
    Vec2 pointerPosition(const Input& input) const;
};

} // namespace hf

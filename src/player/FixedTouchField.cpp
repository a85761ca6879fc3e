#include "player/FixedTouchField.h"

#include "platform/input/Input.h"

namespace hf
{

void FixedTouchField::update()
{
    if (!Pressed)
    {
        TouchDist = {};
        return;
    }
    Input* input = runtime().service<Input>();
    if (!input)
    {
        TouchDist = {};
        return;
    }
    const Vec2 now = pointerPosition(*input);
    TouchDist = now - PointerOld;
    PointerOld = now;
}

Vec2 FixedTouchField::pointerPosition(const Input& input) const
{
    if (PointerId < 0)
        return input.mousePosition();
    // The frame's list holds the fingers down now, in no fixed order: a finger
    // lifted before ours moves ours to another place in it.
    for (const Touch& touch : input.touches())
        if (touch.fingerId == PointerId)
            return touch.position;
    // Our finger is gone; its release arrives with the next events.
    return PointerOld;
}

void FixedTouchField::onDisable()
{
    // Hidden while held: the release goes nowhere, so do not keep turning.
    Pressed = false;
    TouchDist = {};
}

void FixedTouchField::onPointerDown(PointerEventData& event)
{
    Pressed = true;
    PointerId = event.pointerId;
    PointerOld = event.position;
}

void FixedTouchField::onPointerUp(PointerEventData&) { Pressed = false; }

} // namespace hf

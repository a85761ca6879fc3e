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
    const Vec2 now = PointerId >= 0 && PointerId < input->touchCount() ? input->getTouch(PointerId).position
                                                                       : input->mousePosition();
    TouchDist = now - PointerOld;
    PointerOld = now;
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

/*
 * Turns one pointer's position into a direction and a handle position. The first pointer pressed
 * owns the stick through pointerId_ until it is released or the component is disabled, and events
 * of others are ignored meanwhile. Each press or drag goes through follow(), which calls
 * joystickDirection() once for the reported input and once without snapping for the handle.
 */
#include "platform/ui/FixedJoystick.h"

#include "platform/core/GameObject.h"

#include <cmath>

namespace hf
{

namespace
{

// With both axes active, a component becomes 0 when the direction lies within 22.5 degrees of the
// other axis. At 17 degrees from straight up, x gives 0 and y gives 1; at 45 degrees both give 1.
float snapComponent(float value, Vec2 dir, bool horizontalComponent, JoystickAxis axes)
{
    if (value == 0)
        return 0;
    if (axes != JoystickAxis::Both)
        return value > 0 ? 1.0f : -1.0f;
    // Angle from the vertical axis, 0..180 degrees.
    float angle = std::acos(Mathf::clamp(dir.y / std::max(dir.length(), 1e-6f), -1.0f, 1.0f)) * Mathf::Rad2Deg;
    if (horizontalComponent)
        return (angle < 22.5f || angle > 157.5f) ? 0.0f : (value > 0 ? 1.0f : -1.0f);
    return (angle > 67.5f && angle < 112.5f) ? 0.0f : (value > 0 ? 1.0f : -1.0f);
}

} // namespace

Vec2 joystickDirection(Vec2 offset, float radius, const JoystickSettings& s)
{
    if (radius <= 0)
        return {};
    Vec2 in = offset / radius;
    if (s.axisOptions == JoystickAxis::Horizontal)
        in.y = 0;
    else if (s.axisOptions == JoystickAxis::Vertical)
        in.x = 0;
    // Measured after the unused axis is dropped, so only movement along the kept axis can leave
    // the dead zone.
    float m = in.length();
    if (m <= s.deadZone || m == 0)
        return {};
    // Beyond the rim the angle is kept and the length becomes 1: offset (60, 80) with radius 50
    // gives (1.2, 1.6), then (0.6, 0.8).
    if (m > 1)
        in = in / m;
    Vec2 out = in;
    if (s.snapX)
        out.x = snapComponent(in.x, in, true, s.axisOptions);
    if (s.snapY)
        out.y = snapComponent(in.y, in, false, s.axisOptions);
    return out;
}

Vec2 FixedJoystick::direction() const { return input_; }

void FixedJoystick::follow(Vec2 screen)
{
    RectTransform* base = gameObject().getComponent<RectTransform>();
    if (!base)
        return;
    UiRect r = base->screenRect();
    float radius = std::min(r.width(), r.height()) * 0.5f;
    Vec2 offset = screen - r.center();
    input_ = joystickDirection(offset, radius, settings);
    if (handle)
    {
        // The handle shows the unsnapped, clamped position.
        JoystickSettings plain = settings;
        plain.snapX = plain.snapY = false;
        Vec2 shown = joystickDirection(offset, radius, plain);
        Vec2 s = base->screenScale();
        // Converts the radius from screen pixels to the base's own units: 100 pixels at scale 2
        // are 50 units, so a shown value of 0.5 moves the handle 25 units at handleRange 1. A zero
        // scale gives 0 instead of a division by zero.
        Vec2 radiusLocal{s.x != 0 ? radius / s.x : 0.0f, s.y != 0 ? radius / s.y : 0.0f};
        handle->anchoredPosition = {shown.x * radiusLocal.x * handleRange, shown.y * radiusLocal.y * handleRange};
    }
}

void FixedJoystick::onPointerDown(PointerEventData& event)
{
    if (pointerId_ != kNone && pointerId_ != event.pointerId)
        return;
    pointerId_ = event.pointerId;
    event.useDragThreshold = false;
    follow(event.position);
}

void FixedJoystick::onDrag(PointerEventData& event)
{
    if (event.pointerId != pointerId_)
        return;
    follow(event.position);
}

void FixedJoystick::onPointerUp(PointerEventData& event)
{
    if (event.pointerId != pointerId_)
        return;
    pointerId_ = kNone;
    input_ = {};
    if (handle)
        handle->anchoredPosition = {};
}

// Without this reset isHeld() would stay true, and presses by other pointers would be refused
// after enabling again.
void FixedJoystick::onDisable()
{
    pointerId_ = kNone;
    input_ = {};
    if (handle)
        handle->anchoredPosition = {};
}

} // namespace hf

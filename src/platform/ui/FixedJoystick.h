#pragma once
// The on-screen joystick, fixed in place: the element it sits on is the
// base; a press or drag on it moves `handle` and sets the direction, each
// component in [-1, 1]. Inside the dead zone (a fraction of the radius) the
// direction is zero; axisOptions keeps one axis only; snapping turns a
// component into -1, 0 or 1 by the eighth of the circle the direction falls in.
// Releasing returns the handle to the centre and the direction to zero.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

namespace hf
{

enum class JoystickAxis
{
    Both,
    Horizontal,
    Vertical,
};

struct JoystickSettings
{
    float deadZone = 0.0f;
    JoystickAxis axisOptions = JoystickAxis::Both;
    bool snapX = false;
    bool snapY = false;
};

// Direction for a pointer at `offset` screen pixels from the centre of a
// base of `radius` pixels.
Vec2 joystickDirection(Vec2 offset, float radius, const JoystickSettings& settings);

class FixedJoystick : public Component, public PointerDownHandler, public DragHandler, public PointerUpHandler
{
    HF_COMPONENT(FixedJoystick)
public:
    JoystickSettings settings;
    float handleRange = 1.0f; // how far the handle travels, in base radii
    Ref<RectTransform> handle;

    Vec2 direction() const;
    float horizontal() const { return direction().x; }
    float vertical() const { return direction().y; }
    bool isHeld() const { return pointerId_ != kNone; }

    void onPointerDown(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;
    void onPointerUp(PointerEventData& event) override;
    void onDisable() override;

private:
    static constexpr int kNone = -1000;
    void follow(Vec2 screen);
    Vec2 input_;
    int pointerId_ = kNone;
};

} // namespace hf

#pragma once
// Raises a corner widget above the hotbar when the screen is too narrow for
// both side by side (a phone held upright).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hf
{

class RectTransform;

namespace sandbox
{

class NarrowScreenLift : public Component
{
    HF_COMPONENT(NarrowScreenLift)

public:
    Ref<RectTransform> m_Canvas;
    // Canvas units: below this width the widget is lifted.
    float m_MinWideWidth = 1500.0f;
    Vec2 m_WidePosition;
    float m_Lift = 150.0f;

    void lateUpdate() override;
};

} // namespace sandbox
} // namespace hf

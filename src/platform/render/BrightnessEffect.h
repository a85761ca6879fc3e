#pragma once
// Image effect on a camera's object: applies while enabled. Several add up.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hf
{

// Brightness offset (the options screen's setting), contrast and gamma, in
// display colour.
class BrightnessEffect : public Component
{
    HF_COMPONENT(BrightnessEffect)
public:
    float brightness = 0.0f; // offset, -1..1
    float contrast = 1.0f;
    float gamma = 1.0f;
};

} // namespace hf

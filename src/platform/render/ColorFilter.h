#pragma once
// Image effect on a camera's object: applies while enabled.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hf
{

// Multiplies the picture by a colour, as a photographic filter.
class ColorFilter : public Component
{
    HF_COMPONENT(ColorFilter)
public:
    Color color{0.8f, 0.1f, 0.1f, 1.0f};
    float density = 0.6f; // 0: no effect, 1: full tint
};

} // namespace hf

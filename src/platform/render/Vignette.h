#pragma once
// Image effect on a camera's object: applies while enabled.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hf
{

// Darkens the picture towards its edges.
class Vignette : public Component
{
    HF_COMPONENT(Vignette)
public:
    float intensity = 0.45f; // 0: none, 1: corners black
    float smoothness = 0.5f; // width of the fall-off
    Color color = Color::black();
};

} // namespace hf

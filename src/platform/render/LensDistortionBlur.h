#pragma once
// Image effect on a camera's object: applies while enabled; the speed-up
// warp drives its two terms.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hf
{

// Barrel warp of the picture, blurred towards the edges by the stretch.
class LensDistortionBlur : public Component
{
    HF_COMPONENT(LensDistortionBlur)
public:
    float distortion = 0.0f;      // quadratic term
    float cubicDistortion = 0.0f; // cubic term
};

} // namespace hf

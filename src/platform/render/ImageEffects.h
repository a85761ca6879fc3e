#pragma once
// Image effects on a camera's picture. Each is a component on the camera's
// object and applies while it is enabled; parameters may change every frame.
// A post-process volume anywhere in the drawn scenes adds colour grading and
// depth of field through its profile; an outline sits on the object it rings.
#include "platform/render/BrightnessEffect.h"
#include "platform/render/ColorFilter.h"
#include "platform/render/LensDistortionBlur.h"
#include "platform/render/Outline.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/Vignette.h"

namespace hf
{

// Saturation factor for a colour-grading value in -100..100 (0 grey, 1 as is, 2 doubled).
inline float saturationFactor(float saturation) { return 1.0f + Mathf::clamp(saturation, -100.0f, 100.0f) / 100.0f; }

} // namespace hf

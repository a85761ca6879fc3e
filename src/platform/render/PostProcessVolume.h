#pragma once
// Post-processing volume anywhere in the drawn scenes: colour grading and
// depth of field through a profile (the highest-priority volume applies).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <memory>

namespace hf
{

struct ColorGradingSettings
{
    bool enabled = true;
    float saturation = 0.0f; // -100 grey .. 100 doubled
};

struct DepthOfFieldSettings
{
    bool enabled = false;
    float focusDistance = 2.0f; // metres
    float blurRadius = 6.0f;    // pixels at full defocus
};

struct PostProcessProfile
{
    ColorGradingSettings colorGrading;
    DepthOfFieldSettings depthOfField;
};

// A global post-processing volume. The profile is shared between volumes
// that were given the same one; give a volume a copy to change it alone.
class PostProcessVolume : public Component
{
    HF_COMPONENT(PostProcessVolume)
public:
    std::shared_ptr<PostProcessProfile> profile = std::make_shared<PostProcessProfile>();
    float weight = 1.0f;
    float priority = 0.0f;
};

} // namespace hf

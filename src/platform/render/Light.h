#pragma once
// A light source. Flicker and the torch's aim are the game's business: they
// change intensity and the object's pose.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hf
{

enum class LightType
{
    Directional,
    Point,
    Spot,
};

class Light : public Component
{
    HF_COMPONENT(Light)
public:
    LightType type = LightType::Point;
    Color color = Color::white(); // sRGB
    float intensity = 1.0f;
    float range = 10.0f;     // metres; point and spot
    float spotAngle = 45.0f; // full cone, degrees
    float innerSpotAngle = 30.0f;
    // Only the brightest shadow-casting spot light in view gets a shadow map.
    bool shadows = false;
};

} // namespace hf

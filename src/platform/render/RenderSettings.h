#pragma once
// Per-scene lighting environment: ambient light and distance fog. Reached
// through scene.system<RenderSettings>(); the active scene's settings apply.
#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace hf
{

enum class FogMode
{
    Linear,
    Exponential,
    ExponentialSquared,
};

class RenderSettings : public SceneSystem
{
public:
    RenderSettings() = default;
    explicit RenderSettings(Scene&) {}
    Color ambientLight{0.05f, 0.05f, 0.06f, 1.0f}; // sRGB
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.02f, 0.02f, 0.025f, 1.0f}; // sRGB
    float fogDensity = 0.05f;
    float fogStartDistance = 5.0f;
    float fogEndDistance = 40.0f;
};

// Fog amount in [0, 1] at a distance (1: fully fogged).
float fogFactor(const RenderSettings& settings, float distance);

} // namespace hf

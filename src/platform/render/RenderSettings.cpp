/*
 * Turns a distance into a fog amount by the chosen fog mode, with 0 whenever fog is off.
 */
#include "platform/render/RenderSettings.h"

namespace hf
{

float fogFactor(const RenderSettings& s, float distance)
{
    if (!s.fog)
        return 0.0f;
    switch (s.fogMode)
    {
    case FogMode::Linear: return Mathf::inverseLerp(s.fogStartDistance, s.fogEndDistance, distance);
    case FogMode::Exponential: return 1.0f - std::exp(-s.fogDensity * distance);
    case FogMode::ExponentialSquared:
    {
        // With density 0.05 at distance 20, d is 1 and the fog about 0.63.
        float d = s.fogDensity * distance;
        return 1.0f - std::exp(-d * d);
    }
    }
    return 0.0f;
}

} // namespace hf

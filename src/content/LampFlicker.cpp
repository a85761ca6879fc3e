#include "content/LampFlicker.h"

#include "platform/core/Clock.h"
#include "platform/core/Noise.h"
#include "platform/render/Light.h"

namespace hf
{

float LampFlicker::factor(float time, float seed)
{
    const float hum = 0.9f + 0.2f * PerlinNoise(time * 3.0f, seed);
    // A slow noise crossing a threshold: short drop-outs every few seconds.
    const float stutter = PerlinNoise(time * 1.3f + 17.0f, seed * 3.1f);
    const float fast = PerlinNoise(time * 40.0f, seed + 5.0f);
    if (stutter > 0.68f)
        return hum * (fast > 0.5f ? 0.15f : 0.9f);
    return hum;
}

void LampFlicker::update()
{
    if (lamp)
        lamp->intensity = baseIntensity * factor(time().time(), seed);
}

} // namespace hf

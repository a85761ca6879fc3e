/*
 * Computes the linear gains for mixer level, distance and stereo balance from the arguments alone,
 * so nothing here depends on call order.
 */
#include "platform/audio/AudioMath.h"

#include <cmath>

namespace hf
{

float decibelsToLinear(float decibels)
{
    // The negated test also catches NaN, which a plain <= would let through to pow.
    if (!(decibels > kSilenceDecibels))
        return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

float linearToDecibels(float gain)
{
    if (!(gain > 0.0f))
        return kSilenceDecibels;
    return std::max(kSilenceDecibels, 20.0f * std::log10(gain));
}

float rolloffGain(AudioRolloff mode, float distance, float minDistance, float maxDistance)
{
    const float minD = std::max(minDistance, 0.001f);
    const float maxD = std::max(maxDistance, minD);
    const float d = std::max(distance, 0.0f);
    if (mode == AudioRolloff::Linear)
    {
        if (d <= minD)
            return 1.0f;
        if (d >= maxD)
            return 0.0f;
        // With min 1 and max 5, a distance of 2 gives 3 / 4 = 0.75.
        return (maxD - d) / (maxD - minD);
    }
    return minD / Mathf::clamp(d, minD, maxD);
}

float listenerPan(Vec3 listenerPosition, Quat listenerRotation, Vec3 point)
{
    Vec3 offset = point - listenerPosition;
    float length = offset.length();
    if (length < 1e-4f)
        return 0.0f;
    Vec3 right = listenerRotation * Vec3::right();
    return Mathf::clamp(Vec3::dot(offset, right) / length, -1.0f, 1.0f);
}

StereoGains panGains(float pan)
{
    pan = Mathf::clamp(pan, -1.0f, 1.0f);
    // A pan of 0.5 gives left 1 - 0.8 x 0.5 = 0.6 and right 1.
    return {1.0f - kPanDepth * std::max(0.0f, pan), 1.0f - kPanDepth * std::max(0.0f, -pan)};
}

} // namespace hf

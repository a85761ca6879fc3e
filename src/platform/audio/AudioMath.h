#pragma once
// The gain laws of the mixer, as pure functions: decibels, distance roll-off
// and stereo panning. Gains are linear amplitude factors.
#include "platform/core/Math.h"

namespace hf
{

// Mixer levels at or below this are silence (as on a mixing desk's fader).
inline constexpr float kSilenceDecibels = -80.0f;

// 10^(dB / 20); silence at or below kSilenceDecibels, and for -inf or NaN.
float decibelsToLinear(float decibels);
// 20 log10(gain); kSilenceDecibels for a gain of 0 or less (never -inf).
float linearToDecibels(float gain);

enum class AudioRolloff
{
    // minDistance / distance: the inverse-distance law of a point source. It
    // stops falling at maxDistance and holds the level it had there.
    Logarithmic,
    // Full level up to minDistance, falling in a straight line to silence at
    // maxDistance.
    Linear
};

// Gain of a fully 3D source `distance` metres from the listener. Distances
// are clamped to be at least a millimetre and max at least min.
float rolloffGain(AudioRolloff mode, float distance, float minDistance, float maxDistance);

// Left/right position of a point as the listener hears it: -1 fully left,
// +1 fully right, 0 ahead, behind, above or on top of the listener.
float listenerPan(Vec3 listenerPosition, Quat listenerRotation, Vec3 point);

struct StereoGains
{
    float left = 1.0f;
    float right = 1.0f;
};

// Balance law: the near ear stays at unity, the far ear falls to
// 1 - kPanDepth, so a centred sound keeps its level and a sound fully to one
// side is still faintly heard by the other ear.
inline constexpr float kPanDepth = 0.8f;
StereoGains panGains(float pan);

} // namespace hf

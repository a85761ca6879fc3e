#pragma once
// Keyframed float curve with Hermite segments, as designers author bobbing,
// FOV kicks and fades.
#include <vector>

namespace hf
{

struct Keyframe
{
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

enum class WrapMode
{
    Clamp,    // hold the end values
    Loop,     // repeat
    PingPong, // back and forth
};

class AnimationCurve
{
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    static AnimationCurve constant(float t0, float t1, float value);
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);

    float evaluate(float time) const;
    void addKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return int(keys_.size()); }
    // Time of the last key (0 without keys).
    float duration() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    WrapMode preWrapMode = WrapMode::Clamp;
    WrapMode postWrapMode = WrapMode::Clamp;

private:
    float wrapTime(float time) const;
    std::vector<Keyframe> keys_; // sorted by time
};

} // namespace hf

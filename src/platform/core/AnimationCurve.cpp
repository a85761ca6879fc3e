/*
 * Builds and samples a float curve from time-sorted keys. The constructor and addKey() keep the
 * order that evaluate() relies on for its binary search. Sampling first folds the time into the
 * key range, then blends the two surrounding keys.
 */
#include "platform/core/AnimationCurve.h"

#include "platform/core/Math.h"

#include <algorithm>

namespace hf
{

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys))
{
    std::stable_sort(keys_.begin(), keys_.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1)
{
    // Equal times would divide by zero, so the slope falls back to 0. Keys (0, 0) and (2, 10) give
    // slope 5 at both facing tangents, which makes the segment straight.
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::constant(float t0, float t1, float value)
{
    return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1)
{
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::addKey(Keyframe key)
{
    // upper_bound places a key after those with the same time, matching the constructor's stable
    // sort.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time, [](float t, auto& k) { return t < k.time; });
    keys_.insert(it, key);
}

float AnimationCurve::wrapTime(float time) const
{
    float start = keys_.front().time, end = keys_.back().time;
    float span = end - start;
    if (span <= 0.0f)
        return start;
    // Times inside the range take the Clamp path and come back unchanged, so time == end is not
    // looped to the start.
    WrapMode mode = time < start ? preWrapMode : (time > end ? postWrapMode : WrapMode::Clamp);
    switch (mode)
    {
    case WrapMode::Loop: return start + Mathf::repeat(time - start, span);
    case WrapMode::PingPong: return start + Mathf::pingPong(time - start, span);
    case WrapMode::Clamp: break;
    }
    return Mathf::clamp(time, start, end);
}

float AnimationCurve::evaluate(float time) const
{
    if (keys_.empty())
        return 0.0f;
    if (keys_.size() == 1)
        return keys_.front().value;
    float t = wrapTime(time);
    // First key strictly later than t; at the last key's time there is none and the last value is
    // returned.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, auto& k) { return v < k.time; });
    if (hi == keys_.begin())
        return keys_.front().value;
    if (hi == keys_.end())
        return keys_.back().value;
    const Keyframe& a = *(hi - 1);
    const Keyframe& b = *hi;
    float dt = b.time - a.time;
    if (dt <= 0.0f)
        return b.value;
    // With flat tangents, keys (0, 0) and (1, 10) at t = 0.25 give h01 = 0.15625, hence 1.5625.
    float s = (t - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite basis with tangents scaled to the segment length.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace hf

/*
 * Assembles a clip's data: events go into a time-ordered list and channels into a plain list,
 * where whole-vector keys are first split into three per-axis curves. The add methods return the
 * clip itself, so calls can be chained while it is being built.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>

namespace hf
{

AnimationClip::AnimationClip(std::string clipName, float lengthSeconds, bool looping)
    : name(std::move(clipName)), length(lengthSeconds), loop(looping)
{}

AnimationClip& AnimationClip::addEvent(float time, std::string functionName, std::any argument)
{
    // The first event later than the new one marks the spot, so an equal time lands after those
    // already there.
    auto it = std::upper_bound(events_.begin(), events_.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(it, AnimationEvent{time, std::move(functionName), std::move(argument)});
    return *this;
}

AnimationClip& AnimationClip::addChannel(AnimationChannel channel)
{
    channels_.push_back(std::move(channel));
    return *this;
}

namespace
{

// Hermite tangents equal to the slopes of the neighbouring segments make
// every segment a straight line.
AnimationCurve linearCurve(const std::vector<std::pair<float, Vec3>>& keys, int axis)
{
    std::vector<Keyframe> frames(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
    {
        frames[i].time = keys[i].first;
        frames[i].value = keys[i].second[axis];
    }
    for (size_t i = 0; i + 1 < frames.size(); ++i)
    {
        float dt = frames[i + 1].time - frames[i].time;
        // Keys (0 s, 0) and (0.5 s, 2) give a slope of 4; keys at the same time get 0 instead of a
        // division by zero.
        float slope = dt > 0.0f ? (frames[i + 1].value - frames[i].value) / dt : 0.0f;
        frames[i].outTangent = slope;
        frames[i + 1].inTangent = slope;
    }
    return AnimationCurve(std::move(frames));
}

} // namespace

AnimationClip& AnimationClip::addChannel(std::string part, ChannelProperty property,
                                         const std::vector<std::pair<float, Vec3>>& keys)
{
    AnimationChannel c;
    c.part = std::move(part);
    c.property = property;
    c.x = linearCurve(keys, 0);
    c.y = linearCurve(keys, 1);
    c.z = linearCurve(keys, 2);
    return addChannel(std::move(c));
}

void AnimationClip::fitLengthToChannels()
{
    float end = 0.0f;
    // A clip without channels ends up with length 0.
    for (const AnimationChannel& c : channels_)
        end = std::max({end, c.x.duration(), c.y.duration(), c.z.duration()});
    length = end;
}

} // namespace hf

#pragma once
// An animation clip: a named stretch of time with events and, optionally,
// keyframed channels that pose the child objects of an animated figure.
//
// Clips are shared assets (std::shared_ptr). Build them fully before handing
// them to a controller; the animator reads them every frame.
//
// Events call a named operation on the animated object's components
// (GameObject::sendMessage) when playback crosses their time. Their argument
// is a std::any holding nothing, a float, an int, a std::string or a shared
// pointer to an asset (an animation clip, an audio clip); the receiver casts.
//
// A channel animates one property of one part: the part is the name of an
// object somewhere below the animator's object ("" is the animator's own
// object), the property its local position (metres), local Euler angles
// (degrees) or local scale; one curve per axis, keyed in clip seconds.
#include "platform/core/AnimationCurve.h"
#include "platform/core/Math.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace hf
{

struct AnimationEvent
{
    float time = 0.0f; // seconds into the clip
    std::string functionName;
    std::any argument;
};

enum class ChannelProperty
{
    LocalPosition,
    LocalEulerAngles,
    LocalScale,
};

struct AnimationChannel
{
    std::string part;
    ChannelProperty property = ChannelProperty::LocalPosition;
    AnimationCurve x, y, z;

    Vec3 evaluate(float time) const { return {x.evaluate(time), y.evaluate(time), z.evaluate(time)}; }
};

class AnimationClip
{
public:
    AnimationClip() = default;
    AnimationClip(std::string name, float lengthSeconds, bool loop = false);

    static std::shared_ptr<AnimationClip> make(std::string name, float lengthSeconds, bool loop = false)
    {
        return std::make_shared<AnimationClip>(std::move(name), lengthSeconds, loop);
    }

    std::string name;
    float length = 0.0f; // seconds; readable by game code to time things by a clip
    bool loop = false;

    // Kept sorted by time; events with equal times keep their order of addition.
    AnimationClip& addEvent(float time, std::string functionName, std::any argument = {});
    const std::vector<AnimationEvent>& events() const { return events_; }

    AnimationClip& addChannel(AnimationChannel channel);
    // Builds the three axis curves from keys of whole vectors, linear
    // between keys: {{t0, v0}, {t1, v1}, ...}.
    AnimationClip& addChannel(std::string part, ChannelProperty property,
                              const std::vector<std::pair<float, Vec3>>& keys);
    const std::vector<AnimationChannel>& channels() const { return channels_; }

    // Makes `length` the time of the latest key of any channel.
    void fitLengthToChannels();

private:
    std::vector<AnimationEvent> events_;
    std::vector<AnimationChannel> channels_;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

} // namespace hf

#pragma once
// The mixer's routing: a tree of groups under "Master", each with a volume
// in decibels, and named exposed parameters that drive a group's volume.
// A source sends to one group; what it plays is scaled by the linear gains
// of its group and of every group above it. Game thread only: the engine
// hears every change through the listener and forwards it to the mix.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hf
{

struct MixerGroupId
{
    int index = -1;
    bool valid() const { return index >= 0; }
    bool operator==(const MixerGroupId&) const = default;
};

class AudioMixer
{
public:
    // Holds the group "Master" (index 0) and nothing else.
    AudioMixer();

    // The groups every run has: "Master", with "Music" and "SFX" under it,
    // and the exposed parameter "vol" on Master's volume.
    static AudioMixer standard();

    MixerGroupId master() const { return {0}; }
    // An invalid parent means Master. A name already taken returns that group.
    MixerGroupId addGroup(std::string name, MixerGroupId parent = {});
    // Invalid when there is no such group.
    MixerGroupId findGroup(std::string_view name) const;
    int groupCount() const { return int(groups_.size()); }
    const std::string& groupName(MixerGroupId group) const;
    MixerGroupId parent(MixerGroupId group) const;

    void setGroupVolume(MixerGroupId group, float decibels);
    float groupVolume(MixerGroupId group) const;
    // Linear gain of the group times that of every group above it.
    float effectiveGain(MixerGroupId group) const;

    // Exposes the volume of `group` as `name`; false (logged) when the name
    // is taken or the group does not exist.
    bool exposeParameter(std::string name, MixerGroupId group);
    // false, with a warning, when no parameter has this name. Any value is
    // accepted: -inf (the log of a zero volume) and values at or below -80 dB
    // are silence; NaN is refused with a warning and leaves the value as it was.
    bool setFloat(std::string_view name, float decibels);
    // false when no parameter has this name; `out` is then untouched.
    bool getFloat(std::string_view name, float& out) const;
    std::vector<std::string> parameterNames() const;

    // Told the new effective gain of every group whose gain changed.
    using GainListener = std::function<void(MixerGroupId group, float gain)>;
    void setGainListener(GainListener listener) { listener_ = std::move(listener); }

private:
    struct Group
    {
        std::string name;
        int parent = -1;
        float decibels = 0.0f;
    };
    struct Parameter
    {
        std::string name;
        int group = 0;
    };

    bool validGroup(MixerGroupId group) const { return group.index >= 0 && group.index < int(groups_.size()); }
    bool isBelow(int group, int ancestor) const;
    void notifyFrom(int group);

    std::vector<Group> groups_;
    std::vector<Parameter> parameters_;
    GainListener listener_;
};

} // namespace hf

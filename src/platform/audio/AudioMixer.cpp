/*
 * Keeps the group tree in one vector, each group naming its parent by index, and works out gains
 * by walking those links up to Master. Volume changes, whether made directly or through an exposed
 * parameter, go through setGroupVolume, which stores the decibels and tells the gain listener
 * about the changed group and the groups under it. Groups are only appended and parents are fixed
 * at creation, so an index stays good for the mixer's life.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

#include "platform/audio/AudioMath.h"
#include "platform/core/Log.h"

namespace hf
{

AudioMixer::AudioMixer() { groups_.push_back({"Master", -1, 0.0f}); }

AudioMixer AudioMixer::standard()
{
    AudioMixer mixer;
    mixer.addGroup("Music");
    mixer.addGroup("SFX");
    mixer.exposeParameter("vol", mixer.master());
    return mixer;
}

MixerGroupId AudioMixer::addGroup(std::string name, MixerGroupId parent)
{
    // Returning the existing group keeps names unique; its parent stays as it was, even if the
    // caller passed a different one.
    if (MixerGroupId existing = findGroup(name); existing.valid())
        return existing;
    int parentIndex = validGroup(parent) ? parent.index : 0;
    groups_.push_back({std::move(name), parentIndex, 0.0f});
    return {int(groups_.size()) - 1};
}

MixerGroupId AudioMixer::findGroup(std::string_view name) const
{
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name)
            return {int(i)};
    return {};
}

const std::string& AudioMixer::groupName(MixerGroupId group) const
{
    return groups_[validGroup(group) ? std::size_t(group.index) : 0].name;
}

MixerGroupId AudioMixer::parent(MixerGroupId group) const
{
    return validGroup(group) ? MixerGroupId{groups_[std::size_t(group.index)].parent} : MixerGroupId{};
}

void AudioMixer::setGroupVolume(MixerGroupId group, float decibels)
{
    if (!validGroup(group))
        return;
    Group& g = groups_[std::size_t(group.index)];
    if (g.decibels == decibels)
        return;
    // Must be stored before notifying, since notifyFrom recomputes gains from the stored levels.
    g.decibels = decibels;
    notifyFrom(group.index);
}

float AudioMixer::groupVolume(MixerGroupId group) const
{
    return validGroup(group) ? groups_[std::size_t(group.index)].decibels : 0.0f;
}

float AudioMixer::effectiveGain(MixerGroupId group) const
{
    float gain = 1.0f;
    // Starts at Master for an invalid group and ends at Master's parent of -1. A group at -6 dB
    // under Master at -20 dB gives about 0.501 x 0.1 = 0.05.
    for (int g = validGroup(group) ? group.index : 0; g >= 0; g = groups_[std::size_t(g)].parent)
        gain *= decibelsToLinear(groups_[std::size_t(g)].decibels);
    return gain;
}

bool AudioMixer::exposeParameter(std::string name, MixerGroupId group)
{
    if (!validGroup(group))
    {
        Log::error("Cannot expose mixer parameter \"" + name + "\": no such group");
        return false;
    }
    // A taken name is refused because lookups stop at the first match, so a second entry would
    // never be reached.
    for (const Parameter& p : parameters_)
        if (p.name == name)
        {
            Log::error("Mixer parameter \"" + name + "\" is already exposed");
            return false;
        }
    parameters_.push_back({std::move(name), group.index});
    return true;
}

bool AudioMixer::setFloat(std::string_view name, float decibels)
{
    for (const Parameter& p : parameters_)
    {
        if (p.name != name)
            continue;
        // A stored NaN would silence the group and everything under it, as decibelsToLinear maps
        // NaN to 0.
        if (std::isnan(decibels))
        {
            Log::warning("Mixer parameter \"" + std::string(name) + "\" was given NaN decibels; ignored");
            return false;
        }
        setGroupVolume({p.group}, decibels);
        return true;
    }
    Log::warning("Audio mixer has no exposed parameter \"" + std::string(name) + "\"");
    return false;
}

bool AudioMixer::getFloat(std::string_view name, float& out) const
{
    for (const Parameter& p : parameters_)
        if (p.name == name)
        {
            out = groups_[std::size_t(p.group)].decibels;
            return true;
        }
    return false;
}

std::vector<std::string> AudioMixer::parameterNames() const
{
    std::vector<std::string> names;
    for (const Parameter& p : parameters_)
        names.push_back(p.name);
    return names;
}

bool AudioMixer::isBelow(int group, int ancestor) const
{
    // A group counts as below itself, so notifyFrom reports the changed group too.
    for (int g = group; g >= 0; g = groups_[std::size_t(g)].parent)
        if (g == ancestor)
            return true;
    return false;
}

void AudioMixer::notifyFrom(int changed)
{
    if (!listener_)
        return;
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (isBelow(int(i), changed))
            listener_({int(i)}, effectiveGain({int(i)}));
}

} // namespace hf

#pragma once
// A list of clips with volume and pitch ranges that plays one clip at a time
// by a selection rule. Set up in the scene or in an item's settings.
//
// Copies share the clip list (RandomExcludeLast reorders it for all of them)
// and keep their own last index.
#include "framework/core/ItemSelection.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

#include <memory>
#include <vector>

namespace Travane
{

using AudioClipList = std::shared_ptr<std::vector<hf::AudioClipRef>>;

class SoundPlayer
{
public:
    AudioClipList m_Clips = std::make_shared<std::vector<hf::AudioClipRef>>();
    // Drawn per play, both ends included.
    hf::Vec2 m_VolumeRange{0.5f, 0.75f};
    // Only for plays on a given source.
    hf::Vec2 m_PitchRange{0.9f, 1.1f};
    float m_VolumeMultiplier = 1.0f;
    int m_LastClipPlayed = -1;

    SoundPlayer() = default;
    explicit SoundPlayer(std::vector<hf::AudioClipRef> clips)
        : m_Clips(std::make_shared<std::vector<hf::AudioClipRef>>(std::move(clips)))
    {}

    int ClipCount() const { return m_Clips ? int(m_Clips->size()) : 0; }
    float GetVolume() const { return hf::Random::range(m_VolumeRange.x, m_VolumeRange.y) * m_VolumeMultiplier; }
    SoundPlayer Clone() const { return *this; }

    // The next clip by the rule, or none without clips.
    hf::AudioClipRef Pick(ItemSelection::Method method);

    // Plays once on the source, over whatever it is playing. Source: anything
    // with setPitch(float) and playOneShot(AudioClipRef, float).
    template <class Source>
    void Play(ItemSelection::Method method, Source* source, float volume)
    {
        if (!source || ClipCount() == 0)
            return;
        if (m_LastClipPlayed < 0 || m_LastClipPlayed >= ClipCount())
            m_LastClipPlayed = ClipCount() - 1;
        hf::AudioClipRef clip = Pick(method);
        const float played = GetVolume() * volume;
        const float pitch = hf::Random::range(m_PitchRange.x, m_PitchRange.y);
        source->setPitch(pitch);
        source->playOneShot(clip, played);
    }
    template <class Source>
    void Play(Source* source, float volume)
    {
        Play(ItemSelection::Method::RandomExcludeLast, source, volume);
    }

    // A one-shot at a world point, on a temporary positional voice.
    void PlayAtPosition(ItemSelection::Method method, hf::Vec3 position, float volume);
    // Through the scene's shared non-positional source (AudioUtils).
    void Play2D(ItemSelection::Method method, float volume);
};

} // namespace Travane

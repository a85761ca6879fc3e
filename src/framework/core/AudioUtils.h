#pragma once
// Scene-wide audio helper: plays non-positional sounds on one shared source,
// creates sources for other components and fades their volume. Found in the
// scene on first use and again whenever the cached one is gone.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

#include <cmath>
#include <map>
#include <string>

namespace Travane
{

class AudioUtils : public hf::Component
{
    HF_COMPONENT(AudioUtils)

public:
    // The instance of the runtime running the frame, or none. A component
    // asks its own runtime: FrameworkContext::Of(*this).Find<AudioUtils>().
    static AudioUtils* Instance();

    // Attaches the framework context to the runtime, so that code without a
    // component finds this instance too.
    void awake() override;

    // The shared non-positional source; set in the scene.
    hf::Ref<hf::AudioSource> m_2DAudioSource;

    // Plays once on the shared source; nothing without one.
    void Play2D(const hf::AudioClipRef& clip, float volume);

    // A new object called `name` under `parent` at `localPosition`, carrying
    // a source with that volume, spatial blend 0 when is2D (else 1) and that
    // minimum distance in metres.
    hf::AudioSource* CreateAudioSource(const std::string& name, hf::Transform* parent, hf::Vec3 localPosition,
                                       bool is2D, float startVolume, float minDistance);

    // Fades the source's volume towards the target by at most speed per
    // second, replacing a fade still running on it; a source that reaches
    // exactly 0 is stopped. Source: a scene object with volume(),
    // setVolume(float) and stop().
    template <class Source>
    void LerpVolumeOverTime(Source& source, float targetVolume, float speed)
    {
        const void* key = &source;
        if (auto running = m_LevelSetters.find(key); running != m_LevelSetters.end())
        {
            stopSequence(running->second);
            m_LevelSetters.erase(running);
        }
        // Started after the entry is made: the fade may end before its first wait.
        m_LevelSetters[key] = {};
        hf::SequenceHandle h = startSequence(C_LerpVolume(hf::Ref<Source>(&source), targetVolume, speed, key));
        if (auto entry = m_LevelSetters.find(key); entry != m_LevelSetters.end())
            entry->second = h;
    }
    bool IsFading(const void* source) const { return m_LevelSetters.count(source) > 0; }

private:
    template <class Source>
    hf::Sequence C_LerpVolume(hf::Ref<Source> source, float target, float speed, const void* key)
    {
        while (source && std::fabs(source->volume() - target) > 0.01f)
        {
            source->setVolume(hf::Mathf::moveTowards(source->volume(), target, speed * time().deltaTime()));
            co_await hf::NextFrame();
        }
        if (source && source->volume() == 0.0f)
            source->stop();
        m_LevelSetters.erase(key);
    }

    // One running fade per source.
    std::map<const void*, hf::SequenceHandle> m_LevelSetters;
};

} // namespace Travane

#pragma once
// One pooled copy of a surface's effect: a positional source for its sound
// (added on the first play) and the particle systems of its visual effect.
#include "framework/core/SoundPlayer.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"

#include <vector>

namespace hf
{
class AudioSource;
class ParticleSystem;
} // namespace hf

namespace Travane
{

class SurfaceEffect : public hf::Component
{
    HF_COMPONENT(SurfaceEffect)

public:
    SoundPlayer m_Audio;
    std::vector<hf::Ref<hf::ParticleSystem>> m_Particles;
    hf::Ref<hf::AudioSource> m_AudioSource;
    bool m_Initialized = false;
    // Recorded; the engine's sources have no spatializer beyond their 3D blend.
    bool m_Spatialize = false;

    // Once; later calls change nothing.
    void Init(const SoundPlayer& audioEffect, const hf::TemplateRef& visualEffect, bool spatializeAudio);
    void Play(float audioVolume);

private:
    void AddAudioSource();
};

} // namespace Travane

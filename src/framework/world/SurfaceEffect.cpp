#include "framework/world/SurfaceEffect.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"

namespace Travane
{

void SurfaceEffect::Init(const SoundPlayer& audioEffect, const hf::TemplateRef& visualEffect, bool spatializeAudio)
{
    if (m_Initialized)
        return;
    m_Audio = audioEffect;
    m_Spatialize = spatializeAudio;
    if (visualEffect && visualEffect->build)
    {
        // Built into this object rather than under it: activating an object
        // with children costs the engine an allocation, and a copy is
        // activated on every play.
        visualEffect->build(gameObject());
        for (hf::ParticleSystem* ps : gameObject().getComponentsInChildren<hf::ParticleSystem>(true))
            m_Particles.emplace_back(ps);
    }
    m_Initialized = true;
}

// Made on the first play: the engine has a few hundred voices, and a copy
// that is never played (most of them) should not hold one.
void SurfaceEffect::AddAudioSource()
{
    m_AudioSource = hf::Ref<hf::AudioSource>(&gameObject().addComponent<hf::AudioSource>([](hf::AudioSource& s) {
        s.playOnAwake = false;
        s.setSpatialBlend(1.0f);
        s.setMinDistance(1.0f);
        s.setMaxDistance(25.0f);
    }));
}

void SurfaceEffect::Play(float audioVolume)
{
    if (!m_Initialized)
    {
        hf::Log::error("Trying to play a surface effect, but it's not initialized!");
        return;
    }
    if (m_Audio.ClipCount() > 0 && !m_AudioSource)
        AddAudioSource();
    if (m_Audio.ClipCount() > 0)
        m_Audio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.get(), audioVolume);
    for (const hf::Ref<hf::ParticleSystem>& ps : m_Particles)
        if (ps)
        {
            // A recycled copy starts its burst again.
            ps->stop();
            ps->play();
        }
}

} // namespace Travane

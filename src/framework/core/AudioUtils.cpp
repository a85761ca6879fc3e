/*
 * Holds the non-template parts of AudioUtils together with SoundPlayer::Play2D, which picks a clip
 * and sends it through the shared non-positional source. Lookup goes through the running
 * FrameworkContext, so without one Instance gives null and the 2D sound is skipped.
 */
#include "framework/core/AudioUtils.h"

#include "framework/core/FrameworkContext.h"
#include "framework/core/SoundPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace Travane
{

AudioUtils* AudioUtils::Instance()
{
    FrameworkContext* context = FrameworkContext::Running();
    return context ? context->Find<AudioUtils>() : nullptr;
}

void AudioUtils::awake() { FrameworkContext::Of(*this); }

void AudioUtils::Play2D(const hf::AudioClipRef& clip, float volume)
{
    if (hf::AudioSource* source = m_2DAudioSource.get(); source && clip)
        source->playOneShot(clip, volume);
}

hf::AudioSource* AudioUtils::CreateAudioSource(const std::string& name, hf::Transform* parent, hf::Vec3 localPosition,
                                               bool is2D, float startVolume, float minDistance)
{
    hf::GameObject& object = scene().createObject(name, parent);
    object.transform().setLocalPosition(localPosition);
    hf::AudioSource& source = object.addComponent<hf::AudioSource>();
    source.setVolume(startVolume);
    source.setSpatialBlend(is2D ? 0.0f : 1.0f);
    source.setMinDistance(minDistance);
    // The component lives on the new scene object, so the caller gets a pointer to use, not to
    // delete.
    return &source;
}

void SoundPlayer::Play2D(ItemSelection::Method method, float volume)
{
    // Leaves before Pick, which would have nothing to choose from.
    if (ClipCount() == 0)
        return;
    hf::AudioClipRef clip = Pick(method);
    const float played = GetVolume() * volume;
    if (AudioUtils* utils = AudioUtils::Instance())
        utils->Play2D(clip, played);
}

} // namespace Travane

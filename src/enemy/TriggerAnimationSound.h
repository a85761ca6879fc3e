#pragma once
// Sounds timed to animation frames: an animation event "TriggerSound"
// passes its clip, which plays once on the animated object's source with a
// little variation.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hf
{

class AudioSource;

class TriggerAnimationSound : public Component
{
    HF_COMPONENT(TriggerAnimationSound)
public:
    Ref<AudioSource> src;

    void awake() override;

    void TriggerSound(const AudioClipRef& sound);

private:
    bool warned_ = false;
};

} // namespace hf

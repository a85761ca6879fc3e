#pragma once
// The menu's one source of interface sounds; the shops and the selection
// screen play their clicks, purchases and warnings on it as one-shots.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hf
{

class AudioSource;

class UIAudioManager : public Component
{
    HF_COMPONENT(UIAudioManager)
public:
    Ref<AudioSource> UISrc;

    void TriggerUISound(const AudioClipRef& clip);
};

} // namespace hf

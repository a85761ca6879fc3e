#pragma once
// The player's voice: the breath heard on a jump.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hf
{

class AudioSource;

class PlayerBreathVoiceManager : public Component
{
    HF_COMPONENT(PlayerBreathVoiceManager)
public:
    Ref<AudioSource> src;
    AudioClipRef jumpVoice;

    void PlayJumpVoice();
};

} // namespace hf

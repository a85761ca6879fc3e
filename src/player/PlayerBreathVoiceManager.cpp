/*
 * Plays the jump clip as a one-shot if source and clip are set.
 */
#include "player/PlayerBreathVoiceManager.h"

#include "platform/audio/AudioSource.h"

namespace hf
{

void PlayerBreathVoiceManager::PlayJumpVoice()
{
    if (AudioSource* s = src.get(); s && jumpVoice)
        s->playOneShot(jumpVoice);
}

} // namespace hf

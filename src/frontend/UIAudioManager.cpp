/*
 * Plays interface clips as one-shots, doing nothing when source or clip is absent.
 */
#include "frontend/UIAudioManager.h"

#include "platform/audio/AudioSource.h"

namespace hf
{

void UIAudioManager::TriggerUISound(const AudioClipRef& clip)
{
    if (UISrc && clip)
        UISrc->playOneShot(clip);
}

} // namespace hf

/*
 * Lets an animation event play a clip by registering a named handler that unpacks the event's
 * argument and passes it to TriggerSound.
 */
#include "enemy/TriggerAnimationSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace hf
{

void TriggerAnimationSound::awake()
{
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so both ways
    // of holding a clip can be tried before the single warning.
    registerMethod("TriggerSound", Method([this](const std::any& argument) {
                       if (const auto* clip = std::any_cast<AudioClipRef>(&argument))
                           TriggerSound(*clip);
                       else if (const auto* shared = std::any_cast<std::shared_ptr<AudioClip>>(&argument))
                           TriggerSound(*shared);
                       else if (!warned_)
                       {
                           warned_ = true;
                           Log::warning("TriggerAnimationSound on '" + gameObject().name() +
                                        "': the event \"TriggerSound\" carries no audio clip");
                       }
                   }));
}

void TriggerAnimationSound::TriggerSound(const AudioClipRef& sound)
{
    AudioSource* s = src.get();
    // An empty clip of the right type ends here without a warning.
    if (!s || !sound)
        return;
    s->setVolume(Random::range(0.85f, 1.0f));
    s->setPitch(Random::range(0.95f, 1.0f));
    s->playOneShot(sound);
}

} // namespace hf

/*
 * Asks the runtime for its audio service on every call and looks the name up there, caching
 * nothing.
 */
#include "content/LevelSounds.h"

#include "platform/audio/AudioService.h"
#include "platform/audio/SoundCatalogue.h"
#include "platform/core/Runtime.h"

namespace hf
{

AudioClipRef levelSound(Runtime& runtime, std::string_view name)
{
    if (AudioService* audio = runtime.service<AudioService>())
        return audio->catalogue().get(name);
    return {};
}

} // namespace hf

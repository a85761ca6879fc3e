/*
 * Picks clips by a selection rule and plays them at a world point through the running context's
 * runtime.
 */
#include "framework/core/SoundPlayer.h"

#include "framework/core/FrameworkContext.h"
#include "platform/audio/AudioSource.h"

namespace Travane
{

hf::AudioClipRef SoundPlayer::Pick(ItemSelection::Method method)
{
    hf::AudioClipRef* clip = ItemSelection::Select(m_Clips.get(), m_LastClipPlayed, method);
    return clip ? *clip : nullptr;
}

void SoundPlayer::PlayAtPosition(ItemSelection::Method method, hf::Vec3 position, float volume)
{
    if (ClipCount() == 0)
        return;
    // Positional one-shots belong to the runtime running the frame.
    FrameworkContext* context = FrameworkContext::Running();
    hf::Runtime* runtime = context ? context->Runtime() : nullptr;
    if (!runtime)
        return;
    // Picked only once a runtime is certain, so a call that returns early leaves the last index
    // and the clip order untouched.
    hf::AudioClipRef clip = Pick(method);
    hf::AudioSource::playClipAtPoint(*runtime, clip, position, GetVolume() * volume);
}

} // namespace Travane

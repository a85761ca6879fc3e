/*
 * Feeds the engine the pose of whichever enabled listener holds the newest claim, once on enabling
 * and again in each lateUpdate.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Transform.h"

namespace hf
{

float AudioListener::volume(Runtime& runtime) { return AudioService::engineOf(runtime).listenerVolume(); }
void AudioListener::setVolume(Runtime& runtime, float volume)
{
    AudioService::engineOf(runtime).setListenerVolume(volume);
}

void AudioListener::awake() { engine_ = &AudioService::engineOf(runtime()); }

void AudioListener::onEnable()
{
    claim_ = engine_->claimListener();
    sendPose();
}

void AudioListener::lateUpdate() { sendPose(); }

void AudioListener::onDisable()
{
    engine_->releaseListener(claim_);
    claim_ = 0;
}

void AudioListener::sendPose()
{
    // Unheard listeners send nothing, so they cannot overwrite the heard one's pose; a claim_ of 0
    // means no claim is held.
    if (claim_ && engine_->isHeardListener(claim_))
        engine_->setListenerPose(transform().position(), transform().rotation());
}

} // namespace hf

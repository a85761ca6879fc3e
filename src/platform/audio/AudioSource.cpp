/*
 * Keeps its own copy of the playback settings and mirrors them to one engine voice. While ready()
 * is false the setters only store their value; awake creates the voice and sendSettings delivers
 * everything at once. From then on setters forward their changes, lateUpdate sends the position
 * when the object has moved, and transport calls and time queries go straight to the voice.
 * Disabling stops the voice and onDestroy gives it back.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioService.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace hf
{

void AudioSource::awake()
{
    engine_ = &AudioService::engineOf(runtime());
    voice_ = engine_->createVoice();
    sendSettings();
}

void AudioSource::sendSettings()
{
    if (!ready())
        return;
    engine_->setClip(voice_, clip_);
    engine_->setLoop(voice_, loop_);
    engine_->setVolume(voice_, volume_);
    engine_->setPitch(voice_, pitch_);
    engine_->setMute(voice_, mute_);
    engine_->setSpatialBlend(voice_, spatialBlend_);
    engine_->setMinDistance(voice_, minDistance_);
    engine_->setMaxDistance(voice_, maxDistance_);
    engine_->setRolloff(voice_, rolloff_);
    engine_->setOutputGroup(voice_, resolveGroup(true));
    sentPosition_ = transform().position();
    engine_->setPosition(voice_, sentPosition_);
}

// Needs engine_ to be set, so the callers here check ready() first. An unknown name gives an
// invalid id, which the engine takes as Master.
MixerGroupId AudioSource::resolveGroup(bool warn) const
{
    MixerGroupId group = engine_->mixer().findGroup(outputGroup_);
    if (!group.valid() && warn)
        Log::warning("AudioSource on \"" + gameObject().name() + "\": no mixer group \"" + outputGroup_ +
                     "\"; using Master");
    return group;
}

void AudioSource::onEnable()
{
    // Runs on every enabling, not just the first, so a source re-enabled with playOnAwake starts
    // its clip again.
    if (playOnAwake && clip_)
        play();
}

void AudioSource::lateUpdate()
{
    if (!ready())
        return;
    Vec3 p = transform().position();
    if (p != sentPosition_)
    {
        sentPosition_ = p;
        engine_->setPosition(voice_, p);
    }
}

void AudioSource::onDisable()
{
    // The engine's stop also ends the voice's one-shots, so they do not sound on while the source
    // is disabled.
    if (ready())
        engine_->stop(voice_);
}

void AudioSource::onDestroy()
{
    if (engine_)
        engine_->destroyVoice(voice_);
    voice_ = {};
}

void AudioSource::setClip(AudioClipRef clip)
{
    // Setting the same clip again returns early and leaves playback alone, whereas a different
    // clip stops the voice.
    if (clip_ == clip)
        return;
    clip_ = std::move(clip);
    // Re-arms the warning in play(), which is given once per missing clip rather than on each
    // attempt.
    warnedNoClip_ = false;
    if (ready())
        engine_->setClip(voice_, clip_);
}

void AudioSource::setLoop(bool loop)
{
    if (loop_ == loop)
        return;
    loop_ = loop;
    if (ready())
        engine_->setLoop(voice_, loop);
}

void AudioSource::setVolume(float volume)
{
    // Clamped before the comparison, so 1.5 on a source already at 1 counts as no change.
    volume = Mathf::clamp01(volume);
    if (volume_ == volume)
        return;
    volume_ = volume;
    if (ready())
        engine_->setVolume(voice_, volume);
}

void AudioSource::setPitch(float pitch)
{
    pitch = Mathf::clamp(pitch, 0.0f, 3.0f);
    if (pitch_ == pitch)
        return;
    pitch_ = pitch;
    if (ready())
        engine_->setPitch(voice_, pitch);
}

void AudioSource::setMute(bool mute)
{
    if (mute_ == mute)
        return;
    mute_ = mute;
    if (ready())
        engine_->setMute(voice_, mute);
}

void AudioSource::setSpatialBlend(float blend)
{
    blend = Mathf::clamp01(blend);
    if (spatialBlend_ == blend)
        return;
    spatialBlend_ = blend;
    if (ready())
        engine_->setSpatialBlend(voice_, blend);
}

void AudioSource::setMinDistance(float metres)
{
    // Not checked against the max distance: the engine raises max to at least min when it uses
    // them, so the two can be set in either order.
    minDistance_ = std::max(0.0f, metres);
    if (ready())
        engine_->setMinDistance(voice_, minDistance_);
}

void AudioSource::setMaxDistance(float metres)
{
    maxDistance_ = std::max(0.0f, metres);
    if (ready())
        engine_->setMaxDistance(voice_, maxDistance_);
}

void AudioSource::setRolloff(AudioRolloff rolloff)
{
    rolloff_ = rolloff;
    if (ready())
        engine_->setRolloff(voice_, rolloff);
}

void AudioSource::setOutputGroup(std::string_view group)
{
    outputGroup_ = std::string(group);
    // The name is looked up now, so a mixer group added later takes effect only when the name is
    // set again.
    if (ready())
        engine_->setOutputGroup(voice_, resolveGroup(true));
}

void AudioSource::play()
{
    if (!ready())
        return;
    // For a source that is already disabled, no onDisable would come to stop the sound, so
    // starting one is refused.
    if (!isActiveAndEnabled())
    {
        Log::warning("AudioSource on \"" + gameObject().name() + "\" cannot play while disabled");
        return;
    }
    if (!clip_)
    {
        if (!warnedNoClip_)
            Log::warning("AudioSource on \"" + gameObject().name() + "\" has no clip to play");
        warnedNoClip_ = true;
        return;
    }
    engine_->play(voice_);
}

void AudioSource::pause()
{
    if (ready())
        engine_->pause(voice_);
}

void AudioSource::unpause()
{
    if (ready())
        engine_->unpause(voice_);
}

void AudioSource::stop()
{
    if (ready())
        engine_->stop(voice_);
}

void AudioSource::playOneShot(const AudioClipRef& clip, float volumeScale)
{
    if (!ready())
        return;
    if (!clip)
    {
        Log::warning("AudioSource on \"" + gameObject().name() + "\": playOneShot was given no clip");
        return;
    }
    if (!isActiveAndEnabled())
    {
        Log::warning("AudioSource on \"" + gameObject().name() + "\" cannot play while disabled");
        return;
    }
    engine_->playOneShot(voice_, clip, volumeScale);
}

bool AudioSource::isPlaying() const { return ready() && engine_->isPlaying(voice_); }
bool AudioSource::isPaused() const { return ready() && engine_->isPaused(voice_); }
float AudioSource::time() const { return ready() ? engine_->time(voice_) : 0.0f; }

void AudioSource::setTime(float seconds)
{
    if (ready())
        engine_->setTime(voice_, seconds);
}

void AudioSource::playClipAtPoint(Runtime& runtime, const AudioClipRef& clip, Vec3 position, float volume)
{
    // Needs no AudioSource: the engine plays the clip on a temporary voice of its own, which it
    // frees when the clip ends.
    AudioService::engineOf(runtime).playClipAtPoint(clip, position, volume);
}

} // namespace hf

#pragma once
// A sound emitter on a scene object: one clip it plays, loops, pauses and
// stops, plus any number of overlapping one-shots. Its 3D position follows
// the object's transform every frame (after lateUpdate of the components
// before it). Settings may be set before the object wakes (they are sent
// when it does) or at any time after. Disabling the component or its object
// stops it; with playOnAwake it plays again when enabled.
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Component.h"

namespace hf
{

class AudioSource : public Component
{
    HF_COMPONENT(AudioSource)
public:
    // Plays the clip whenever the component becomes enabled (and on waking).
    bool playOnAwake = true;

    const AudioClipRef& clip() const { return clip_; }
    // A different clip stops what was playing.
    void setClip(AudioClipRef clip);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    float volume() const { return volume_; }
    void setVolume(float volume); // clamped to [0, 1]
    float pitch() const { return pitch_; }
    void setPitch(float pitch); // playback rate, clamped to [0, 3]
    bool mute() const { return mute_; }
    void setMute(bool mute);
    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float blend); // 0 = 2D, 1 = 3D
    float minDistance() const { return minDistance_; }
    void setMinDistance(float metres);
    float maxDistance() const { return maxDistance_; }
    void setMaxDistance(float metres);
    AudioRolloff rolloff() const { return rolloff_; }
    void setRolloff(AudioRolloff rolloff);
    // Mixer group by name ("Master", "Music", "SFX"); an unknown name logs a
    // warning and sends to Master.
    const std::string& outputGroup() const { return outputGroup_; }
    void setOutputGroup(std::string_view group);

    void play();
    void pause();
    void unpause();
    // Stops the clip and every one-shot of this source.
    void stop();
    // Plays `clip` once over whatever the source plays, at volume x volumeScale.
    void playOneShot(const AudioClipRef& clip, float volumeScale = 1.0f);
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip; setting it seeks (or sets where play starts).
    float time() const;
    void setTime(float seconds);

    // Plays a clip once at a world point, fully 3D, on its own voice.
    static void playClipAtPoint(Runtime& runtime, const AudioClipRef& clip, Vec3 position, float volume = 1.0f);

    void awake() override;
    void onEnable() override;
    void lateUpdate() override;
    void onDisable() override;
    void onDestroy() override;

private:
    bool ready() const { return engine_ != nullptr && engine_->isValid(voice_); }
    void sendSettings();
    MixerGroupId resolveGroup(bool warn) const;

    AudioEngine* engine_ = nullptr;
    VoiceId voice_;
    AudioClipRef clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    AudioRolloff rolloff_ = AudioRolloff::Logarithmic;
    std::string outputGroup_ = "Master";
    Vec3 sentPosition_;
    bool warnedNoClip_ = false;
};

} // namespace hf

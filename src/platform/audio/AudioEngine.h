#pragma once
// The audio engine as the game thread sees it. Every call here only records
// a command; update() (once a frame) hands the frame's commands to the mix
// and reads back what plays. The mix runs in one of two places:
//   - with a device open (SDL, 48 kHz float stereo), in the device's audio
//     callback, which takes the commands under a briefly held lock (the
//     callback only ever try-locks, so the game thread can never stall it);
//   - with no device (headless, or no sound hardware: the null device), on
//     the game thread: update(dt) advances every voice by the game's frame
//     time without mixing, so playback times and ends follow the game clock
//     and a headless run is deterministic. render() mixes offline instead,
//     for tests and tools.
// State read back (isPlaying, time) is what the game thread last told the
// voice until the mix has seen that command, then what the mix reports.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMath.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/MixCore.h"
#include "platform/core/Math.h"

namespace hf
{

class SdlAudioDevice;
class SoundMaker;

// Generation-checked handle to a voice; a destroyed voice's handle stays
// invalid when its slot is reused.
struct VoiceId
{
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool operator==(const VoiceId&) const = default;
};

struct AudioEngineConfig
{
    int sampleRate = 48000; // Hz, the mix and the device
    int maxVoices = 256;    // sources alive at once, clips played at a point included
    int maxOneShots = 256;  // one-shots sounding at once, over all sources
    int deviceFrames = 512; // frames per device callback (about 10.7 ms at 48 kHz)
};

// One sounding clip, for tests and the state dump.
struct AudioVoiceInfo
{
    std::string clip;
    std::string group;
    float gain = 0.0f; // volume x mute x groups x listener x distance
    float time = 0.0f; // seconds into the clip
    bool loop = false;
    bool paused = false;
    bool oneShot = false; // a playOneShot (or clip played at a point)
};

struct AudioSnapshot
{
    float listenerVolume = 1.0f;
    bool device = false; // a sound device is open
    std::vector<AudioVoiceInfo> voices;
};

class AudioEngine
{
public:
    explicit AudioEngine(AudioEngineConfig config = {});
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Opens the system's sound output. On failure (no device, no driver) logs
    // a warning and stays on the null device; returns whether a device is open.
    bool openDevice();
    void closeDevice();
    bool deviceOpen() const { return device_ != nullptr; }
    int sampleRate() const { return config_.sampleRate; }

    // Game thread, once a frame, after everything that plays sound.
    // [in] unscaledDeltaTime seconds; used only without a device.
    void update(float unscaledDeltaTime);
    // Offline mix (no device open): sends the pending commands, then writes
    // `frames` interleaved stereo frames to out. Clips not made yet are made
    // here as they are reached.
    void render(float* out, int frames);

    // A clip a scene will play: with a device open, it is made in the
    // background from now on (see SoundMaker). Without one nothing needs its
    // samples, so nothing is made.
    void prefetch(const AudioClipRef& clip);
    // Clips still being made in the background.
    std::size_t soundsInMaking() const;
    // Returns once every clip asked for so far is made (tests, benchmarks).
    void finishMaking();

    // Voices. Calls with an invalid or destroyed handle do nothing.
    VoiceId createVoice();
    void destroyVoice(VoiceId voice);
    bool isValid(VoiceId voice) const;

    // A different clip stops the voice.
    void setClip(VoiceId voice, AudioClipRef clip);
    AudioClipRef clip(VoiceId voice) const;
    void setLoop(VoiceId voice, bool loop);
    void setVolume(VoiceId voice, float volume); // clamped to [0, 1]
    void setPitch(VoiceId voice, float pitch);   // playback rate, clamped to [0, 3]
    void setMute(VoiceId voice, bool mute);
    void setSpatialBlend(VoiceId voice, float blend); // 0 = 2D, 1 = 3D, clamped to [0, 1]
    void setMinDistance(VoiceId voice, float metres); // at least 0
    void setMaxDistance(VoiceId voice, float metres); // at least the min distance when used
    void setRolloff(VoiceId voice, AudioRolloff rolloff);
    void setOutputGroup(VoiceId voice, MixerGroupId group); // invalid = Master
    void setPosition(VoiceId voice, Vec3 position);

    // Play restarts from the beginning (or from a time set while stopped);
    // without a clip it does nothing.
    void play(VoiceId voice);
    void pause(VoiceId voice);
    void unpause(VoiceId voice);
    // Stops the clip and every one-shot of the voice.
    void stop(VoiceId voice);
    // Plays `clip` once over whatever the voice plays, with the voice's
    // volume x volumeScale, pitch and position.
    void playOneShot(VoiceId voice, AudioClipRef clip, float volumeScale = 1.0f);
    // Seconds; seeks a playing or paused voice, or sets where the next play starts.
    void setTime(VoiceId voice, float seconds);
    // The voice's own clip (not its one-shots) is playing and not paused.
    bool isPlaying(VoiceId voice) const;
    bool isPaused(VoiceId voice) const;
    float time(VoiceId voice) const;

    // Plays the clip once, fully 3D at a world point (min distance 1 m, max
    // 500 m, logarithmic), through the "SFX" group when there is one.
    void playClipAtPoint(AudioClipRef clip, Vec3 position, float volume = 1.0f);

    // Listener components take turns: the one that claimed last is heard.
    // A claim returns a token; pass it back to check or to release the claim.
    int claimListener();
    void releaseListener(int token);
    bool isHeardListener(int token) const { return !listenerClaims_.empty() && listenerClaims_.back() == token; }

    void setListenerPose(Vec3 position, Quat rotation);
    Vec3 listenerPosition() const { return listenerPosition_; }
    // Global output volume, 1 = normal, clamped to [0, 1].
    void setListenerVolume(float volume);
    float listenerVolume() const { return listenerVolume_; }

    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }

    AudioSnapshot snapshot() const;
    // Commands recorded since the last update.
    std::size_t pendingCommands() const { return pending_.size(); }

private:
    struct Shadow
    {
        uint32_t generation = 0;
        bool alive = false;
        bool temporary = false; // a clip played at a point: freed when it ends
        AudioClipRef clip;
        bool loop = false;
        MixerGroupId group;
        uint32_t serial = 0;
        PlayState predicted = PlayState::Stopped;
        float predictedTime = 0.0f;
        float startTime = 0.0f; // a seek made while stopped: where the next play starts
    };

    Shadow* shadowFor(VoiceId voice);
    const Shadow* shadowFor(VoiceId voice) const;
    bool reportCurrent(const Shadow& s, uint32_t slot) const;
    PlayState stateOf(const Shadow& s, uint32_t slot) const;
    float timeOf(const Shadow& s, uint32_t slot) const;
    void post(AudioCommandType type, VoiceId voice, const Shadow& s, float value = 0.0f);
    void postTransport(AudioCommandType type, VoiceId voice, Shadow& s, PlayState predicted, float predictedTime,
                       float value = 0.0f);
    void onGroupGain(MixerGroupId group, float gain);

    void applyPendingOffline();
    void readReportsOffline();
    void exchangeWithDevice();
    void renderFromDevice(float* out, int frames);
    void releaseFinishedTemporaries();
    void reportDrops();
    void readyToPlay(const AudioClipRef& clip);

    AudioEngineConfig config_;
    AudioMixer mixer_;
    std::unique_ptr<MixCore> core_;

    // Game thread.
    std::vector<Shadow> shadows_;
    std::vector<uint32_t> freeSlots_;
    std::vector<AudioCommand> pending_;
    std::vector<VoiceReport> reports_;
    std::vector<OneShotReport> oneShotReports_;
    Vec3 listenerPosition_;
    float listenerVolume_ = 1.0f;
    std::vector<int> listenerClaims_;
    int lastListenerToken_ = 0;
    double frameDebt_ = 0.0;
    uint32_t droppedSeen_ = 0;
    uint32_t droppedReported_ = 0;
    std::vector<AudioClipRef> retiredHere_;
    bool voicesExhaustedLogged_ = false;

    // Shared with the audio callback, under exchange_.
    std::mutex exchange_;
    std::vector<AudioCommand> inbox_;
    std::vector<VoiceReport> reportsOut_;
    std::vector<OneShotReport> oneShotsOut_;
    std::vector<AudioClipRef> retiredOut_;
    uint32_t droppedOut_ = 0;

    // Audio thread only.
    std::vector<AudioCommand> work_;

    std::unique_ptr<SdlAudioDevice> device_;
    // Exists while a device is open: only a mix that is heard needs samples.
    std::unique_ptr<SoundMaker> maker_;
};

} // namespace hf

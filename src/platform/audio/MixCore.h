#pragma once
// The render side of the audio engine: voice state and the mix itself. It is
// driven by commands and renders blocks of interleaved stereo float. One
// thread at a time uses it: the audio device's thread while a device is open,
// the game thread otherwise. It allocates nothing while rendering or applying
// commands (pools are sized at construction) and never frees a clip itself:
// references it lets go of are parked in retired() for its owner to drop.
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMath.h"
#include "platform/core/Math.h"

namespace hf
{

enum class PlayState : uint8_t
{
    Stopped,
    Playing,
    Paused
};

enum class AudioCommandType : uint8_t
{
    CreateVoice,
    DestroyVoice,
    SetClip,
    SetLoop,
    SetVolume,
    SetPitch,
    SetMute,
    SetSpatialBlend,
    SetMinDistance,
    SetMaxDistance,
    SetRolloff,
    SetGroup,
    SetPosition,
    Play,
    Pause,
    Unpause,
    Stop,
    PlayOneShot,
    SetTime,
    SetListener,       // vector = position, value = rotation (x, y, z, w)
    SetListenerVolume, // value[0]
    SetGroupGain       // slot = group index, value[0] = linear gain
};

struct AudioCommand
{
    AudioCommandType type{};
    uint32_t slot = 0;
    uint32_t generation = 0;
    // The sender's transport serial for the voice; echoed in its report so the
    // sender can tell whether the report already reflects this command.
    uint32_t serial = 0;
    float value[4] = {0, 0, 0, 0};
    Vec3 vector;
    AudioClipRef clip;
};

struct VoiceReport
{
    uint32_t generation = 0; // 0: the slot is free
    uint32_t serial = 0;
    PlayState state = PlayState::Stopped;
    float time = 0.0f; // seconds into the clip
    float gain = 0.0f; // volume x mute x groups x listener x distance, before panning
    int oneShots = 0;  // one-shots still sounding
};

struct OneShotReport
{
    uint32_t slot = 0;
    uint32_t generation = 0;
    AudioClipRef clip;
    float time = 0.0f;
    float gain = 0.0f;
};

class MixCore
{
public:
    static constexpr int kMaxGroups = 32;
    // Gain changes are ramped over blocks of at most this many frames.
    static constexpr int kBlockFrames = 256;
    // A sound cut off mid-way (stop, restart, seek, pause, destroy) fades out
    // over this many frames instead of clicking.
    static constexpr int kReleaseFrames = 96;
    static constexpr float kMaxPitch = 8.0f;

    MixCore(int sampleRate, int maxVoices, int maxOneShots);

    int sampleRate() const { return sampleRate_; }
    int maxVoices() const { return int(voices_.size()); }

    void apply(AudioCommand&& command);
    // Overwrites `frames` stereo frames at out (left, right, left, ...). With
    // out null nothing is mixed but every voice advances exactly as if it were.
    // `makeMissing`: clips without samples yet are made on the spot (only on
    // the game thread); otherwise they sound as silence until they are ready.
    void render(float* out, int frames, bool makeMissing = false);

    // Indexed by slot; current as of the last render.
    const std::vector<VoiceReport>& voiceReports() const { return reports_; }
    // [out] reports: cleared, then one entry per sounding one-shot. Does not
    // allocate while the list's capacity is at least maxOneShots.
    void collectOneShotReports(std::vector<OneShotReport>& reports) const;
    // One-shots refused because the pool was full, since construction.
    uint32_t droppedOneShots() const { return droppedOneShots_; }
    std::vector<AudioClipRef>& retired() { return retired_; }

private:
    struct Voice
    {
        uint32_t generation = 0;
        uint32_t serial = 0;
        AudioClipRef clip;
        bool loop = false;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool mute = false;
        float spatialBlend = 0.0f;
        float minDistance = 1.0f;
        float maxDistance = 500.0f;
        AudioRolloff rolloff = AudioRolloff::Logarithmic;
        int group = 0;
        Vec3 worldPosition;

        PlayState state = PlayState::Stopped;
        double cursor = 0.0;      // clip frames
        double startCursor = 0.0; // where the next play starts (a seek while stopped)
        StereoGains gains{0, 0};  // reached at the end of the last block
        bool jumpToTarget = true; // next block starts at full gain (keeps onsets sharp)
        bool fadeIn = false;      // next block ramps up from silence (after a pause)
        float lastGain = 0.0f;
        int oneShots = 0;
    };
    struct OneShot
    {
        uint32_t slot = 0;
        AudioClipRef clip;
        double cursor = 0.0;
        float volumeScale = 1.0f;
        StereoGains gains{0, 0};
        bool jumpToTarget = true;
        float lastGain = 0.0f;
    };
    // A cut-off sound finishing its fade; it no longer belongs to a voice.
    struct Tail
    {
        AudioClipRef clip;
        double cursor = 0.0;
        double step = 1.0;
        bool loop = false;
        StereoGains gains{0, 0};
        int framesLeft = 0;
    };
    struct Target
    {
        float gain = 0.0f;
        StereoGains stereo{0, 0};
    };

    Voice* voiceFor(const AudioCommand& c);
    void applyTransport(Voice& v, uint32_t slot, const AudioCommand& c);
    void retire(AudioClipRef&& clip);
    void addTail(const AudioClipRef& clip, double cursor, double step, bool loop, StereoGains gains);
    void releaseMain(Voice& v);
    void releaseOneShots(uint32_t slot);
    void removeOneShot(std::size_t index);
    Target targetFor(const Voice& v, float scale) const;
    double stepFor(const AudioClip& clip, float pitch) const;
    void renderBlock(float* out, int frames);
    void refreshReports();

    int sampleRate_;
    std::vector<Voice> voices_;
    std::vector<OneShot> oneShots_;
    std::vector<Tail> tails_;
    std::vector<AudioClipRef> retired_;
    std::vector<VoiceReport> reports_;
    float groupGains_[kMaxGroups];
    Vec3 listenerPosition_;
    Quat listenerRotation_;
    float listenerVolume_ = 1.0f;
    uint32_t droppedOneShots_ = 0;
    bool makeMissing_ = false;
};

} // namespace hf

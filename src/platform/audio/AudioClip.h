#pragma once
// A clip is immutable sampled sound: interleaved 16-bit PCM, one or two
// channels, at its own sample rate. Samples arrive as floats and are held as
// integers, half the memory, which is all the precision the mix needs.
// A deferred clip makes its samples the first time anything reads them, so a
// sound can be handed out while a scene is built and cost nothing until it
// plays. One made with a declared shape knows its length without making
// anything, so runs that mix nothing never make it at all. Clips are shared between sources, the
// mixer and the audio thread through AudioClipRef; whoever drops the last
// reference frees it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace hf
{

class AudioClip;

// What a clip holds, without its samples.
struct ClipShape
{
    int channels = 1;
    int sampleRate = 48000;
    std::size_t frames = 0;
    bool operator==(const ClipShape&) const = default;
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip
{
public:
    // [in] samples interleaved, frames * channels values in [-1, 1].
    // Returns none (and logs why) for a channel count other than 1 or 2, a
    // sample rate that is not positive, or samples that do not fill whole frames.
    static AudioClipRef create(std::string name, int channels, int sampleRate, std::vector<float> samples);
    static AudioClipRef mono(std::string name, int sampleRate, std::vector<float> samples)
    {
        return create(std::move(name), 1, sampleRate, std::move(samples));
    }
    // `make` gives the clip to take the samples from; none leaves this clip
    // empty, with an error logged.
    static AudioClipRef deferred(std::string name, std::function<AudioClipRef()> make);
    // The same with the shape known up front. Samples of another shape are
    // replaced by silence of this one, with an error logged: readers on other
    // threads may already rely on it.
    static AudioClipRef deferred(std::string name, ClipShape shape, std::function<AudioClipRef()> make);
    // Loads a WAV file; the clip is named after the file's stem. Logs the
    // reason and returns none when the file cannot be used.
    static AudioClipRef load(const std::string& path);

    const std::string& name() const { return name_; }
    // Makes a deferred clip's samples now (the engine does so as it starts a
    // voice, never on the mixing thread); nothing for a clip that has them.
    void prepare() const
    {
        if (pending_.load(std::memory_order_acquire))
            make();
    }
    // Whether the samples are there; reading them now makes nothing.
    bool ready() const { return !pending_.load(std::memory_order_acquire); }
    // Whether the shape and length can be read without making the samples.
    bool shapeKnown() const { return shaped_ || ready(); }
    int channels() const
    {
        prepareShape();
        return channels_;
    }
    int sampleRate() const
    {
        prepareShape();
        return sampleRate_;
    }
    std::size_t frames() const
    {
        prepareShape();
        return frames_;
    }
    ClipShape shape() const
    {
        prepareShape();
        return {channels_, sampleRate_, frames_};
    }
    // Seconds.
    float length() const
    {
        prepareShape();
        return float(double(frames_) / double(sampleRate_));
    }
    // Full scale of the integer samples: pcm()[i] / kFullScale is in [-1, 1).
    static constexpr float kFullScale = 32768.0f;
    const int16_t* pcm() const
    {
        prepare();
        return samples_.data();
    }
    float sample(std::size_t frame, int channel) const
    {
        prepare();
        return float(samples_[frame * std::size_t(channels_) + std::size_t(channel)]) / kFullScale;
    }
    // Largest absolute sample value.
    float peak() const;

private:
    AudioClip(std::string name, int channels, int sampleRate, const std::vector<float>& samples);
    AudioClip(std::string name, const ClipShape* shape, std::function<AudioClipRef()> make);
    void prepareShape() const
    {
        if (!shaped_)
            prepare();
    }
    void make() const;
    void adopt(const AudioClip& made) const;

    std::string name_;
    // Declared at construction: the shape below is never written after.
    bool shaped_ = false;
    // Written once, by make(), before pending_ clears; read-only after.
    mutable int channels_ = 1;
    mutable int sampleRate_ = 48000;
    mutable std::size_t frames_ = 0;
    mutable std::vector<int16_t> samples_;
    mutable std::function<AudioClipRef()> make_;
    mutable std::once_flag made_;
    mutable std::atomic<bool> pending_{false};
};

} // namespace hf

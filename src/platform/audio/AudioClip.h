#pragma once
// A clip is immutable sampled sound: interleaved 16-bit PCM, one or two
// channels, at its own sample rate. Samples arrive as floats and are held as
// integers, half the memory, which is all the precision the mix needs. Clips are shared between sources, the
// mixer and the audio thread through AudioClipRef; whoever drops the last
// reference frees it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hf
{

class AudioClip;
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
    // Loads a WAV file; the clip is named after the file's stem. Logs the
    // reason and returns none when the file cannot be used.
    static AudioClipRef load(const std::string& path);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t frames() const { return frames_; }
    // Seconds.
    float length() const { return float(double(frames_) / double(sampleRate_)); }
    // Full scale of the integer samples: pcm()[i] / kFullScale is in [-1, 1).
    static constexpr float kFullScale = 32768.0f;
    const int16_t* pcm() const { return samples_.data(); }
    float sample(std::size_t frame, int channel) const
    {
        return float(samples_[frame * std::size_t(channels_) + std::size_t(channel)]) / kFullScale;
    }
    // Largest absolute sample value.
    float peak() const;

private:
    AudioClip(std::string name, int channels, int sampleRate, const std::vector<float>& samples);

    std::string name_;
    int channels_ = 1;
    int sampleRate_ = 48000;
    std::size_t frames_ = 0;
    std::vector<int16_t> samples_;
};

} // namespace hf

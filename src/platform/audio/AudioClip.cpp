/*
 * Turns float samples into shared 16-bit clips, either at once or on first use. create() checks
 * the shape and converts straight away, while both deferred() forms keep a maker function that
 * make() runs on whichever thread first needs the samples. adopt() copies the result in, and
 * clearing pending_ comes last, so that readers on other threads never see half-filled data. A
 * deferred clip whose maker fails turns silent instead of null, because its handle has already
 * been given out.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/SoundMaker.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Log.h"

namespace hf
{

namespace
{
// Nearest, halves away from zero; without a library call, as every sample of
// every synthesised sound passes through here.
int16_t toPcm(float s)
{
    // 1.0 scales to 32768, one more than int16_t holds, so it is clamped to 32767; -1.0 fits
    // exactly as -32768.
    const double v = std::clamp(double(s) * AudioClip::kFullScale, -32768.0, 32767.0);
    // int() cuts towards zero, so the half is added to the magnitude: 2.5 gives 3 and -2.5 gives
    // -3.
    return int16_t(v >= 0.0 ? int(v + 0.5) : -int(0.5 - v));
}
} // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, const std::vector<float>& samples)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate),
      frames_(samples.size() / std::size_t(channels)), samples_(samples.size())
{
    std::transform(samples.begin(), samples.end(), samples_.begin(), toPcm);
}

AudioClip::AudioClip(std::string name, const ClipShape* shape, std::function<AudioClipRef()> make)
    : name_(std::move(name)), shaped_(shape != nullptr), make_(std::move(make)), pending_(true)
{
    // Without a shape the header's defaults stand until make() runs: mono, 48000 Hz, no frames.
    if (shape)
    {
        channels_ = shape->channels;
        sampleRate_ = shape->sampleRate;
        frames_ = shape->frames;
    }
}

AudioClipRef AudioClip::deferred(std::string name, std::function<AudioClipRef()> make)
{
    if (!make)
    {
        audioLog(LogLevel::Error, "Audio clip \"" + name + "\" has nothing to make its samples");
        return nullptr;
    }
    return AudioClipRef(new AudioClip(std::move(name), nullptr, std::move(make)));
}

AudioClipRef AudioClip::deferred(std::string name, ClipShape shape, std::function<AudioClipRef()> make)
{
    // The rate must be positive because length() divides by it; zero frames are accepted.
    if (!make || (shape.channels != 1 && shape.channels != 2) || shape.sampleRate <= 0)
    {
        audioLog(LogLevel::Error, "Audio clip \"" + name + "\" has nothing to make its samples or no valid shape");
        return nullptr;
    }
    return AudioClipRef(new AudioClip(std::move(name), &shape, std::move(make)));
}

void AudioClip::make() const
{
    // Threads arriving together wait here until the first has finished, then return without making
    // anything.
    std::call_once(made_, [this] {
        if (AudioClipRef made = make_())
        {
            // The maker may return a clip that is itself deferred; its samples must exist before
            // they are copied.
            made->prepare();
            adopt(*made);
        }
        else
        {
            audioLog(LogLevel::Error, "Audio clip \"" + name_ + "\" could not be made; it stays silent");
            samples_.assign(frames_ * std::size_t(channels_), 0);
        }
        make_ = nullptr;
        // Must stay last: the release pairs with the acquire in prepare() and ready(), so whoever
        // reads false also sees the samples and shape.
        pending_.store(false, std::memory_order_release);
    });
}

void AudioClip::adopt(const AudioClip& made) const
{
    if (!shaped_)
    {
        channels_ = made.channels_;
        sampleRate_ = made.sampleRate_;
        frames_ = made.frames_;
    }
    else if (ClipShape{made.channels_, made.sampleRate_, made.frames_} != ClipShape{channels_, sampleRate_, frames_})
    {
        audioLog(LogLevel::Error, "Audio clip \"" + name_ + "\" was made in another shape than it declared (" +
                                      std::to_string(made.channels_) + " channels, " +
                                      std::to_string(made.sampleRate_) + " Hz, " + std::to_string(made.frames_) +
                                      " frames); it stays silent");
        // Keeps the declared size, so a frame index taken from the declared shape stays in range.
        samples_.assign(frames_ * std::size_t(channels_), 0);
        return;
    }
    // Copied, not moved: the made clip is const and others may hold it.
    samples_ = made.samples_;
}

AudioClipRef AudioClip::create(std::string name, int channels, int sampleRate, std::vector<float> samples)
{
    if (channels != 1 && channels != 2)
    {
        audioLog(LogLevel::Error, "Audio clip \"" + name + "\" has " + std::to_string(channels) +
                                      " channels; only mono and stereo clips are supported");
        return nullptr;
    }
    if (sampleRate <= 0)
    {
        audioLog(LogLevel::Error,
                 "Audio clip \"" + name + "\" has no valid sample rate (" + std::to_string(sampleRate) + ")");
        return nullptr;
    }
    // Five stereo samples leave a remainder of 1 and are refused. The channel check above has to
    // come first, or zero channels would divide by zero here.
    if (samples.size() % std::size_t(channels) != 0)
    {
        audioLog(LogLevel::Error, "Audio clip \"" + name + "\" has samples that do not fill whole frames");
        return nullptr;
    }
    return AudioClipRef(new AudioClip(std::move(name), channels, sampleRate, samples));
}

AudioClipRef AudioClip::load(const std::string& path)
{
    WavLoadResult result = loadWavFile(path);
    if (!result.clip)
        Log::error("Cannot load audio clip " + path + ": " + result.error);
    else if (!result.warning.empty())
        Log::warning("Audio clip " + path + ": " + result.warning);
    return result.clip;
}

float AudioClip::peak() const
{
    prepare();
    int p = 0;
    // Widened to int first, since the magnitude of -32768 does not fit int16_t; such a sample
    // gives a peak of exactly 1.
    for (int16_t s : samples_)
        p = std::max(p, std::abs(int(s)));
    return float(p) / kFullScale;
}

} // namespace hf

#pragma once
// Building blocks for synthesised sound: noise, oscillators, envelopes,
// filters, a small reverb and the glue to mix, join and loop signals. Every
// random choice comes from a seed, so the same calls give the same samples.
// Signals are mono float at their own rate (48 kHz unless said otherwise);
// Stereo pairs two of them.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Random.h"

namespace hf::synth
{

inline constexpr int kSampleRate = 48000;

struct Signal
{
    int rate = kSampleRate;
    std::vector<float> samples;

    Signal() = default;
    Signal(float seconds, int sampleRate = kSampleRate);

    std::size_t size() const { return samples.size(); }
    float seconds() const { return float(double(samples.size()) / rate); }
    float& operator[](std::size_t i) { return samples[i]; }
    float operator[](std::size_t i) const { return samples[i]; }
    std::size_t frameAt(float seconds) const { return std::size_t(std::max(0.0, double(seconds) * rate + 0.5)); }
};

struct Stereo
{
    Signal left;
    Signal right;
};

// ---- sources ----------------------------------------------------------------

enum class NoiseColour
{
    White, // flat
    Pink,  // -3 dB per octave: rain, wind, breath
    Brown  // -6 dB per octave: rumble, distant water
};

// Streaming noise, roughly within [-1, 1].
class NoiseSource
{
public:
    NoiseSource(NoiseColour colour, uint64_t seed) : colour_(colour), random_(seed) {}
    float next();
    // A white sample, uniform in [-1, 1].
    float white() { return random_.value() * 2.0f - 1.0f; }
    RandomSource& random() { return random_; }

private:
    NoiseColour colour_;
    RandomSource random_;
    float b0_ = 0, b1_ = 0, b2_ = 0, brown_ = 0;
};

Signal noise(NoiseColour colour, float seconds, uint64_t seed, int rate = kSampleRate);

enum class Waveform
{
    Sine,
    Square, // band-limited edges (polyBLEP)
    Saw,    // band-limited edge (polyBLEP)
    Triangle
};

// sin(2 pi t) for t in [0, 1): folded onto a quarter wave, then a Taylor
// polynomial (error below 4e-6), several times cheaper than std::sin.
inline float sinCycle(double t)
{
    double y = t < 0.5 ? 2.0 * t : 2.0 * t - 2.0; // sin(2 pi t) = sin(pi y), y in [-1, 1)
    if (y > 0.5)
        y = 1.0 - y;
    else if (y < -0.5)
        y = -1.0 - y;
    const double z = 3.141592653589793 * y;
    const double z2 = z * z;
    return float(z * (1.0 + z2 * (-1.0 / 6 + z2 * (1.0 / 120 + z2 * (-1.0 / 5040 + z2 * (1.0 / 362880))))));
}

// Smooths a hard waveform edge over one sample, removing most aliasing.
inline float polyBlep(double t, double dt)
{
    if (t < dt)
    {
        t /= dt;
        return float(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt)
    {
        t = (t - 1.0) / dt;
        return float(t * t + t + t + 1.0);
    }
    return 0.0f;
}

// Streaming oscillator; the frequency may change every sample.
class Oscillator
{
public:
    explicit Oscillator(Waveform waveform, double phase = 0.0) : waveform_(waveform), phase_(phase) {}
    float next(float hz, int rate = kSampleRate)
    {
        // Most callers hold the pitch: skip the division when it has not moved.
        if (hz != hz_ || rate != rate_)
        {
            hz_ = hz;
            rate_ = rate;
            dt_ = std::clamp(double(hz) / rate, 0.0, 0.5);
        }
        const double dt = dt_;
        const double t = phase_;
        float y;
        switch (waveform_)
        {
        case Waveform::Sine: y = sinCycle(t); break;
        case Waveform::Saw: y = float(2.0 * t - 1.0) - polyBlep(t, dt); break;
        case Waveform::Square:
        {
            double half = t + 0.5;
            if (half >= 1.0)
                half -= 1.0;
            y = (t < 0.5 ? 1.0f : -1.0f) + polyBlep(t, dt) - polyBlep(half, dt);
            break;
        }
        default: y = float(1.0 - 4.0 * (t < 0.5 ? 0.5 - t : t - 0.5)); break;
        }
        phase_ += dt;
        if (phase_ >= 1.0)
            phase_ -= 1.0;
        return y;
    }

private:
    Waveform waveform_;
    double phase_; // cycles, in [0, 1)
    float hz_ = -1.0f;
    int rate_ = 0;
    double dt_ = 0.0;
};

Signal tone(Waveform waveform, float hz, float seconds, int rate = kSampleRate);
// Several tones at once, scaled so their sum stays within [-1, 1].
Signal chord(Waveform waveform, std::initializer_list<float> hz, float seconds, int rate = kSampleRate);

enum class SweepCurve
{
    Linear,
    Exponential // equal musical intervals per second
};
// Frequency moving from `fromHz` to `toHz` over the whole signal.
Signal sweep(Waveform waveform, float fromHz, float toHz, float seconds, SweepCurve curve = SweepCurve::Exponential,
             int rate = kSampleRate);
// Pitch of note `semitones` above (or below) A4 = 440 Hz.
float noteHz(float semitonesFromA4);

// ---- envelopes ----------------------------------------------------------------

struct Adsr
{
    float attack = 0.005f; // seconds to full level
    float decay = 0.05f;   // seconds to the sustain level
    float sustain = 0.7f;  // level while held
    float release = 0.2f;  // seconds to silence after the gate closes
};
// Level at time t of a note held for `gate` seconds.
float adsrLevel(const Adsr& env, float gate, float t);
void applyAdsr(Signal& s, const Adsr& env, float gate);
// Multiplies by exp(-(t - start) / tau) from `start` on, after a linear
// attack of `attack` seconds ending at `start`.
void applyExpDecay(Signal& s, float tau, float attack = 0.0f, float start = 0.0f);
void fadeIn(Signal& s, float seconds);
void fadeOut(Signal& s, float seconds);

// ---- filters ----------------------------------------------------------------

// First-order low/high pass: gentle, no resonance.
class OnePole
{
public:
    static OnePole lowpass(float hz, int rate = kSampleRate);
    static OnePole highpass(float hz, int rate = kSampleRate);
    void setCutoff(float hz, int rate = kSampleRate);
    float process(float x);

private:
    bool highpass_ = false;
    float a_ = 0.0f;
    float state_ = 0.0f;
};

// Second-order filters after the well-known audio-EQ cookbook formulas.
// Band-pass has 0 dB at its centre; q sets the width.
class Biquad
{
public:
    enum class Kind
    {
        Lowpass,
        Highpass,
        Bandpass
    };
    Biquad(Kind kind, float hz, float q = 0.7071f, int rate = kSampleRate);
    // Changes the tuning while keeping the filter's memory (for sweeps).
    void set(float hz, float q);
    float process(float x);

private:
    Kind kind_;
    int rate_;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float z1_ = 0, z2_ = 0;
};

void lowpass(Signal& s, float hz, float q = 0.7071f);
void highpass(Signal& s, float hz, float q = 0.7071f);
void bandpass(Signal& s, float hz, float q);
void onePoleLowpass(Signal& s, float hz);
void onePoleHighpass(Signal& s, float hz);

// ---- effects ----------------------------------------------------------------

struct ReverbSettings
{
    float room = 0.8f;    // 0..1: comb feedback, the length of the tail
    float damping = 0.4f; // 0..1: how quickly the highs die in the tail
    float wet = 0.3f;
    float dry = 1.0f;
    float tail = 1.0f; // seconds of tail added to the signal's end
};
// A small comb-and-all-pass reverb; the two channels are tuned apart for width.
Stereo reverb(const Signal& dry, const ReverbSettings& settings);
Stereo reverb(const Stereo& dry, const ReverbSettings& settings);
// Mono, one channel of the same reverb.
void reverbInPlace(Signal& s, const ReverbSettings& settings);
// Gentle saturation; drive 1 is nearly clean, higher bends the peaks.
void softClip(Signal& s, float drive);

// ---- glue -------------------------------------------------------------------

void scale(Signal& s, float gain);
// Cuts the end where everything stays `floorDecibels` below the peak.
void trimTail(Signal& s, float floorDecibels = -60.0f);
// Scales so the largest absolute sample is `peak` (nothing for silence).
void normalize(Signal& s, float peak);
void normalize(Stereo& s, float peak);
// Adds src into dst starting at `at` seconds, growing dst when needed.
void mixInto(Signal& dst, const Signal& src, float at = 0.0f, float gain = 1.0f);
// Adds src into a loop, wrapping whatever runs past its end to its start.
void mixWrapped(Signal& loop, const Signal& src, float at, float gain = 1.0f);
Signal concat(std::initializer_list<const Signal*> parts);
void multiply(Signal& s, const Signal& by);
// [in] s of `period` plus at least `crossfade` seconds; cuts it to `period`
// seconds with its overhang faded into its start, so it repeats without a seam.
void crossfadeLoop(Signal& s, float period, float crossfade);
// Runs a loop through `effect` as if it had been repeating for ever: the
// effect sees the loop's last `history` seconds first, so tails and filter
// memory wrap round into the start.
template <class Effect>
Signal processLoop(const Signal& loop, float history, Effect&& effect);
Stereo pan(const Signal& mono, float position); // -1 left .. +1 right, constant power

AudioClipRef toClip(std::string name, const Signal& s);
AudioClipRef toClip(std::string name, const Stereo& s);

// ---- template implementation ------------------------------------------------

template <class Effect>
Signal processLoop(const Signal& loop, float history, Effect&& effect)
{
    Signal primed;
    primed.rate = loop.rate;
    std::size_t lead = std::min(loop.size(), std::size_t(double(history) * loop.rate));
    primed.samples.reserve(lead + loop.size());
    primed.samples.insert(primed.samples.end(), loop.samples.end() - std::ptrdiff_t(lead), loop.samples.end());
    primed.samples.insert(primed.samples.end(), loop.samples.begin(), loop.samples.end());
    effect(primed);
    Signal out;
    out.rate = loop.rate;
    out.samples.assign(primed.samples.begin() + std::ptrdiff_t(lead),
                       primed.samples.begin() + std::ptrdiff_t(lead + loop.size()));
    return out;
}

} // namespace hf::synth

namespace hf::synth
{
// A loop through the reverb, its tail wrapped round into its start.
Stereo reverbLoop(const Stereo& loop, const ReverbSettings& settings, float history);
} // namespace hf::synth

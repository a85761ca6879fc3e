/*
 * Builds sounds sample by sample: sources fill a Signal, envelopes, filters and effects change it
 * in place or return a new one, and toClip() hands the result to AudioClip. Times come in seconds
 * and are turned into frames at a signal's own rate. Functions that combine signals go frame by
 * frame without converting rates, so their inputs need to share one. The filters and reverbs that
 * take a whole signal start with fresh state on each call.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace hf::synth
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;

// Keeps a frequency just under half the sample rate, the highest a sampled signal can hold, and at
// least 1 Hz. At 44100 Hz the ceiling is 21609 Hz.
float clampHz(float hz, int rate) { return std::clamp(hz, 1.0f, float(rate) * 0.49f); }

// Comb with a one-pole low pass in its loop (the damping).
class DampedComb
{
public:
    DampedComb(int length, float feedback, float damping)
        : buffer_(std::size_t(std::max(length, 1)), 0.0f), feedback_(feedback), damping_(damping)
    {}
    float process(float x)
    {
        // The slot at at_ holds the oldest value, written one buffer length ago, so it has to be
        // read before it is overwritten below.
        float y = buffer_[at_];
        // Damping 0 passes the delayed value unchanged; higher values mix in more of the previous
        // result, so high frequencies die away faster on each trip round the loop.
        store_ = y * (1.0f - damping_) + store_ * damping_;
        buffer_[at_] = x + store_ * feedback_;
        if (++at_ == buffer_.size())
            at_ = 0;
        return y;
    }

private:
    std::vector<float> buffer_;
    float feedback_, damping_;
    float store_ = 0.0f;
    std::size_t at_ = 0;
};

class AllPass
{
public:
    explicit AllPass(int length) : buffer_(std::size_t(std::max(length, 1)), 0.0f) {}
    float process(float x)
    {
        float b = buffer_[at_];
        float y = b - x;
        buffer_[at_] = x + b * 0.5f;
        if (++at_ == buffer_.size())
            at_ = 0;
        return y;
    }

private:
    std::vector<float> buffer_;
    std::size_t at_ = 0;
};

// The reverb: a bank of parallel damped combs (the dense tail), then a
// chain of all-passes per output channel (diffusion). The two channels share
// the combs and differ in their all-pass tunings, which is enough for width.
// Comb tunings are prime-ish sample counts at 44.1 kHz, scaled to the rate.
class ReverbCore
{
public:
    ReverbCore(int rate, const ReverbSettings& s)
    {
        static const int combs[] = {1116, 1277, 1422, 1557};
        static const int left[] = {556, 341};
        static const int right[] = {579, 364};
        const float k = float(rate) / 44100.0f;
        // room 0 decays in about a third of a second, 0.5 in 0.6 s, 0.9 in 2.6 s.
        const float feedback = 0.5f + 0.48f * std::clamp(s.room, 0.0f, 1.0f);
        const float damping = std::clamp(s.damping, 0.0f, 1.0f) * 0.6f;
        for (int c : combs)
            combs_.emplace_back(int(float(c) * k), feedback, damping);
        for (int a : left)
            left_.emplace_back(int(float(a) * k));
        for (int a : right)
            right_.emplace_back(int(float(a) * k));
    }
    // Advances every comb by one sample, so call it once per frame and pass the one result to both
    // left() and right(), which advance their own delay lines in the same way.
    float tail(float x)
    {
        float sum = 0.0f;
        for (DampedComb& c : combs_)
            sum += c.process(x);
        return sum;
    }
    float left(float tail)
    {
        for (AllPass& a : left_)
            tail = a.process(tail);
        return tail;
    }
    float right(float tail)
    {
        for (AllPass& a : right_)
            tail = a.process(tail);
        return tail;
    }

private:
    std::vector<DampedComb> combs_;
    std::vector<AllPass> left_, right_;
};

Signal resized(const Signal& s, std::size_t n)
{
    Signal out;
    out.rate = s.rate;
    out.samples = s.samples;
    out.samples.resize(n, 0.0f);
    return out;
}
} // namespace

// The added 0.5 rounds to the nearest frame instead of cutting down, and a negative length gives
// an empty signal.
Signal::Signal(float seconds, int sampleRate)
    : rate(sampleRate), samples(std::size_t(std::max(0.0, double(seconds) * sampleRate + 0.5)), 0.0f)
{}

// ---- sources ----------------------------------------------------------------

float NoiseSource::next()
{
    float w = white();
    switch (colour_)
    {
    case NoiseColour::White: return w;
    case NoiseColour::Pink:
        // Three leaky integrators spread over the spectrum approximate the
        // -3 dB/octave slope closely enough for sound design.
        b0_ = 0.99765f * b0_ + w * 0.0990460f;
        b1_ = 0.96300f * b1_ + w * 0.2965164f;
        b2_ = 0.57000f * b2_ + w * 1.0526913f;
        return (b0_ + b1_ + b2_ + w * 0.1848f) * 0.22f;
    // Dividing by 1.02 makes the running sum leak. A steady input of 1 settles at 1, since (1 +
    // 0.02) / 1.02 = 1, so the sum cannot drift away without end.
    case NoiseColour::Brown: brown_ = (brown_ + 0.02f * w) / 1.02f; return brown_ * 3.5f;
    }
    return w;
}

Signal noise(NoiseColour colour, float seconds, uint64_t seed, int rate)
{
    Signal s(seconds, rate);
    NoiseSource source(colour, seed);
    for (float& x : s.samples)
        x = source.next();
    return s;
}

Signal tone(Waveform waveform, float hz, float seconds, int rate)
{
    Signal s(seconds, rate);
    if (waveform == Waveform::Sine)
    {
        // A steady sine as a rotating phasor: two multiplies a sample. The
        // phasor is renormalised now and then so rounding cannot grow it.
        const double w = kTwoPi * double(clampHz(hz, rate)) / rate;
        const double c = std::cos(w), sn = std::sin(w);
        double re = 1.0, im = 0.0;
        for (std::size_t i = 0; i < s.size(); ++i)
        {
            s[i] = float(im);
            // r2 holds the new real part until im has been worked out, because im still needs the
            // old re.
            const double r2 = re * c - im * sn;
            im = re * sn + im * c;
            re = r2;
            if ((i & 1023) == 1023)
            {
                const double m = 1.0 / std::sqrt(re * re + im * im);
                re *= m;
                im *= m;
            }
        }
        return s;
    }
    Oscillator osc(waveform);
    for (float& x : s.samples)
        x = osc.next(hz, rate);
    return s;
}

Signal chord(Waveform waveform, std::initializer_list<float> hz, float seconds, int rate)
{
    Signal s(seconds, rate);
    // Each note gets an equal share, so three notes are mixed at a third each and their sum cannot
    // peak above the loudest single tone. An empty list gives silence, not a division by zero.
    const float gain = hz.size() ? 1.0f / float(hz.size()) : 0.0f;
    for (float f : hz)
        mixInto(s, tone(waveform, f, seconds, rate), 0.0f, gain);
    return s;
}

Signal sweep(Waveform waveform, float fromHz, float toHz, float seconds, SweepCurve curve, int rate)
{
    Signal s(seconds, rate);
    Oscillator osc(waveform);
    const double n = double(std::max<std::size_t>(s.size(), 1));
    const double ratio = double(std::max(toHz, 0.01f)) / double(std::max(fromHz, 0.01f));
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        double u = double(i) / n;
        // The other curve moves by equal ratios in equal times, which the ear hears as an even
        // glide. From 100 to 400 Hz the halfway point is 100 * 4^0.5 = 200 Hz, where the linear
        // curve is at 250 Hz.
        double hz = curve == SweepCurve::Linear ? fromHz + (toHz - fromHz) * u : fromHz * std::pow(ratio, u);
        s[i] = osc.next(float(hz), rate);
    }
    return s;
}

// Twelve semitones double the frequency: 12 gives 880 Hz, -12 gives 220 Hz.
float noteHz(float semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

// ---- envelopes ----------------------------------------------------------------

float adsrLevel(const Adsr& e, float gate, float t)
{
    auto held = [&](float u) {
        if (u < e.attack)
            return e.attack > 0.0f ? u / e.attack : 1.0f;
        u -= e.attack;
        if (u < e.decay)
            return 1.0f + (e.sustain - 1.0f) * (u / e.decay);
        return e.sustain;
    };
    if (t < 0.0f)
        return 0.0f;
    if (t < gate)
        return held(t);
    // The release starts from the level reached at the gate, not from the sustain level, so a note
    // let go early does not jump. With attack 0.1, gate 0.05 and release 0.2, the level is 0.5 at
    // the gate and 0.25 at t = 0.15.
    float level = held(gate);
    float after = t - gate;
    if (e.release <= 0.0f || after >= e.release)
        return 0.0f;
    return level * (1.0f - after / e.release);
}

void applyAdsr(Signal& s, const Adsr& env, float gate)
{
    // The envelope is straight lines between its corners: walk them in step.
    const double corners[] = {0.0, env.attack, double(env.attack) + env.decay, std::max<double>(gate, 0.0),
                              std::max<double>(gate, 0.0) + env.release};
    std::size_t i = 0;
    for (int seg = 0; seg < 4 && i < s.size(); ++seg)
    {
        // The first three segments are cut off at the gate and the fourth is the release. With
        // attack 0.1, decay 0.1 and gate 0.15, they run 0 to 0.1, 0.1 to 0.15, and then an empty
        // one.
        const double t0 = seg < 3 ? std::min(corners[seg], corners[3]) : corners[3];
        const double t1 = seg < 3 ? std::min(corners[seg + 1], corners[3]) : corners[4];
        const std::size_t end = std::min(s.size(), std::size_t(std::max(0.0, t1 * s.rate)));
        // Skips segments that cover no frame, which would otherwise divide by zero in the step.
        if (end <= i)
            continue;
        // The end frame is rounded down, so frame i may lie slightly before the corner t0; taking
        // the later time reads the level on this segment's side of the corner.
        const float a = adsrLevel(env, gate, float(std::max(t0, double(i) / s.rate)));
        const float b = adsrLevel(env, gate, float(double(end) / s.rate) - 1e-7f);
        const float step = (b - a) / float(end - i);
        float level = a;
        for (; i < end; ++i, level += step)
            s[i] *= level;
    }
    for (; i < s.size(); ++i)
        s[i] = 0.0f;
}

// Silences everything before start - attack, rises in a straight line to full level at start, then
// falls by the factor k each sample. After tau seconds the level is 1/e, about 0.37.
void applyExpDecay(Signal& s, float tau, float attack, float start)
{
    const double k = std::exp(-1.0 / (std::max(tau, 1e-5f) * double(s.rate)));
    const double attackStart = double(start) - attack;
    double level = 1.0;
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        double t = double(i) / s.rate;
        if (t < attackStart)
            s[i] = 0.0f;
        else if (t < start)
            s[i] *= float((t - attackStart) / std::max(double(attack), 1e-9));
        else
        {
            s[i] *= float(level);
            level *= k;
        }
    }
}

void fadeIn(Signal& s, float seconds)
{
    std::size_t n = std::min(s.size(), s.frameAt(seconds));
    for (std::size_t i = 0; i < n; ++i)
        s[i] *= float(i) / float(n);
}

void fadeOut(Signal& s, float seconds)
{
    std::size_t n = std::min(s.size(), s.frameAt(seconds));
    // Counts back from the end, so the very last sample is multiplied by 0 and the signal ends in
    // silence.
    for (std::size_t i = 0; i < n; ++i)
        s[s.size() - 1 - i] *= float(i) / float(n);
}

// ---- filters ----------------------------------------------------------------

OnePole OnePole::lowpass(float hz, int rate)
{
    OnePole f;
    f.setCutoff(hz, rate);
    return f;
}

OnePole OnePole::highpass(float hz, int rate)
{
    OnePole f;
    f.highpass_ = true;
    f.setCutoff(hz, rate);
    return f;
}

// The share of the gap to the input that is closed on each sample. For 1000 Hz at 44100 Hz it is 1
// - exp(-0.1425), about 0.13; a higher cutoff follows the input faster.
void OnePole::setCutoff(float hz, int rate) { a_ = float(1.0 - std::exp(-kTwoPi * double(clampHz(hz, rate)) / rate)); }

float OnePole::process(float x)
{
    state_ += a_ * (x - state_);
    // The high pass is whatever the low pass leaves out, so both kinds share the same state and
    // coefficient.
    return highpass_ ? x - state_ : state_;
}

Biquad::Biquad(Kind kind, float hz, float q, int rate) : kind_(kind), rate_(rate) { set(hz, q); }

// Works out new coefficients but leaves z1_ and z2_ alone, so the cutoff can be moved in the
// middle of a signal without dropping the filter's history. The floor on q keeps the division
// finite.
void Biquad::set(float hz, float q)
{
    const double w0 = kTwoPi * double(clampHz(hz, rate_)) / rate_;
    const double c = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * std::max(double(q), 0.05));
    double b0, b1, b2;
    switch (kind_)
    {
    case Kind::Lowpass:
        b0 = (1 - c) / 2;
        b1 = 1 - c;
        b2 = (1 - c) / 2;
        break;
    case Kind::Highpass:
        b0 = (1 + c) / 2;
        b1 = -(1 + c);
        b2 = (1 + c) / 2;
        break;
    default:
        // With these values the gain at the centre frequency is 1 whatever q is; q only changes
        // the width of the band.
        b0 = alpha;
        b1 = 0;
        b2 = -alpha;
        break;
    }
    const double a0 = 1 + alpha;
    b0_ = float(b0 / a0);
    b1_ = float(b1 / a0);
    b2_ = float(b2 / a0);
    a1_ = float(-2 * c / a0);
    a2_ = float((1 - alpha) / a0);
}

float Biquad::process(float x)
{
    // Transposed direct form II.
    float y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
}

namespace
{
// Takes the filter by value and runs it over the signal in order, its state carrying from one
// sample to the next.
template <class Filter>
void run(Signal& s, Filter f)
{
    for (float& x : s.samples)
        x = f.process(x);
}
} // namespace

void lowpass(Signal& s, float hz, float q) { run(s, Biquad(Biquad::Kind::Lowpass, hz, q, s.rate)); }
void highpass(Signal& s, float hz, float q) { run(s, Biquad(Biquad::Kind::Highpass, hz, q, s.rate)); }
void bandpass(Signal& s, float hz, float q) { run(s, Biquad(Biquad::Kind::Bandpass, hz, q, s.rate)); }
void onePoleLowpass(Signal& s, float hz) { run(s, OnePole::lowpass(hz, s.rate)); }
void onePoleHighpass(Signal& s, float hz) { run(s, OnePole::highpass(hz, s.rate)); }

// ---- effects ----------------------------------------------------------------

Stereo reverb(const Stereo& dry, const ReverbSettings& settings)
{
    const std::size_t n = std::max(dry.left.size(), dry.right.size()) + dry.left.frameAt(settings.tail);
    Stereo out{resized(dry.left, n), resized(dry.right, n)};
    ReverbCore core(dry.left.rate, settings);
    // The combs sum four paths; this keeps the wet level comparable to the dry.
    const float wet = settings.wet * 0.18f;
    for (std::size_t i = 0; i < n; ++i)
    {
        // Both channels are read for the shared input before either is overwritten with its mixed
        // output below.
        float tail = core.tail((out.left[i] + out.right[i]) * 0.5f);
        out.left[i] = out.left[i] * settings.dry + core.left(tail) * wet;
        out.right[i] = out.right[i] * settings.dry + core.right(tail) * wet;
    }
    return out;
}

Stereo reverb(const Signal& dry, const ReverbSettings& settings) { return reverb(Stereo{dry, dry}, settings); }

void reverbInPlace(Signal& s, const ReverbSettings& settings)
{
    const std::size_t n = s.size() + s.frameAt(settings.tail);
    // The added silence gives the reverb frames to ring out in after the dry sound has ended.
    s.samples.resize(n, 0.0f);
    ReverbCore core(s.rate, settings);
    const float wet = settings.wet * 0.18f;
    for (float& x : s.samples)
        x = x * settings.dry + core.left(core.tail(x)) * wet;
}

// Runs the end of the loop through the reverb first, so the start already carries the tail that
// the end leaves behind. With a 10 s loop and 2 s of history, 12 s are processed and the first 2 s
// dropped, leaving exactly 10 s. History is capped at one period. The length is taken from the
// left channel, so both channels need to be equally long.
Stereo reverbLoop(const Stereo& loop, const ReverbSettings& settings, float history)
{
    const std::size_t period = loop.left.size();
    const std::size_t lead = std::min(period, loop.left.frameAt(history));
    Stereo primed;
    for (auto [src, dst] : {std::pair{&loop.left, &primed.left}, std::pair{&loop.right, &primed.right}})
    {
        dst->rate = src->rate;
        dst->samples.assign(src->samples.end() - std::ptrdiff_t(lead), src->samples.end());
        dst->samples.insert(dst->samples.end(), src->samples.begin(), src->samples.end());
    }
    ReverbSettings noTail = settings;
    // Any ring-out past the end would be cut off below, since the tail is already heard at the
    // start of the loop.
    noTail.tail = 0.0f;
    Stereo wet = reverb(primed, noTail);
    Stereo out;
    for (auto [src, dst] : {std::pair{&wet.left, &out.left}, std::pair{&wet.right, &out.right}})
    {
        dst->rate = src->rate;
        dst->samples.assign(src->samples.begin() + std::ptrdiff_t(lead),
                            src->samples.begin() + std::ptrdiff_t(lead + period));
    }
    return out;
}

void softClip(Signal& s, float drive)
{
    const float d = std::max(drive, 0.01f);
    // Scales the curve so that an input of 1 still comes out as 1 while quieter samples are
    // lifted: with drive 2, 0.5 becomes tanh(1) / tanh(2), about 0.79. The floor on d keeps this
    // from dividing by zero.
    const float norm = 1.0f / std::tanh(d);
    for (float& x : s.samples)
        x = std::tanh(x * d) * norm;
}

// ---- glue -------------------------------------------------------------------

void trimTail(Signal& s, float floorDecibels)
{
    float peak = 0.0f;
    for (float x : s.samples)
        peak = std::max(peak, std::fabs(x));
    // The floor is relative to the signal's own peak, so -60 dB means a thousandth of it. In a
    // silent signal the floor is 0, no sample lies below it, and the length stays as it is.
    const float floor = peak * std::pow(10.0f, floorDecibels / 20.0f);
    std::size_t end = s.size();
    while (end > 0 && std::fabs(s[end - 1]) < floor)
        --end;
    // Keep a few milliseconds past the last audible sample and fade into them.
    end = std::min(s.size(), end + std::size_t(s.rate / 200));
    s.samples.resize(end);
    fadeOut(s, 0.005f);
}

void scale(Signal& s, float gain)
{
    for (float& x : s.samples)
        x *= gain;
}

void normalize(Signal& s, float peak)
{
    float p = 0.0f;
    for (float x : s.samples)
        p = std::max(p, std::fabs(x));
    // A silent signal is left alone, since there is no peak to scale from.
    if (p > 1e-9f)
        scale(s, peak / p);
}

void normalize(Stereo& s, float peak)
{
    float p = 0.0f;
    for (float x : s.left.samples)
        p = std::max(p, std::fabs(x));
    for (float x : s.right.samples)
        p = std::max(p, std::fabs(x));
    // One gain from the louder channel serves both, so the balance between left and right is kept.
    if (p > 1e-9f)
    {
        scale(s.left, peak / p);
        scale(s.right, peak / p);
    }
}

void mixInto(Signal& dst, const Signal& src, float at, float gain)
{
    const std::size_t start = dst.frameAt(at);
    // The destination grows to fit, so a sound mixed in near the end is not cut short; any gap
    // before it is silence.
    if (dst.size() < start + src.size())
        dst.samples.resize(start + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i)
        dst[start + i] += src[i] * gain;
}

// Adds a sound to a loop of fixed length, carrying what runs past the end round to the start. In a
// loop of 100 frames, 30 frames placed at 90 land on 90 to 99 and then 0 to 19. A sound longer
// than the loop goes round again and adds to itself.
void mixWrapped(Signal& loop, const Signal& src, float at, float gain)
{
    if (loop.size() == 0)
        return;
    std::size_t j = loop.frameAt(at) % loop.size();
    for (std::size_t i = 0; i < src.size(); ++i)
    {
        loop[j] += src[i] * gain;
        if (++j == loop.size())
            j = 0;
    }
}

Signal concat(std::initializer_list<const Signal*> parts)
{
    Signal out;
    out.samples.clear();
    if (parts.size())
        out.rate = (*parts.begin())->rate;
    for (const Signal* p : parts)
        out.samples.insert(out.samples.end(), p->samples.begin(), p->samples.end());
    return out;
}

void multiply(Signal& s, const Signal& by)
{
    // Beyond the end of the shorter signal the factor is 0, so s keeps its length but falls silent
    // there.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] *= i < by.size() ? by[i] : 0.0f;
}

void crossfadeLoop(Signal& s, float period, float crossfade)
{
    const std::size_t p = std::min(s.size(), s.frameAt(period));
    // The crossfade can be no longer than the material past the period. With 10.5 s of sound, a 10
    // s period and a 1 s crossfade, only 0.5 s is blended; with nothing past the period there is
    // no blend at all.
    const std::size_t x = std::min(s.size() - p, std::min(p, s.frameAt(crossfade)));
    // Equal-power: the overhang fades out as the start fades in.
    for (std::size_t i = 0; i < x; ++i)
    {
        double u = (double(i) + 0.5) / double(x);
        float in = float(std::sin(u * kTwoPi / 4.0));
        float out = float(std::cos(u * kTwoPi / 4.0));
        // The first frame is almost entirely s[p], the frame that naturally follows the last one
        // kept, so the jump from end to start continues the sound.
        s[i] = s[i] * in + s[p + i] * out;
    }
    s.samples.resize(p);
}

Stereo pan(const Signal& mono, float position)
{
    // Maps -1 to 1 onto a quarter circle. At 0 both gains are 0.707 * 1.414 = 1; at -1 the left
    // gain is 1.414 and the right 0, so a fully panned sound can peak higher than its source.
    const double angle = (double(std::clamp(position, -1.0f, 1.0f)) + 1.0) * kTwoPi / 8.0;
    Stereo out{mono, mono};
    // Constant power, scaled so the centre keeps unity in each channel.
    scale(out.left, float(std::cos(angle) * std::sqrt(2.0)));
    scale(out.right, float(std::sin(angle) * std::sqrt(2.0)));
    return out;
}

AudioClipRef toClip(std::string name, const Signal& s) { return AudioClip::mono(std::move(name), s.rate, s.samples); }

AudioClipRef toClip(std::string name, const Stereo& s)
{
    const std::size_t n = std::max(s.left.size(), s.right.size());
    // Left and right samples alternate, and the shorter channel is filled up with silence.
    std::vector<float> interleaved(n * 2, 0.0f);
    for (std::size_t i = 0; i < n; ++i)
    {
        interleaved[2 * i] = i < s.left.size() ? s.left[i] : 0.0f;
        interleaved[2 * i + 1] = i < s.right.size() ? s.right[i] : 0.0f;
    }
    return AudioClip::create(std::move(name), 2, s.left.rate, std::move(interleaved));
}

} // namespace hf::synth

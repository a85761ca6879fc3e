/*
 * Supplies the building blocks that the recipes share: struck and plucked voices, pads, moving
 * noise, and stereo placement. Voices return a fresh signal at the rate asked for, and the mixing
 * helpers add such signals into a buffer that the caller owns. Randomness comes only from the
 * caller's dice, so a seed repeats a sound only while the draws keep their order. Levels are not
 * held to 1 here, and the recipes normalize at the end.
 */
#include "content/sounds/SoundKit.h"

#include <algorithm>
#include <cmath>

namespace hf::sounds
{
using namespace synth;

// Rounding down keeps the result from 0 up to 1 for negative input too: -0.25 gives 0.75.
double fract(double x) { return x - std::floor(x); }

Signal thump(float fromHz, float toHz, float glide, float tau, float seconds, int rate)
{
    Signal s(seconds, rate);
    Oscillator osc(Waveform::Sine);
    // The share of the pitch drop left after one frame. After `glide` seconds g is 1/e, so a thump
    // from 80 to 35 Hz with a glide of 0.1 is near 51.6 Hz at 0.1 s.
    const double k = std::exp(-1.0 / (double(glide) * s.rate));
    double g = 1.0;
    for (std::size_t i = 0; i < s.size(); ++i, g *= k)
        s[i] = osc.next(float(toHz + (fromHz - toHz) * g), rate);
    applyExpDecay(s, tau, 0.0015f, 0.0015f);
    return s;
}

Signal hiss(Dice& d, NoiseColour colour, float tau, float seconds, float attack, int rate)
{
    Signal s = noise(colour, seconds, d.seed(), rate);
    applyExpDecay(s, tau, attack, attack);
    return s;
}

Signal modes(std::initializer_list<Mode> partials, float seconds, int rate)
{
    Signal s(seconds, rate);
    for (const Mode& m : partials)
    {
        // Past ten time constants a partial is below -85 dB: stop there.
        Signal p = tone(Waveform::Sine, m.hz, std::min(seconds, m.tau * 10.0f), rate);
        applyExpDecay(p, m.tau, 0.0008f, 0.0008f);
        mixInto(s, p, 0.0f, m.amp);
    }
    return s;
}

// Higher partials are weaker and die sooner, so the strike is bright and the tail settles on `hz`.
// The ratios past 2 are not whole numbers, which gives the metallic colour.
Signal bell(float hz, float tau, float seconds, int rate)
{
    return modes({{hz, tau, 1.0f},
                  {hz * 2.0f, tau * 0.7f, 0.45f},
                  {hz * 2.76f, tau * 0.5f, 0.3f},
                  {hz * 5.4f, tau * 0.3f, 0.14f},
                  {hz * 8.93f, tau * 0.2f, 0.06f}},
                 seconds, rate);
}

Signal crackle(Dice& d, int count, float span, float seconds, float hz, float q)
{
    Signal s(seconds);
    for (int i = 0; i < count; ++i)
    {
        float u = d.range(0.0f, 1.0f);
        // Squaring u crowds the clicks towards the start: u = 0.5 lands at a quarter of the span,
        // so about half of them fall in that first quarter.
        std::size_t at = s.frameAt(span * u * u);
        // A click writes two frames, so one landing on the last frame or later is dropped, and its
        // level is then not drawn from the dice either.
        if (at + 1 < s.size())
        {
            float a = d.range(0.3f, 1.0f) * (1.0f - 0.6f * u);
            s[at] += a;
            s[at + 1] -= a * 0.5f;
        }
    }
    bandpass(s, hz, q);
    scale(s, 4.0f);
    return s;
}

Signal wahNote(float hz, float seconds, float brightHz, float darkHz, float filterTau, float ampTau, int rate,
               float squareMix)
{
    Signal s(seconds, rate);
    Oscillator saw(Waveform::Saw), square(Waveform::Square, 0.25);
    Biquad filter(Biquad::Kind::Lowpass, brightHz, 1.2f, rate);
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        double t = double(i) / s.rate;
        // The cutoff falls from bright to dark in steps of 32 frames. With 1800, 300 and a
        // filterTau of 0.12 it is near 852 Hz after 0.12 s. filterTau must be above 0, as the
        // first step divides 0 by it.
        if (i % 32 == 0)
            filter.set(float(darkHz + (brightHz - darkHz) * std::exp(-t / filterTau)), 1.2f);
        s[i] = filter.process(saw.next(hz, rate) * (1.0f - squareMix) + square.next(hz * 1.003f, rate) * squareMix);
    }
    applyExpDecay(s, ampTau, 0.003f, 0.003f);
    return s;
}

Signal padVoice(float hz, float seconds, const Adsr& env, float gate, int rate)
{
    Signal s(seconds, rate);
    // The triangles are detuned by 0.23 percent either way and beat slowly, about once a second at
    // 220 Hz. The sine adds weight an octave below.
    Oscillator a(Waveform::Triangle), b(Waveform::Triangle, 0.37), c(Waveform::Sine);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.4f * a.next(hz * 0.9977f, rate) + 0.4f * b.next(hz * 1.0023f, rate) + 0.3f * c.next(hz * 0.5f, rate);
    applyAdsr(s, env, gate);
    return s;
}

Signal sawPad(float hz, float seconds, const Adsr& env, float gate, float cutoff, int rate)
{
    Signal s(seconds, rate);
    Oscillator a(Waveform::Saw), b(Waveform::Saw, 0.5);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * a.next(hz * 0.996f, rate) + 0.5f * b.next(hz * 1.004f, rate);
    // Filtering comes before the envelope, so the release also silences whatever the filter is
    // still ringing with.
    lowpass(s, cutoff, 0.8f);
    applyAdsr(s, env, gate);
    return s;
}

// Moves a pitch to the nearest one with whole cycles in the period, and at least one cycle, so
// that a very low pitch doesn't round to 0 Hz. The period must be above 0.
float loopHz(float hz, float period) { return std::max(1.0f, std::round(hz * period)) / period; }

std::pair<float, float> panPair(float position)
{
    // Maps -1..1 onto a quarter turn, which keeps the summed power constant. The centre gives 1
    // and 1, full left about 1.41 and 0.
    const double angle = (double(std::clamp(position, -1.0f, 1.0f)) + 1.0) * kTwoPi / 8.0;
    return {float(std::cos(angle) * std::sqrt(2.0)), float(std::sin(angle) * std::sqrt(2.0))};
}

void mixStereo(Stereo& dst, const Signal& src, float at, float gain, float position)
{
    auto [l, r] = panPair(position);
    mixInto(dst.left, src, at, gain * l);
    mixInto(dst.right, src, at, gain * r);
}

// For loops: what runs past the end of dst is added at its start, so dst must already be exactly
// one period long.
void mixStereoWrapped(Stereo& dst, const Signal& src, float at, float gain, float position)
{
    auto [l, r] = panPair(position);
    mixWrapped(dst.left, src, at, gain * l);
    mixWrapped(dst.right, src, at, gain * r);
}

Stereo silentStereo(float seconds, int rate) { return {Signal(seconds, rate), Signal(seconds, rate)}; }

Signal bandNoise(Dice& d, NoiseColour colour, float seconds, float q, const std::function<float(float)>& centreAt,
                 int rate)
{
    Signal s = noise(colour, seconds, d.seed(), rate);
    Biquad f(Biquad::Kind::Bandpass, centreAt(0.0f), q, rate);
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        if (i % 32 == 0)
            f.set(centreAt(float(double(i) / s.rate)), q);
        s[i] = f.process(s[i]);
    }
    return s;
}

Signal wobble(Dice& d, float seconds, float hz, float depth, int rate)
{
    Signal s(seconds, rate);
    // The first frame moves `to` into `from` and draws again, so the first value is never heard.
    // It still counts as a draw, and removing it would shift what the dice give afterwards.
    float from = d.range(0.0f, 1.0f), to = d.range(0.0f, 1.0f);
    // Frames between two random levels. The inner bound avoids dividing by 0, and the outer one
    // keeps the modulo below valid when hz exceeds the rate.
    const std::size_t every = std::max<std::size_t>(1, std::size_t(s.rate / std::max(hz, 0.1f)));
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        if (i % every == 0)
        {
            from = to;
            to = d.range(0.0f, 1.0f);
        }
        float u = float(i % every) / float(every);
        // The quarter-cycle offset turns the sine into a cosine over half a turn: u = 0 gives
        // `from`, 0.5 the midpoint, and u near 1 approaches `to`.
        float v = from + (to - from) * (0.5f - 0.5f * sinCycle(0.5 * double(u) + 0.25)); // cosine ease
        s[i] = 1.0f - depth * v;
    }
    return s;
}

Stereo noiseBed(Dice& d, NoiseColour colour, float period, const std::function<void(Signal&)>& shape, int rate)
{
    Stereo bed;
    for (Signal* ch : {&bed.left, &bed.right})
    {
        // Each channel draws its own seed, so left and right differ and the bed sounds wide. The
        // extra second is the material for the crossfade.
        Signal n = noise(colour, period + 1.0f, d.seed(), rate);
        // Shaping comes before the crossfade, so the seam is blended from noise already filtered.
        // `shape` must leave the length as it is.
        shape(n);
        crossfadeLoop(n, period, 1.0f);
        *ch = std::move(n);
    }
    return bed;
}

} // namespace hf::sounds

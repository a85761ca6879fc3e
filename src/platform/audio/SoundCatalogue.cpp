/*
 * Synthesises the game's sounds from oscillators and noise. A table pairs each name with a maker;
 * generate() runs them all over several threads, make() runs one by name. A maker layers small
 * instruments at time offsets into a mono or stereo buffer, shapes the sum and turns it into a
 * clip. Its random values come from a stream seeded by the catalogue seed and the sound's name, so
 * neither the thread nor the other sounds matter. Within one maker the draws are taken in turn, so
 * an added or moved draw changes what follows. Loops take extra care that the end runs into the
 * start.
 */
#include "platform/audio/SoundCatalogue.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

#include "platform/audio/Synth.h"
#include "platform/core/Log.h"

namespace hf
{
using namespace synth;

namespace
{
constexpr double kTwoPi = 6.283185307179586;
// Long loops (music, ambiences, the chase) are made at a lower rate: their
// content lies well below 16 kHz and this halves the time they take.
constexpr int kLoopRate = 32000;

// Rounds down and not towards zero, so -0.25 gives 0.75 and the result can serve as a position
// within a cycle.
double fract(double x) { return x - std::floor(x); }

// The random stream of one sound.
class Dice
{
public:
    explicit Dice(uint64_t seed) : r_(seed) {}
    float range(float a, float b) { return r_.range(a, b); }
    int range(int a, int b) { return r_.range(a, b); }
    // Takes two draws from the stream, so each noise made this way shifts the values drawn after
    // it.
    uint64_t seed() { return (uint64_t(r_.nextU32()) << 32) | r_.nextU32(); }
    float pick(std::initializer_list<float> values) { return values.begin()[r_.range(0, int(values.size()))]; }

private:
    RandomSource r_;
};

// Gives each name a stream of its own, so adding or moving a recipe leaves the others as they
// were. With seed 0 the result is the name's hash alone.
uint64_t streamSeed(uint64_t seed, std::string_view name)
{
    // FNV-1a of the name, folded with the catalogue seed.
    uint64_t h = 1469598103934665603ull;
    // The cast keeps a byte above 127 from being sign-extended, so the hash is the same whether
    // char is signed or not.
    for (char c : name)
        h = (h ^ uint8_t(c)) * 1099511628211ull;
    return h ^ (seed * 0x9E3779B97F4A7C15ull);
}

// ---- small instruments ------------------------------------------------------

// A sine whose pitch falls from `fromHz` towards `toHz` (time constant
// `glide`) while it dies away (time constant `tau`): kicks, thuds, bodies.
Signal thump(float fromHz, float toHz, float glide, float tau, float seconds, int rate = kSampleRate)
{
    Signal s(seconds, rate);
    Oscillator osc(Waveform::Sine);
    // g shrinks by the same factor each sample and is at 1/e after `glide` seconds. A fall from
    // 170 to 75 Hz with a glide of 12 ms is then at 75 + 95 x 0.37, about 110 Hz.
    const double k = std::exp(-1.0 / (double(glide) * s.rate));
    double g = 1.0;
    for (std::size_t i = 0; i < s.size(); ++i, g *= k)
        s[i] = osc.next(float(toHz + (fromHz - toHz) * g), rate);
    applyExpDecay(s, tau, 0.0015f, 0.0015f);
    return s;
}

// A burst of noise with an instant attack and an exponential fall.
Signal hiss(Dice& d, NoiseColour colour, float tau, float seconds, float attack = 0.0005f, int rate = kSampleRate)
{
    // The seed comes from the sound's own stream, so two bursts within one sound differ.
    Signal s = noise(colour, seconds, d.seed(), rate);
    applyExpDecay(s, tau, attack, attack);
    return s;
}

// One partial: its frequency, its decay time constant in seconds and its level. Levels are added
// up unscaled, so a longer list is louder until the maker normalises.
struct Mode
{
    float hz;
    float tau;
    float amp;
};
// A struck object: a few decaying partials.
Signal modes(std::initializer_list<Mode> partials, float seconds, int rate = kSampleRate)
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

// A bell: inharmonic partials, the higher dying first.
Signal bell(float hz, float tau, float seconds, int rate = kSampleRate)
{
    // At 1000 Hz with tau 0.5 the third partial lies at 2760 Hz and has a tau of 0.25.
    return modes({{hz, tau, 1.0f},
                  {hz * 2.0f, tau * 0.7f, 0.45f},
                  {hz * 2.76f, tau * 0.5f, 0.3f},
                  {hz * 5.4f, tau * 0.3f, 0.14f},
                  {hz * 8.93f, tau * 0.2f, 0.06f}},
                 seconds, rate);
}

// Grit: `count` tiny clicks, denser at the start of `span`, through a band.
Signal crackle(Dice& d, int count, float span, float seconds, float hz, float q)
{
    Signal s(seconds);
    for (int i = 0; i < count; ++i)
    {
        // Squaring u crowds the clicks together at the start: the half of the draws below 0.5
        // lands in the first quarter of the span.
        float u = d.range(0.0f, 1.0f);
        std::size_t at = s.frameAt(span * u * u);
        // A click takes two frames, so one that would begin on the last frame or later is left
        // out.
        if (at + 1 < s.size())
        {
            // Later clicks are weaker, down to 0.4 of the drawn level at the end of the span. The
            // second sample swings the other way, which takes out part of the low end.
            float a = d.range(0.3f, 1.0f) * (1.0f - 0.6f * u);
            s[at] += a;
            s[at + 1] -= a * 0.5f;
        }
    }
    bandpass(s, hz, q);
    scale(s, 4.0f);
    return s;
}

// A plucked or bowed note: saw and square through a low pass whose cutoff
// falls from `brightHz` to `darkHz` (time constant `filterTau`).
Signal wahNote(float hz, float seconds, float brightHz, float darkHz, float filterTau, float ampTau,
               int rate = kSampleRate, float squareMix = 0.3f)
{
    Signal s(seconds, rate);
    Oscillator saw(Waveform::Saw), square(Waveform::Square, 0.25);
    Biquad filter(Biquad::Kind::Lowpass, brightHz, 1.2f, rate);
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        double t = double(i) / s.rate;
        // New filter coefficients cost more than a sample does, so the cutoff moves in steps of 32
        // frames, which is one millisecond at 32000 Hz.
        if (i % 32 == 0)
            filter.set(float(darkHz + (brightHz - darkHz) * std::exp(-t / filterTau)), 1.2f);
        // The square runs 0.3 % sharp, so the two waves drift against each other: at 100 Hz they
        // beat about once in three seconds.
        s[i] = filter.process(saw.next(hz, rate) * (1.0f - squareMix) + square.next(hz * 1.003f, rate) * squareMix);
    }
    applyExpDecay(s, ampTau, 0.003f, 0.003f);
    return s;
}

// A soft sustained chord tone: detuned triangle and sine pairs.
Signal padVoice(float hz, float seconds, const Adsr& env, float gate, int rate = kSampleRate)
{
    Signal s(seconds, rate);
    Oscillator a(Waveform::Triangle), b(Waveform::Triangle, 0.37), c(Waveform::Sine);
    // The triangles lie 0.23 % either side of the note and beat slowly, about twice a second at
    // 440 Hz. The sine adds the octave below.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.4f * a.next(hz * 0.9977f, rate) + 0.4f * b.next(hz * 1.0023f, rate) + 0.3f * c.next(hz * 0.5f, rate);
    applyAdsr(s, env, gate);
    return s;
}

// A dark sustained tone: detuned saws through a low pass.
Signal sawPad(float hz, float seconds, const Adsr& env, float gate, float cutoff, int rate = kSampleRate)
{
    Signal s(seconds, rate);
    Oscillator a(Waveform::Saw), b(Waveform::Saw, 0.5);
    // Both saws are 0.4 % off the note, one below and one above, so their middle stays in tune
    // while they beat.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f * a.next(hz * 0.996f, rate) + 0.5f * b.next(hz * 1.004f, rate);
    lowpass(s, cutoff, 0.8f);
    applyAdsr(s, env, gate);
    return s;
}

// Rounds a frequency so a tone repeats exactly within a loop of `period` s.
float loopHz(float hz, float period) { return std::max(1.0f, std::round(hz * period)) / period; }

// Constant-power pan gains, unity per channel at the centre.
std::pair<float, float> panPair(float position)
{
    // The angle goes from 0 at the left to a quarter turn at the right. In the centre cosine and
    // sine are both 0.707, and the factor 1.414 makes each 1; fully left gives 1.414 and 0.
    const double angle = (double(std::clamp(position, -1.0f, 1.0f)) + 1.0) * kTwoPi / 8.0;
    return {float(std::cos(angle) * std::sqrt(2.0)), float(std::sin(angle) * std::sqrt(2.0))};
}

void mixStereo(Stereo& dst, const Signal& src, float at, float gain, float position)
{
    auto [l, r] = panPair(position);
    mixInto(dst.left, src, at, gain * l);
    mixInto(dst.right, src, at, gain * r);
}

// The loop counterpart of mixStereo: what runs past the end comes back in at the start, so a note
// late in the loop keeps its decay.
void mixStereoWrapped(Stereo& dst, const Signal& src, float at, float gain, float position)
{
    auto [l, r] = panPair(position);
    mixWrapped(dst.left, src, at, gain * l);
    mixWrapped(dst.right, src, at, gain * r);
}

Stereo silentStereo(float seconds, int rate = kSampleRate) { return {Signal(seconds, rate), Signal(seconds, rate)}; }

// Noise through a band whose centre wanders: wind, air, breath.
Signal bandNoise(Dice& d, NoiseColour colour, float seconds, float q, const std::function<float(float)>& centreAt,
                 int rate = kSampleRate)
{
    Signal s = noise(colour, seconds, d.seed(), rate);
    Biquad f(Biquad::Kind::Bandpass, centreAt(0.0f), q, rate);
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        // centreAt is given seconds from the start and not a fraction, which is why callers divide
        // by their own length. It is asked once in 32 frames.
        if (i % 32 == 0)
            f.set(centreAt(float(double(i) / s.rate)), q);
        s[i] = f.process(s[i]);
    }
    return s;
}

// Smooth random level in [1 - depth, 1], changing about `hz` times a second.
Signal wobble(Dice& d, float seconds, float hz, float depth, int rate = kSampleRate)
{
    Signal s(seconds, rate);
    float from = d.range(0.0f, 1.0f), to = d.range(0.0f, 1.0f);
    // Frames between two random levels: 3 changes a second at 32000 Hz give 10666. The floor of
    // 0.1 Hz prevents a division by zero, and the lower bound of one frame keeps the remainder
    // below defined.
    const std::size_t every = std::max<std::size_t>(1, std::size_t(s.rate / std::max(hz, 0.1f)));
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        if (i % every == 0)
        {
            from = to;
            to = d.range(0.0f, 1.0f);
        }
        float u = float(i % every) / float(every);
        // The phase goes from a quarter to three quarters of a cycle, so the ease goes from 0 to 1
        // and is flat at both ends. That avoids corners where one level meets the next.
        float v = from + (to - from) * (0.5f - 0.5f * sinCycle(0.5 * double(u) + 0.25)); // cosine ease
        // A depth of 0.9 lets the level move between 0.1 and 1.
        s[i] = 1.0f - depth * v;
    }
    return s;
}

// ---- footsteps and other surface sounds --------------------------------------

// One contact of a foot (or a body) with the surface; weight scales force.
Signal strike(Surface surface, Dice& d, float weight)
{
    // Weight scales the level of each layer, and for water and dirt the number of grains as well:
    // 25 droplets or 40 grains at weight 1, half as many at 0.5. The buffer is always half a
    // second, and a surface without a case leaves it silent.
    const float w = weight;
    Signal s(0.5f);
    switch (surface)
    {
    case Surface::Concrete:
    {
        Signal click = hiss(d, NoiseColour::White, 0.006f, 0.06f);
        // The band's centre is drawn anew between 1955 and 2645 Hz, so repeated steps do not sound
        // identical. The fixed band of grit above and the thump below hold the material's
        // character.
        bandpass(click, 2300.0f * d.range(0.85f, 1.15f), 0.9f);
        highpass(click, 350.0f);
        Signal grit = hiss(d, NoiseColour::Pink, 0.014f, 0.06f, 0.001f);
        bandpass(grit, 5200.0f, 1.3f);
        mixInto(s, click, 0.0f, 1.6f * w);
        mixInto(s, grit, 0.0f, 0.5f * w);
        mixInto(s, thump(170.0f, 75.0f, 0.012f, 0.022f, 0.15f), 0.0f, 0.55f * w);
        break;
    }
    case Surface::Metal:
    {
        Signal click = hiss(d, NoiseColour::White, 0.003f, 0.03f);
        highpass(click, 1500.0f);
        // Ring and rattle are both built on this one random pitch, so the plate varies as a whole.
        // At 400 Hz the second partial of the ring is 964 Hz, while the rattle starts at 452 Hz
        // and comes 18 to 32 ms late.
        const float f0 = d.range(380.0f, 470.0f);
        Signal ring = modes({{f0, 0.09f, 0.5f}, {f0 * 2.41f, 0.07f, 0.35f}, {f0 * 3.93f, 0.05f, 0.25f},
                             {f0 * 5.37f, 0.04f, 0.18f}, {f0 * 7.1f, 0.03f, 0.1f}},
                            0.45f);
        Signal rattle = modes({{f0 * 1.13f, 0.05f, 0.4f}, {f0 * 2.9f, 0.04f, 0.25f}, {f0 * 4.6f, 0.03f, 0.15f}}, 0.3f);
        mixInto(s, click, 0.0f, 0.6f * w);
        mixInto(s, thump(130.0f, 60.0f, 0.015f, 0.03f, 0.15f), 0.0f, 0.5f * w);
        mixInto(s, ring, 0.0f, 0.5f * w);
        mixInto(s, rattle, d.range(0.018f, 0.032f), 0.25f * w);
        break;
    }
    case Surface::Water:
    {
        // Three layers of different speed: a fast bright splash, a slower dull slosh that starts
        // 10 ms later, and droplets with bubbles on top.
        Signal splash = hiss(d, NoiseColour::White, 0.045f, 0.3f, 0.004f);
        bandpass(splash, 1400.0f * d.range(0.85f, 1.2f), 0.6f);
        lowpass(splash, 5000.0f);
        Signal slosh = hiss(d, NoiseColour::Pink, 0.09f, 0.35f, 0.02f);
        lowpass(slosh, 900.0f);
        mixInto(s, splash, 0.0f, 1.1f * w);
        mixInto(s, slosh, 0.01f, 0.6f * w);
        mixInto(s, crackle(d, int(25 * w), 0.15f, 0.3f, 5000.0f, 1.5f), 0.005f, 0.3f * w); // droplets
        const int bubbles = d.range(4, 8);
        for (int b = 0; b < bubbles; ++b)
        {
            float f = d.range(700.0f, 1700.0f);
            // A bubble's pitch rises as it rings, here from 1000 to 1600 Hz in 50 ms, and the
            // short decay leaves mostly the beginning of that rise.
            Signal blip = sweep(Waveform::Sine, f, f * 1.6f, 0.05f);
            applyExpDecay(blip, d.range(0.008f, 0.02f), 0.001f, 0.001f);
            mixInto(s, blip, d.range(0.005f, 0.14f), d.range(0.12f, 0.3f) * w);
        }
        break;
    }
    case Surface::Wood:
    {
        Signal knock(0.3f);
        Signal tap = hiss(d, NoiseColour::White, 0.0015f, 0.01f);
        // Three copies of one burst, so that each band filters the same tap and they start
        // together. Narrow bands pass little of so short a noise, hence the gains well above 1.
        Signal low = tap, mid = tap, high = tap;
        bandpass(low, d.range(170.0f, 230.0f), 4.0f);
        bandpass(mid, d.range(480.0f, 600.0f), 5.0f);
        bandpass(high, 1150.0f, 6.0f);
        mixInto(knock, low, 0.0f, 7.0f);
        mixInto(knock, mid, 0.0f, 4.5f);
        mixInto(knock, high, 0.0f, 2.0f);
        // The band-passes ring on after the tap: let them, then fade.
        applyExpDecay(knock, 0.05f);
        mixInto(s, knock, 0.0f, 1.2f * w);
        mixInto(s, thump(115.0f, 70.0f, 0.015f, 0.035f, 0.2f), 0.0f, 0.6f * w);
        mixInto(s, tap, 0.0f, 0.25f * w);
        break;
    }
    case Surface::Dirt:
    {
        // Loose ground has no resonance to ring, so this is only filtered noise, grains and a low,
        // short body.
        Signal crunch = hiss(d, NoiseColour::Pink, 0.045f, 0.25f, 0.006f);
        lowpass(crunch, 3000.0f);
        highpass(crunch, 150.0f);
        mixInto(s, crunch, 0.0f, 0.8f * w);
        mixInto(s, crackle(d, int(40 * w), 0.09f, 0.2f, 2800.0f, 1.2f), 0.0f, 0.5f * w);
        mixInto(s, thump(90.0f, 55.0f, 0.02f, 0.03f, 0.15f), 0.0f, 0.5f * w);
        break;
    }
    }
    return s;
}

// A creaking board: stick-slip pulses through the board's resonances.
// [in] rate pulses a second at the ends, rising by `rise` times in the middle.
Signal creak(Dice& d, float seconds, float rate, float sweep, float rise = 0.0f)
{
    Signal pulses(seconds);
    double phase = 0.0;
    const float wobbleHz = d.range(0.7f, 1.3f);
    for (std::size_t i = 0; i < pulses.size(); ++i)
    {
        float u = float(double(i) / double(pulses.size()));
        // Half a sine over the whole length: 0 at the ends and 1 in the middle. It drives both the
        // pulse rate and the loudness, so the creak speeds up and swells together.
        float arch = sinCycle(0.5 * double(u));
        // With a rate of 50 and a rise of 4, the middle reaches 250 pulses a second. A slow sweep
        // and up to 15 % of jitter per sample lie on top, so the pulses do not fall into an even
        // tone.
        float r = rate * (1.0f + rise * arch * arch) *
                  (1.0f + sweep * sinCycle(fract(double(wobbleHz) * u * seconds))) * d.range(0.85f, 1.15f);
        // The phase collects fractions of a pulse and fires when it passes 1. Taking off 1 and not
        // resetting to 0 carries the remainder over, so the rate stays true.
        phase += double(r) / pulses.rate;
        if (phase >= 1.0)
        {
            phase -= 1.0;
            pulses[i] = d.range(0.6f, 1.0f) * std::pow(arch, 0.7f);
        }
    }
    Signal out(seconds);
    struct Band
    {
        float hz, q, gain;
    };
    for (Band b : {Band{640.0f, 12.0f, 8.0f}, Band{1350.0f, 14.0f, 6.0f}, Band{2100.0f, 16.0f, 4.0f}, Band{180.0f, 3.0f, 2.0f}})
    {
        // Each band starts from the raw pulses; filtering one after the other would leave next to
        // nothing of such separate bands.
        Signal band = pulses;
        bandpass(band, b.hz * d.range(0.95f, 1.05f), b.q);
        mixInto(out, band, 0.0f, b.gain);
    }
    return out;
}

// Makes one step out of two contacts. Every strike, delay and final level is drawn at random, so
// variants of a surface differ without further settings.
AudioClipRef footstep(const std::string& name, Dice& d, Surface surface, int variant)
{
    Signal s(0.5f);
    mixInto(s, strike(surface, d, d.range(0.85f, 1.0f)), 0.0f);
    // The toe (or the second half of the roll) follows the heel.
    mixInto(s, strike(surface, d, d.range(0.35f, 0.5f)), d.range(0.055f, 0.085f));
    // Variants are numbered from 1, so on wood the first, third and so on creak while the even
    // ones stay plain.
    if (surface == Surface::Wood && variant % 2 == 1)
        mixInto(s, creak(d, 0.22f, d.range(200.0f, 280.0f), 0.2f), 0.05f, 0.12f);
    // Dirt counts as open ground and gets lower reverb settings than the other surfaces.
    const bool outdoors = surface == Surface::Dirt;
    reverbInPlace(s, {outdoors ? 0.2f : 0.4f, 0.6f, outdoors ? 0.1f : 0.3f, 1.0f, 0.2f});
    trimTail(s);
    // The level is random as well, between 0.72 and 0.85, so a walk is not evenly loud. It comes
    // after the reverb, which changes the level.
    normalize(s, d.range(0.72f, 0.85f));
    return toClip(name, s);
}

AudioClipRef land(const std::string& name, Dice& d, Surface surface)
{
    Signal s(0.6f);
    mixInto(s, thump(110.0f, 45.0f, 0.03f, 0.07f, 0.4f), 0.0f, 0.9f);
    // The first foot hits with 1.5 times the weight of a full step, and a lighter second one
    // follows 35 ms later. The weight also raises the number of grains on dirt and water, not just
    // the loudness.
    mixInto(s, strike(surface, d, 1.5f), 0.0f, 0.8f);
    mixInto(s, strike(surface, d, 0.6f), 0.035f, 0.6f);
    Signal cloth = hiss(d, NoiseColour::Pink, 0.06f, 0.2f, 0.01f);
    bandpass(cloth, 1500.0f, 0.8f);
    mixInto(s, cloth, 0.0f, 0.25f);
    reverbInPlace(s, {0.4f, 0.6f, 0.25f, 1.0f, 0.2f});
    softClip(s, 1.5f);
    trimTail(s);
    normalize(s, 0.9f);
    return toClip(name, s);
}

AudioClipRef impact(const std::string& name, Dice& d, Surface surface)
{
    Signal s(0.8f);
    // This short crack is common to all surfaces, and a surface without a case would get nothing
    // else. The switch adds what the material does after the hit.
    Signal crack = hiss(d, NoiseColour::White, 0.002f, 0.03f);
    highpass(crack, 800.0f);
    mixInto(s, crack, 0.0f, 1.0f);
    switch (surface)
    {
    case Surface::Concrete:
    {
        Signal chip = hiss(d, NoiseColour::White, 0.015f, 0.1f);
        bandpass(chip, 3500.0f, 3.0f);
        mixInto(s, chip, 0.0f, 1.2f);
        mixInto(s, thump(200.0f, 90.0f, 0.01f, 0.025f, 0.15f), 0.0f, 0.45f);
        Signal debris = crackle(d, 35, 0.3f, 0.45f, 4000.0f, 1.0f);
        lowpass(debris, 6000.0f);
        mixInto(s, debris, 0.01f, 0.35f);
        break;
    }
    case Surface::Metal:
    {
        // The ring lies far above that of a footstep on metal and lasts longer, with time
        // constants up to 0.25 s. The whine falls beside it at a low level.
        const float f0 = d.range(1500.0f, 2100.0f);
        mixInto(s, modes({{f0, 0.25f, 0.5f}, {f0 * 1.47f, 0.18f, 0.35f}, {f0 * 2.09f, 0.12f, 0.25f}, {f0 * 2.56f, 0.09f, 0.15f}}, 0.7f),
                0.0f, 0.6f);
        Signal whine = sweep(Waveform::Sine, 3200.0f, 1700.0f, 0.35f);
        applyExpDecay(whine, 0.12f, 0.02f, 0.02f);
        mixInto(s, whine, 0.01f, 0.08f);
        break;
    }
    case Surface::Water:
    {
        Signal splash = hiss(d, NoiseColour::White, 0.08f, 0.4f, 0.002f);
        bandpass(splash, 1800.0f, 0.7f);
        mixInto(s, splash, 0.0f, 1.0f);
        mixInto(s, thump(300.0f, 150.0f, 0.01f, 0.03f, 0.15f), 0.0f, 0.4f);
        // Eight bubbles, spread over a quarter of a second. The count is fixed here, while a
        // footstep in water draws it.
        for (int b = 0; b < 8; ++b)
        {
            float f = d.range(800.0f, 2200.0f);
            Signal blip = sweep(Waveform::Sine, f, f * 1.7f, 0.05f);
            applyExpDecay(blip, d.range(0.008f, 0.02f), 0.001f, 0.001f);
            mixInto(s, blip, d.range(0.01f, 0.25f), d.range(0.1f, 0.25f));
        }
        break;
    }
    case Surface::Wood:
    {
        // The burst dies within a few milliseconds, but its buffer is 0.2 s long so that the two
        // band-passes have room to ring on in the copies.
        Signal tap = hiss(d, NoiseColour::White, 0.002f, 0.2f);
        Signal a = tap, b = tap;
        bandpass(a, 400.0f, 3.0f);
        bandpass(b, 950.0f, 4.0f);
        mixInto(s, a, 0.0f, 5.0f);
        mixInto(s, b, 0.0f, 3.5f);
        mixInto(s, crackle(d, 20, 0.12f, 0.3f, 2000.0f, 1.0f), 0.005f, 0.35f);
        break;
    }
    case Surface::Dirt:
    {
        mixInto(s, thump(150.0f, 70.0f, 0.015f, 0.04f, 0.2f), 0.0f, 0.7f);
        Signal puff = hiss(d, NoiseColour::Pink, 0.06f, 0.3f, 0.002f);
        lowpass(puff, 1500.0f);
        mixInto(s, puff, 0.0f, 0.9f);
        mixInto(s, crackle(d, 25, 0.2f, 0.35f, 2500.0f, 1.0f), 0.01f, 0.25f);
        break;
    }
    }
    reverbInPlace(s, {0.5f, 0.5f, 0.25f, 1.0f, 0.3f});
    trimTail(s);
    normalize(s, 0.85f);
    return toClip(name, s);
}

AudioClipRef fleshImpact(const std::string& name, Dice& d)
{
    Signal s(0.5f);
    Signal thud = hiss(d, NoiseColour::Pink, 0.035f, 0.3f, 0.001f);
    lowpass(thud, 500.0f);
    mixInto(s, thud, 0.0f, 1.2f);
    mixInto(s, thump(120.0f, 60.0f, 0.02f, 0.04f, 0.25f), 0.0f, 0.7f);
    Signal squelch = hiss(d, NoiseColour::White, 0.06f, 0.3f, 0.004f);
    bandpass(squelch, 900.0f, 2.0f);
    // Random levels changing 40 times a second break the noise into wet pieces. The wobble is 0.3
    // s long like the squelch, so each sample has a level.
    multiply(squelch, wobble(d, 0.3f, 40.0f, 0.9f));
    mixInto(s, squelch, 0.01f, 0.6f);
    reverbInPlace(s, {0.3f, 0.6f, 0.15f, 1.0f, 0.2f});
    trimTail(s);
    normalize(s, 0.85f);
    return toClip(name, s);
}

// ---- body and voice -----------------------------------------------------------

AudioClipRef heartbeat(const std::string& name, Dice& d)
{
    Signal s(60.0f / 70.0f); // one beat at 70 a minute, so it loops as a pulse
    // Builds one beat from a falling tone and dull noise. The second beat starts at 0.28 s and
    // lasts 0.35 s, so both are over by 0.63 s of the 0.86 s loop and the seam falls in silence.
    auto beat = [&](float at, float from, float to, float tau, float gain) {
        Signal b = thump(from, to, 0.03f, tau, 0.35f);
        Signal flesh = hiss(d, NoiseColour::Brown, tau * 0.7f, 0.25f, 0.004f);
        lowpass(flesh, 200.0f);
        mixInto(b, flesh, 0.0f, 0.5f);
        mixWrapped(s, b, at, gain);
    };
    beat(0.0f, 85.0f, 50.0f, 0.06f, 1.0f);  // lub
    beat(0.28f, 100.0f, 60.0f, 0.045f, 0.7f); // dub
    // A plain low pass would start from rest at the first frame and not match the state it ends
    // in. processLoop filters with the loop's seam in mind.
    s = processLoop(s, 0.2f, [](Signal& x) { lowpass(x, 400.0f); });
    softClip(s, 1.5f);
    normalize(s, 0.9f);
    return toClip(name, s);
}

// One breath in or out: noise through two moving mouth resonances.
Signal breathPart(Dice& d, float seconds, float f1, float f2, float rise, float loudness, float shape)
{
    // Both resonances move by the same share over the breath: with a rise of 0.08 the first goes
    // from 1100 to 1188 Hz. A negative rise lets them sink.
    Signal a = bandNoise(d, NoiseColour::Pink, seconds, 1.4f, [&](float t) { return f1 * (1.0f + rise * t / seconds); });
    Signal b = bandNoise(d, NoiseColour::Pink, seconds, 2.4f, [&](float t) { return f2 * (1.0f + rise * t / seconds); });
    mixInto(a, b, 0.0f, 0.6f);
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        float u = float(double(i) / double(a.size()));
        // Rises quickly, falls slowly when shape < 0.5; the reverse above.
        float env = u < shape ? u / shape : (1.0f - u) / (1.0f - shape);
        // A quarter sine to the power of 1.5: halfway up, 0.707 becomes 0.59. It flattens the peak
        // and makes the ends softer than a straight ramp. With a shape of 0.2 the peak comes after
        // a fifth of the breath.
        const float rise = sinCycle(0.25 * double(env));
        a[i] *= loudness * rise * std::sqrt(rise);
    }
    return a;
}

AudioClipRef breath(const std::string& name, Dice& d)
{
    Signal s(2.3f);
    // In and out do not overlap: the first ends at 0.95 s and the second runs from 1.1 to 2.15 s.
    // Breathing in is brighter and peaks late; breathing out is lower, sinks, and peaks early.
    mixInto(s, breathPart(d, 0.9f, 1100.0f, 2600.0f, 0.08f, 0.5f, 0.6f), 0.05f);
    mixInto(s, breathPart(d, 1.05f, 750.0f, 1700.0f, -0.1f, 0.65f, 0.2f), 1.1f);
    highpass(s, 150.0f);
    normalize(s, 0.6f);
    return toClip(name, s);
}

AudioClipRef breathHeavy(const std::string& name, Dice& d)
{
    Signal s(2.1f);
    float t = 0.02f;
    // Three breaths of 0.68 s each. The last one out starts at 1.68 s and ends at 2.04 s, just
    // inside the 2.1 s buffer, so a longer cycle or a fourth breath needs a longer one.
    for (int i = 0; i < 3; ++i)
    {
        mixInto(s, breathPart(d, 0.28f, 1400.0f, 3000.0f, 0.1f, 0.8f, 0.55f), t);
        Signal out = breathPart(d, 0.36f, 900.0f, 2000.0f, -0.1f, 1.0f, 0.25f);
        // A trace of voice in the gasp out.
        Signal voice = sweep(Waveform::Saw, 140.0f, 120.0f, 0.36f);
        bandpass(voice, 700.0f, 3.0f);
        applyAdsr(voice, {0.04f, 0.1f, 0.5f, 0.15f}, 0.2f);
        mixInto(out, voice, 0.0f, 0.12f);
        mixInto(s, out, t + 0.3f);
        t += 0.68f;
    }
    highpass(s, 150.0f);
    normalize(s, 0.75f);
    return toClip(name, s);
}

AudioClipRef jump(const std::string& name, Dice& d)
{
    // The band rises from 400 to 1500 Hz. The divisor is the length of the noise, so both must
    // change together.
    Signal s = bandNoise(d, NoiseColour::Pink, 0.35f, 0.9f, [](float t) { return 400.0f + 1100.0f * t / 0.35f; });
    // Half a sine over the buffer, so the rush begins and ends at zero without a click.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] *= std::sin(float(kTwoPi) * 0.5f * float(double(i) / double(s.size())));
    mixInto(s, breathPart(d, 0.2f, 900.0f, 2000.0f, 0.0f, 0.5f, 0.2f), 0.02f);
    normalize(s, 0.6f);
    return toClip(name, s);
}

AudioClipRef earRing(const std::string& name, Dice& d)
{
    Signal s(3.0f);
    // 3520 and 3527 Hz beat seven times a second, which makes the ringing waver; the octave above
    // is barely there.
    mixInto(s, tone(Waveform::Sine, 3520.0f, 3.0f), 0.0f, 0.5f);
    mixInto(s, tone(Waveform::Sine, 3527.0f, 3.0f), 0.0f, 0.4f);
    mixInto(s, tone(Waveform::Sine, 7040.0f, 3.0f), 0.0f, 0.05f);
    applyExpDecay(s, 1.2f, 0.05f, 0.15f);
    Signal air = hiss(d, NoiseColour::White, 1.0f, 3.0f, 0.05f);
    highpass(air, 6000.0f);
    mixInto(s, air, 0.0f, 0.05f);
    // With a time constant of 1.2 s the tone is still at about 8 % after 3 s, so it would end with
    // a click without this.
    fadeOut(s, 0.3f);
    normalize(s, 0.5f);
    return toClip(name, s);
}

// ---- stingers and jingles ---------------------------------------------------

AudioClipRef killSting(const std::string& name, Dice& d)
{
    Stereo s = silentStereo(3.2f);
    Signal boom = thump(140.0f, 38.0f, 0.08f, 0.7f, 2.5f);
    mixStereo(s, boom, 0.0f, 1.0f, 0.0f);
    Signal crash = hiss(d, NoiseColour::White, 0.18f, 1.5f, 0.001f);
    lowpass(crash, 5000.0f);
    mixStereo(s, crash, 0.0f, 0.5f, 0.0f);
    // A screeching string cluster, a semitone apart, sliding down.
    for (int k = 0; k < 6; ++k)
    {
        // The random part is in cents, hundredths of a semitone, so each voice is up to 8 cents
        // off. That keeps the cluster from sounding like one machine.
        const float base = noteHz(14.0f + float(k)) * std::pow(2.0f, d.range(-8.0f, 8.0f) / 1200.0f);
        const float vibHz = d.range(5.5f, 7.0f);
        Signal v(3.0f);
        Oscillator saw(Waveform::Saw);
        for (std::size_t i = 0; i < v.size(); ++i)
        {
            float t = float(double(i) / v.rate);
            // Three semitones down over 2.5 s, then held there: the factor goes from 1 to
            // 2^(-3/12), about 0.84.
            float glide = std::exp2(-3.0f * std::min(t, 2.5f) / 2.5f / 12.0f);
            float vib = 1.0f + 0.006f * sinCycle(fract(double(vibHz) * t));
            v[i] = saw.next(base * glide * vib);
        }
        bandpass(v, 2200.0f, 0.7f);
        highpass(v, 600.0f);
        lowpass(v, 6000.0f);
        applyAdsr(v, {0.03f, 0.0f, 1.0f, 2.4f}, 0.4f);
        // Each of the six voices gets 0.275, so that the cluster does not bury the boom. They go
        // to the left and right in turn.
        mixStereo(s, v, 0.0f, 0.55f / 6.0f * 3.0f, k % 2 ? 0.6f : -0.6f);
    }
    // Two low notes a semitone apart, which grind against each other like the cluster above.
    for (float hz : {55.0f, 58.27f})
    {
        Signal brass = wahNote(hz, 2.8f, 900.0f, 300.0f, 0.5f, 1.2f);
        mixStereo(s, brass, 0.0f, 0.45f, 0.0f);
    }
    Signal drop = sweep(Waveform::Sine, 80.0f, 30.0f, 2.0f);
    applyExpDecay(drop, 0.8f, 0.01f, 0.01f);
    mixStereo(s, drop, 0.0f, 0.5f, 0.0f);
    s = reverb(s, {0.85f, 0.5f, 0.45f, 1.0f, 1.5f});
    softClip(s.left, 1.3f);
    softClip(s.right, 1.3f);
    fadeOut(s.left, 0.4f);
    fadeOut(s.right, 0.4f);
    normalize(s, 0.92f);
    return toClip(name, s);
}

AudioClipRef escapeSting(const std::string& name, Dice& d)
{
    Stereo s = silentStereo(3.2f);
    // The centre goes up tenfold in one second, from 250 to 2500 Hz; a power and not a line, so
    // the rise sounds even.
    Signal whoosh = bandNoise(d, NoiseColour::Pink, 1.0f, 1.2f, [](float t) { return 250.0f * std::pow(10.0f, t); });
    for (std::size_t i = 0; i < whoosh.size(); ++i)
    {
        float t = float(double(i) / whoosh.rate);
        // Swells as a square up to 0.8 s and then drops with a time constant of 80 ms. The chord
        // enters at 0.75 s, right under that peak.
        whoosh[i] *= t < 0.8f ? (t / 0.8f) * (t / 0.8f) : std::exp(-(t - 0.8f) / 0.08f);
    }
    mixStereo(s, whoosh, 0.0f, 0.6f, -0.3f);
    const Adsr env{0.25f, 0.5f, 0.6f, 1.1f};
    float position = -0.5f;
    for (float semis : {-7.0f, 0.0f, 5.0f, 9.0f}) // D4 A4 D5 F#5: D major, open
    {
        mixStereo(s, padVoice(noteHz(semis), 2.4f, env, 1.0f), 0.75f, 0.3f, position);
        // Spreads the four notes from left to right: -0.5, -0.17, 0.16 and 0.49.
        position += 0.33f;
    }
    for (float hz : {1760.0f, 2637.0f})
    {
        Signal shimmer = tone(Waveform::Sine, hz, 1.8f);
        // The level trembles seven times a second between 0.2 and 1.
        for (std::size_t i = 0; i < shimmer.size(); ++i)
            shimmer[i] *= 0.6f + 0.4f * sinCycle(fract(7.0 * double(i) / shimmer.rate));
        applyExpDecay(shimmer, 0.8f, 0.4f, 0.4f);
        mixStereo(s, shimmer, 0.8f, 0.05f, hz > 2000.0f ? 0.5f : -0.5f);
    }
    lowpass(s.left, 6000.0f);
    lowpass(s.right, 6000.0f);
    s = reverb(s, {0.8f, 0.4f, 0.5f, 1.0f, 1.2f});
    fadeOut(s.left, 0.3f);
    fadeOut(s.right, 0.3f);
    normalize(s, 0.85f);
    return toClip(name, s);
}

AudioClipRef winJingle(const std::string& name, Dice& d)
{
    Stereo s = silentStereo(2.8f);
    const float arpeggio[] = {3.0f, 7.0f, 10.0f, 15.0f}; // C5 E5 G5 C6
    // The bells follow each other 0.11 s apart and walk from -0.45 on the left to 0.45 on the
    // right.
    for (int i = 0; i < 4; ++i)
        mixStereo(s, bell(noteHz(arpeggio[i]), 0.6f, 1.5f), 0.11f * float(i), 0.35f, -0.45f + 0.3f * float(i));
    const Adsr env{0.04f, 0.3f, 0.7f, 0.8f};
    // The chord enters at 0.33 s, together with the fourth and highest bell of the run.
    for (float semis : {-9.0f, -5.0f, -2.0f, 3.0f}) // C4 E4 G4 C5
        mixStereo(s, padVoice(noteHz(semis), 2.4f, env, 1.2f), 0.33f, 0.22f, d.range(-0.3f, 0.3f));
    const float sparkle[] = {19.0f, 22.0f, 27.0f}; // E6 G6 C7
    for (int i = 0; i < 3; ++i)
        mixStereo(s, bell(noteHz(sparkle[i]), 0.3f, 0.8f), 0.45f + 0.07f * float(i), 0.12f, 0.5f - 0.5f * float(i));
    s = reverb(s, {0.7f, 0.4f, 0.35f, 1.0f, 0.8f});
    fadeOut(s.left, 0.3f);
    fadeOut(s.right, 0.3f);
    normalize(s, 0.85f);
    return toClip(name, s);
}

AudioClipRef loseJingle(const std::string& name, Dice& d)
{
    Stereo s = silentStereo(3.6f);
    const float line[] = {-17.0f, -18.0f, -19.0f, -20.0f}; // E3 Eb3 D3 Db3: sinking
    // The notes are 0.38 s apart, so the fifth step falls on 1.52 s, where the chord and the thump
    // come in. A new spacing means moving those as well.
    for (int i = 0; i < 4; ++i)
    {
        Signal note = wahNote(noteHz(line[i]), 0.5f, 1800.0f, 300.0f, 0.12f, 0.2f);
        mixStereo(s, note, 0.38f * float(i), 0.5f, i % 2 ? 0.25f : -0.25f);
    }
    const Adsr env{0.02f, 0.6f, 0.6f, 1.2f};
    // The lowest two notes are a semitone apart and the low cutoff keeps the sound dark, so the
    // ending does not resolve.
    for (float semis : {-33.0f, -32.0f, -26.0f}) // C2 Db2 G2
        mixStereo(s, sawPad(noteHz(semis), 2.2f, env, 0.6f, 420.0f), 1.52f, 0.4f, d.range(-0.3f, 0.3f));
    mixStereo(s, thump(80.0f, 35.0f, 0.1f, 0.8f, 2.0f), 1.52f, 0.7f, 0.0f);
    s = reverb(s, {0.8f, 0.5f, 0.4f, 1.0f, 1.0f});
    fadeOut(s.left, 0.4f);
    fadeOut(s.right, 0.4f);
    normalize(s, 0.85f);
    return toClip(name, s);
}

// ---- pick-ups, doors, weapons, signals -------------------------------------------

AudioClipRef documentPickup(const std::string& name, Dice& d)
{
    Signal s(1.0f);
    Signal paper = hiss(d, NoiseColour::White, 0.06f, 0.2f, 0.005f);
    highpass(paper, 2500.0f);
    // 180 random levels a second, going down almost to silence, turn the even noise into rustling.
    multiply(paper, wobble(d, 0.2f, 180.0f, 0.95f));
    mixInto(s, paper, 0.0f, 0.5f);
    // The two bells are seven semitones and 90 ms apart, and both ring on, so they end as a fifth.
    mixInto(s, bell(noteHz(22.0f), 0.35f, 0.9f), 0.03f, 0.45f);  // E6
    mixInto(s, bell(noteHz(29.0f), 0.35f, 0.85f), 0.12f, 0.4f);  // B6
    reverbInPlace(s, {0.5f, 0.4f, 0.25f, 1.0f, 0.3f});
    fadeOut(s, 0.1f);
    trimTail(s);
    normalize(s, 0.7f);
    return toClip(name, s);
}

// Draws nothing at random, so it is the same for every seed; the unused parameter keeps the
// signature the table needs.
AudioClipRef coinPickup(const std::string& name, Dice&)
{
    Signal s(0.6f);
    auto note = [&](float hz, float at, float seconds, float tau) {
        Signal sq = tone(Waveform::Square, hz, seconds);
        lowpass(sq, 5000.0f);
        Signal si = tone(Waveform::Sine, hz, seconds);
        mixInto(si, sq, 0.0f, 0.35f);
        applyExpDecay(si, tau, 0.002f, 0.002f);
        fadeOut(si, 0.005f);
        mixInto(s, si, at, 0.6f);
    };
    // With a time constant of 1 s the first note hardly fades in its 75 ms, so the short fade in
    // the lambda has to end it. The second note starts exactly there and is the one that rings.
    note(987.77f, 0.0f, 0.075f, 1.0f); // B5
    note(1318.5f, 0.075f, 0.45f, 0.18f); // E6
    reverbInPlace(s, {0.4f, 0.4f, 0.15f, 1.0f, 0.2f});
    trimTail(s);
    normalize(s, 0.7f);
    return toClip(name, s);
}

AudioClipRef speedPickup(const std::string& name, Dice& d)
{
    Signal s(1.0f);
    Signal rise = sweep(Waveform::Saw, 300.0f, 1200.0f, 0.3f);
    lowpass(rise, 2500.0f);
    applyAdsr(rise, {0.02f, 0.1f, 0.8f, 0.08f}, 0.22f);
    mixInto(s, rise, 0.0f, 0.35f);
    const float notes[] = {12.0f, 16.0f, 19.0f, 24.0f}; // A5 C#6 E6 A6
    // The notes start 50 ms apart but last 0.4 s, so they pile up into a chord. The first comes at
    // 0.2 s, before the sweep has reached its top at 0.3 s.
    for (int i = 0; i < 4; ++i)
    {
        Signal n = tone(Waveform::Triangle, noteHz(notes[i]), 0.4f);
        applyExpDecay(n, 0.12f, 0.002f, 0.002f);
        mixInto(s, n, 0.2f + 0.05f * float(i), 0.35f);
    }
    Signal whoosh = bandNoise(d, NoiseColour::Pink, 0.4f, 1.0f, [](float t) { return 600.0f + 5000.0f * t; });
    applyAdsr(whoosh, {0.2f, 0.05f, 0.8f, 0.15f}, 0.25f);
    mixInto(s, whoosh, 0.0f, 0.4f);
    reverbInPlace(s, {0.5f, 0.4f, 0.25f, 1.0f, 0.3f});
    normalize(s, 0.75f);
    return toClip(name, s);
}

// A click and a small metallic ring, both scaled by gain. The two door sounds share it.
Signal latch(Dice& d, float gain)
{
    Signal s(0.08f);
    Signal click = hiss(d, NoiseColour::White, 0.002f, 0.03f);
    highpass(click, 2000.0f);
    mixInto(s, click, 0.0f, gain);
    mixInto(s, modes({{2400.0f, 0.02f, 0.5f}, {3700.0f, 0.015f, 0.3f}}, 0.08f), 0.0f, gain * 0.5f);
    return s;
}

AudioClipRef doorOpen(const std::string& name, Dice& d)
{
    Signal s(1.6f);
    mixInto(s, latch(d, 0.6f), 0.0f);
    mixInto(s, latch(d, 0.3f), 0.06f);
    // The creak begins at 40 to 60 pulses a second and is four to six times as fast in the middle
    // of the swing. It starts at 0.18 s, after both clicks of the latch.
    mixInto(s, creak(d, 1.15f, d.range(40.0f, 60.0f), 0.3f, d.range(3.0f, 5.0f)), 0.18f, 1.4f);
    reverbInPlace(s, {0.5f, 0.5f, 0.3f, 1.0f, 0.4f});
    fadeOut(s, 0.2f);
    trimTail(s);
    normalize(s, 0.85f);
    return toClip(name, s);
}

AudioClipRef doorClose(const std::string& name, Dice& d)
{
    Signal s(1.2f);
    Signal air = bandNoise(d, NoiseColour::Pink, 0.25f, 0.8f, [](float) { return 500.0f; });
    // The pushed air grows with the square of time, so most of it comes right before the slam.
    for (std::size_t i = 0; i < air.size(); ++i)
    {
        float u = float(double(i) / double(air.size()));
        air[i] *= u * u;
    }
    mixInto(s, air, 0.0f, 0.35f);
    // All later layers are placed relative to this moment, so the slam can be moved by changing
    // this value alone. The air before it has its own length and must be fitted by hand.
    const float slam = 0.22f;
    mixInto(s, thump(130.0f, 55.0f, 0.02f, 0.16f, 0.8f), slam, 1.0f);
    Signal body = hiss(d, NoiseColour::White, 0.05f, 0.3f, 0.001f);
    lowpass(body, 1200.0f);
    mixInto(s, body, slam, 0.6f);
    mixInto(s, modes({{110.0f, 0.12f, 0.5f}, {240.0f, 0.09f, 0.35f}, {520.0f, 0.05f, 0.2f}}, 0.5f), slam, 0.5f);
    mixInto(s, latch(d, 0.5f), slam + 0.03f);
    float rattle = 0.15f;
    // The door bounces in its frame: three knocks at shrinking distances, with weights 0.15, 0.09
    // and 0.054.
    for (float at : {0.11f, 0.17f, 0.22f})
    {
        mixInto(s, strike(Surface::Wood, d, rattle), slam + at, 0.5f);
        rattle *= 0.6f;
    }
    reverbInPlace(s, {0.6f, 0.5f, 0.35f, 1.0f, 0.8f});
    fadeOut(s, 0.2f);
    trimTail(s);
    normalize(s, 0.9f);
    return toClip(name, s);
}

AudioClipRef gunshot(const std::string& name, Dice& d)
{
    Signal s(0.6f);
    // The layers start together and differ in how long they last: the crack is over in
    // milliseconds, the blast in tenths of a second, and the thump gives the weight beneath.
    Signal crack = hiss(d, NoiseColour::White, 0.003f, 0.05f, 0.0002f);
    mixInto(s, crack, 0.0f, 1.0f);
    Signal blast = hiss(d, NoiseColour::White, 0.045f, 0.4f, 0.0005f);
    lowpass(blast, 3000.0f);
    mixInto(s, blast, 0.0f, 0.8f);
    mixInto(s, thump(200.0f, 55.0f, 0.01f, 0.12f, 0.5f), 0.0f, 0.9f);
    Signal mechanism = hiss(d, NoiseColour::White, 0.001f, 0.01f);
    highpass(mechanism, 4000.0f);
    mixInto(s, mechanism, 0.0f, 0.2f);
    // The hard drive comes before the reverb so that it squashes the shot itself and leaves the
    // room's tail undistorted.
    softClip(s, 2.5f);
    reverbInPlace(s, {0.75f, 0.45f, 0.35f, 1.0f, 1.0f});
    fadeOut(s, 0.3f);
    trimTail(s);
    normalize(s, 0.95f);
    return toClip(name, s);
}

AudioClipRef explosion(const std::string& name, Dice& d)
{
    Signal s(2.2f);
    mixInto(s, thump(90.0f, 30.0f, 0.15f, 0.9f, 2.2f), 0.0f, 1.0f);
    Signal roar = hiss(d, NoiseColour::Brown, 0.5f, 2.2f, 0.005f);
    lowpass(roar, 800.0f);
    mixInto(s, roar, 0.0f, 0.9f);
    Signal crack = hiss(d, NoiseColour::White, 0.02f, 0.2f, 0.0005f);
    mixInto(s, crack, 0.0f, 0.6f);
    // Debris: 90 clicks over 1.5 s, most of them early, heard above the roar once the first blow
    // has passed.
    mixInto(s, crackle(d, 90, 1.5f, 2.0f, 3000.0f, 0.8f), 0.05f, 0.25f);
    softClip(s, 3.0f);
    reverbInPlace(s, {0.9f, 0.5f, 0.4f, 1.0f, 1.5f});
    fadeOut(s, 0.5f);
    trimTail(s);
    normalize(s, 0.95f);
    return toClip(name, s);
}

AudioClipRef beep(const std::string& name, float hz, float seconds, float tau)
{
    Signal s = tone(Waveform::Sine, hz, seconds);
    mixInto(s, tone(Waveform::Sine, hz * 2.0f, seconds), 0.0f, 0.15f);
    // tau also serves as a switch here. The countdown beep with 10 stays plain, while the go beep
    // with 0.25 gets the fifth above and sounds fuller.
    mixInto(s, tone(Waveform::Sine, hz * 1.5f, seconds), 0.0f, tau < 1.0f ? 0.2f : 0.0f);
    // At a tau of 10 a beep of 0.16 s loses under 2 %, so it is practically steady and the fade
    // below ends it.
    applyExpDecay(s, tau, 0.003f, 0.003f);
    fadeOut(s, 0.04f);
    normalize(s, 0.6f);
    return toClip(name, s);
}

AudioClipRef alert(const std::string& name, Dice&)
{
    Signal s(0.8f);
    // Four beeps alternate between 660 and 880 Hz. Each lasts 0.17 s in a 0.19 s slot, which
    // leaves a gap of 20 ms, and the last ends at 0.74 s.
    for (int i = 0; i < 4; ++i)
    {
        Signal b = tone(Waveform::Square, i % 2 ? 880.0f : 660.0f, 0.17f);
        lowpass(b, 3000.0f);
        applyAdsr(b, {0.01f, 0.02f, 0.8f, 0.03f}, 0.14f);
        mixInto(s, b, 0.19f * float(i), 0.5f);
    }
    normalize(s, 0.6f);
    return toClip(name, s);
}

// ---- loops ---------------------------------------------------------------------

// A noise bed of `period` seconds that loops, one independent take per channel.
Stereo noiseBed(Dice& d, NoiseColour colour, float period, const std::function<void(Signal&)>& shape, int rate)
{
    Stereo bed;
    for (Signal* ch : {&bed.left, &bed.right})
    {
        // One second more than the loop needs; the crossfade below uses it to blend the end into
        // the start. Each channel draws its own seed, which makes the bed wide.
        Signal n = noise(colour, period + 1.0f, d.seed(), rate);
        // Shaping comes before the crossfade: a filter run afterwards would start from rest and
        // open the seam again. The function is called once per channel with the longer signal.
        shape(n);
        crossfadeLoop(n, period, 1.0f);
        *ch = std::move(n);
    }
    return bed;
}

AudioClipRef chaseLoop(const std::string& name, Dice& d)
{
    const int R = kLoopRate;
    const float beat = 60.0f / 128.0f; // 22500 frames: the loop is whole frames
    // Four bars, 7.5 s or 240000 frames.
    const float period = 16.0f * beat;
    Stereo s = silentStereo(period, R);
    for (int b = 0; b < 16; ++b)
    {
        const float at = float(b) * beat;
        Signal kick = thump(150.0f, 48.0f, 0.025f, 0.14f, 0.45f, R);
        Signal click = hiss(d, NoiseColour::White, 0.002f, 0.02f, 0.0005f, R);
        highpass(click, 2000.0f);
        mixInto(kick, click, 0.0f, 0.15f);
        // The first kick of each bar is a little louder, which marks where the bar begins.
        mixStereoWrapped(s, kick, at, b % 4 == 0 ? 0.95f : 0.8f, 0.0f);
        // Odd beats count from zero, so this is the second and fourth beat of the bar.
        if (b % 2 == 1)
        {
            Signal hit = hiss(d, NoiseColour::White, 0.07f, 0.3f, 0.0005f, R);
            bandpass(hit, 1800.0f, 0.8f);
            mixInto(hit, thump(260.0f, 180.0f, 0.01f, 0.05f, 0.2f, R), 0.0f, 0.5f);
            mixInto(hit, modes({{620.0f, 0.12f, 0.5f}, {1530.0f, 0.08f, 0.3f}}, 0.3f, R), 0.0f, 0.25f);
            mixStereoWrapped(s, hit, at, 0.5f, 0.15f);
        }
    }
    // Bass on the eighths: three bars on D, the fourth pulls away and back.
    const float lastBar[] = {-31.0f, -31.0f, -31.0f, -31.0f, -30.0f, -30.0f, -32.0f, -32.0f};
    for (int e = 0; e < 32; ++e)
    {
        const float semis = e < 24 ? -31.0f : lastBar[e - 24];
        // The note is 0.24 s long and an eighth about 0.234 s, so each runs slightly into the
        // next; the fade keeps its end from clicking.
        Signal note = wahNote(noteHz(semis), 0.24f, 1600.0f, 180.0f, 0.05f, 0.09f, R);
        fadeOut(note, 0.02f);
        mixStereoWrapped(s, note, float(e) * beat * 0.5f, e % 8 == 0 ? 0.6f : 0.45f, 0.0f);
    }
    // A tremolo of high strings a semitone apart.
    const float tremHz = 128.0f / 60.0f * 4.0f; // sixteenths
    for (int k = 0; k < 2; ++k)
    {
        // Rounded so that the note makes a whole number of cycles in the loop and its end meets
        // its start.
        const float hz = loopHz(noteHz(k ? 6.0f : 5.0f), period); // D5 / Eb5
        Signal strings(period, R);
        Oscillator saw(Waveform::Saw, d.range(0.0f, 1.0f));
        for (std::size_t i = 0; i < strings.size(); ++i)
        {
            double t = double(i) / strings.rate;
            // The vibrato makes 42 full turns in 7.5 s and the tremolo 64, so both are back at the
            // start when the loop repeats. A different tempo or length needs values that keep
            // these counts whole.
            float vib = 1.0f + 0.004f * sinCycle(fract(5.6 * t));
            float trem = 0.5f + 0.5f * sinCycle(fract(double(tremHz) * t));
            // Squaring the tremolo narrows its peaks, so the strings come as separate strokes:
            // halfway down they are at a quarter and not at a half.
            strings[i] = saw.next(hz * vib, R) * trem * trem;
        }
        strings = processLoop(strings, 0.1f, [](Signal& x) {
            bandpass(x, 2000.0f, 0.6f);
            highpass(x, 500.0f);
        });
        mixStereoWrapped(s, strings, 0.0f, 0.12f, k ? 0.4f : -0.4f);
    }
    // A riser through the last bar into the top of the loop.
    Signal riser = bandNoise(d, NoiseColour::Pink, 4.0f * beat, 1.5f,
                             [&](float t) { return 500.0f * std::pow(8.0f, t / (4.0f * beat)); }, R);
    fadeIn(riser, 4.0f * beat);
    // It starts at beat 12 and lasts four beats, so it is loudest exactly at the seam and leads
    // into the first kick.
    mixStereoWrapped(s, riser, 12.0f * beat, 0.25f, 0.0f);
    s = reverbLoop(s, {0.6f, 0.5f, 0.22f, 1.0f, 0.0f}, 1.5f);
    normalize(s, 0.85f);
    return toClip(name, s);
}

AudioClipRef sewerAmbience(const std::string& name, Dice& d)
{
    const int R = kLoopRate;
    const float period = 10.0f;
    Stereo s = noiseBed(d, NoiseColour::Brown, period, [](Signal& n) { lowpass(n, 250.0f); }, R);
    scale(s.left, 0.5f);
    scale(s.right, 0.5f);
    // The wobble takes its length from n, which is a second longer than the loop at this point. It
    // draws from the same stream as the noise, so each channel gets its own movement.
    Stereo water = noiseBed(d, NoiseColour::White, period, [&](Signal& n) {
        bandpass(n, 2200.0f, 1.5f);
        multiply(n, wobble(d, n.seconds(), 3.0f, 0.7f, R));
    }, R);
    mixInto(s.left, water.left, 0.0f, 0.12f);
    mixInto(s.right, water.right, 0.0f, 0.12f);
    // Seven drips at random times and places. Each rises to 1.7 times its pitch, and one that
    // falls near the end wraps round into the start.
    for (int i = 0; i < 7; ++i)
    {
        const float f = d.range(900.0f, 1800.0f);
        Signal drip = sweep(Waveform::Sine, f, f * 1.7f, 0.15f, SweepCurve::Exponential, R);
        applyExpDecay(drip, d.range(0.02f, 0.05f), 0.001f, 0.001f);
        mixStereoWrapped(s, drip, d.range(0.0f, period), d.range(0.15f, 0.3f), d.range(-0.8f, 0.8f));
    }
    // The echo of the loop's end must be heard over its beginning, or the room would fall silent
    // at each repeat.
    s = reverbLoop(s, {0.9f, 0.3f, 0.6f, 1.0f, 0.0f}, 3.0f);
    normalize(s, 0.7f);
    return toClip(name, s);
}

AudioClipRef basementAmbience(const std::string& name, Dice& d)
{
    const int R = kLoopRate;
    const float period = 10.0f;
    Stereo s = silentStereo(period, R);
    // Mains hum: 50 Hz and its harmonics, breathing slowly.
    Signal hum(period, R);
    // All four are whole multiples of 50 Hz and so fit the ten seconds exactly, without rounding.
    for (auto [hz, amp] : {std::pair{50.0f, 1.0f}, {100.0f, 0.5f}, {150.0f, 0.35f}, {250.0f, 0.15f}})
        mixInto(hum, tone(Waveform::Sine, hz, period, R), 0.0f, amp);
    // 0.2 Hz gives two full swells in ten seconds, so this also closes at the seam. The level
    // moves between 0.7 and 1.
    for (std::size_t i = 0; i < hum.size(); ++i)
        hum[i] *= 0.85f + 0.15f * sinCycle(fract(0.2 * double(i) / hum.rate));
    mixStereo(s, hum, 0.0f, 0.06f, 0.0f);
    // 55 and 55.3 Hz beat once in about 3.3 s, three times per loop. The three drones sit in the
    // centre, on the left and on the right.
    for (float hz : {55.0f, 55.3f, 82.4f})
    {
        Signal t = tone(Waveform::Sine, loopHz(hz, period), period, R);
        mixStereo(s, t, 0.0f, 0.12f, hz > 80.0f ? 0.3f : (hz > 55.1f ? -0.3f : 0.0f));
    }
    Stereo air;
    for (Signal* ch : {&air.left, &air.right})
    {
        // Each channel starts at a random point of the same slow movement. That movement takes
        // exactly one loop, so the extra second has the same band as the first one and the
        // crossfade blends like with like.
        const float phase = d.range(0.0f, 1.0f);
        Signal n = bandNoise(d, NoiseColour::Pink, period + 1.0f, 1.2f, [&](float t) {
            return 550.0f + 250.0f * std::sin(float(kTwoPi) * (t / period + phase));
        }, R);
        crossfadeLoop(n, period, 1.0f);
        *ch = std::move(n);
    }
    mixInto(s.left, air.left, 0.0f, 0.35f);
    mixInto(s.right, air.right, 0.0f, 0.35f);
    for (int i = 0; i < 2; ++i)
    {
        Signal knock = thump(120.0f, 70.0f, 0.02f, 0.08f, 0.3f, R);
        Signal k2 = hiss(d, NoiseColour::Pink, 0.03f, 0.2f, 0.0005f, R);
        lowpass(k2, 900.0f);
        mixInto(knock, k2, 0.0f, 0.5f);
        // A copy is needed because knock is the target as well: mixed into itself it could read
        // samples it had just changed.
        Signal again = knock;
        mixInto(knock, again, d.range(0.12f, 0.2f), 0.6f); // knock-knock
        mixStereoWrapped(s, knock, d.range(0.0f, period), 0.3f, d.range(-0.7f, 0.7f));
    }
    s = reverbLoop(s, {0.8f, 0.5f, 0.4f, 1.0f, 0.0f}, 3.0f);
    normalize(s, 0.7f);
    return toClip(name, s);
}

AudioClipRef droneAmbience(const std::string& name, Dice& d)
{
    const int R = kLoopRate;
    const float period = 12.0f;
    Stereo s = silentStereo(period, R);
    int k = 0;
    for (float semis : {-31.0f, -24.0f, -19.0f, -16.0f}) // D2 A2 D3 F3: D minor
    {
        // The offset is in hertz and is rounded with the note. For D2 at 73.42 Hz this gives 73.33
        // and 73.50 Hz, 880 and 882 cycles in 12 s, so the pair beats twice per loop and still
        // closes.
        for (float detune : {-0.08f, 0.08f})
        {
            Signal v(period, R);
            Oscillator saw(Waveform::Saw, d.range(0.0f, 1.0f));
            const float hz = loopHz(noteHz(semis) + detune, period);
            for (float& x : v.samples)
                x = saw.next(hz, R);
            // The counter runs on over all eight saws, so the two of a pair always go to opposite
            // sides.
            mixStereo(s, v, 0.0f, 0.12f, (k++ % 2) ? 0.35f : -0.35f);
        }
    }
    for (Signal* ch : {&s.left, &s.right})
        *ch = processLoop(*ch, 0.5f, [&](Signal& x) {
            Biquad f(Biquad::Kind::Lowpass, 400.0f, 1.0f, R);
            for (std::size_t i = 0; i < x.size(); ++i)
            {
                // Renewed every 64 frames, 2 ms at this rate. The cutoff swings between 280 and
                // 720 Hz once per loop, so it is back where it began at the seam.
                if (i % 64 == 0)
                {
                    float t = float(double(i) / x.rate);
                    f.set(500.0f + 220.0f * std::sin(float(kTwoPi) * t / period), 1.0f);
                }
                x[i] = f.process(x[i]);
            }
        });
    Stereo wind = noiseBed(d, NoiseColour::Pink, period, [](Signal& n) { bandpass(n, 600.0f, 0.7f); }, R);
    mixInto(s.left, wind.left, 0.0f, 0.2f);
    mixInto(s.right, wind.right, 0.0f, 0.2f);
    s = reverbLoop(s, {0.85f, 0.4f, 0.4f, 1.0f, 0.0f}, 3.0f);
    normalize(s, 0.7f);
    return toClip(name, s);
}

// A slow chord loop with a music-box line: the level's world music.
AudioClipRef worldMusic(const std::string& name, Dice& d)
{
    const int R = kLoopRate;
    const float period = 16.0f;
    Stereo s = silentStereo(period, R);
    // notes only refers to its values and does not own them. A chord must stay in the function
    // where its notes are written out.
    struct Chord
    {
        float at, length;
        std::initializer_list<float> notes;
    };
    const Adsr env{1.5f, 1.0f, 0.8f, 2.0f};
    const Chord chords[] = {
        {0.0f, 8.0f, {-31.0f, -28.0f, -24.0f, -19.0f}}, // Dm
        {8.0f, 4.0f, {-35.0f, -31.0f, -28.0f, -23.0f}}, // Bb
        {12.0f, 4.0f, {-36.0f, -32.0f, -29.0f, -24.0f}}, // A
    };
    // Each pad lasts two seconds longer than its chord and fades under the next one. The last ends
    // at 18 s, so its final two seconds wrap into the first chord.
    for (const Chord& c : chords)
        for (float n : c.notes)
            mixStereoWrapped(s, sawPad(noteHz(n), c.length + 2.0f, env, c.length - 0.2f, 900.0f, R), c.at, 0.13f,
                             d.range(-0.5f, 0.5f));
    struct Note
    {
        float at, semis;
    };
    const Note melody[] = {{1.0f, 5.0f}, {3.0f, 8.0f}, {4.5f, 12.0f}, {6.0f, 10.0f}, {9.0f, 8.0f}, {10.5f, 5.0f},
                           {13.0f, 7.0f}, {14.5f, 4.0f}};
    // The bells ring for 3 s; the one at 14.5 s carries on 1.5 s into the next round.
    for (const Note& n : melody)
        mixStereoWrapped(s, bell(noteHz(n.semis), 1.2f, 3.0f, R), n.at, 0.18f, d.range(-0.6f, 0.6f));
    // One soft thump every two seconds, eight in all, which fills the 16 s exactly.
    for (int b = 0; b < 8; ++b)
        mixStereoWrapped(s, thump(70.0f, 40.0f, 0.04f, 0.25f, 0.8f, R), 2.0f * float(b), 0.25f, 0.0f);
    s = reverbLoop(s, {0.85f, 0.45f, 0.45f, 1.0f, 0.0f}, 3.0f);
    normalize(s, 0.75f);
    return toClip(name, s);
}

// Arpeggiated plucks over open chords: the tour music before play starts.
AudioClipRef introMusic(const std::string& name, Dice& d)
{
    const int R = kLoopRate;
    const float beat = 60.0f / 90.0f;
    const float period = 24.0f * beat; // 16 s
    Stereo s = silentStereo(period, R);
    const float chords[4][4] = {
        {-12.0f, -5.0f, 0.0f, 3.0f},  // Am
        {-16.0f, -9.0f, -4.0f, 0.0f}, // F
        {-21.0f, -14.0f, -9.0f, -5.0f}, // C
        {-17.0f, -10.0f, -5.0f, -1.0f}, // E
    };
    const Adsr env{0.8f, 1.0f, 0.7f, 1.5f};
    // Four chords of six beats, 4 s each. The pads play them an octave lower and the plucks an
    // octave higher, which leaves room between the two.
    for (int c = 0; c < 4; ++c)
    {
        const float at = float(c) * 6.0f * beat;
        for (float n : chords[c])
            mixStereoWrapped(s, padVoice(noteHz(n - 12.0f), 6.0f * beat + 1.5f, env, 6.0f * beat - 0.1f, R), at, 0.1f,
                             d.range(-0.4f, 0.4f));
        // Positions within the chord and not notes, so one pattern fits all four chords. Twelve
        // eighths are the six beats of a chord.
        const int order[] = {0, 1, 2, 3, 2, 1, 0, 2, 3, 1, 2, 3};
        for (int e = 0; e < 12; ++e)
        {
            Signal pluck = tone(Waveform::Triangle, noteHz(chords[c][order[e]] + 12.0f), 0.5f, R);
            lowpass(pluck, 2500.0f);
            applyExpDecay(pluck, 0.25f, 0.002f, 0.002f);
            mixStereoWrapped(s, pluck, at + float(e) * beat * 0.5f, 0.16f, e % 2 ? 0.35f : -0.35f);
        }
    }
    s = reverbLoop(s, {0.8f, 0.45f, 0.4f, 1.0f, 0.0f}, 2.5f);
    normalize(s, 0.75f);
    return toClip(name, s);
}

// Driving music while a speed-up runs.
AudioClipRef speedupMusic(const std::string& name, Dice& d)
{
    const int R = kLoopRate;
    const float beat = 60.0f / 144.0f; // 20000 frames
    const float period = 16.0f * beat;
    Stereo s = silentStereo(period, R);
    for (int b = 0; b < 16; ++b)
    {
        const float at = float(b) * beat;
        mixStereoWrapped(s, thump(160.0f, 50.0f, 0.02f, 0.12f, 0.4f, R), at, 0.85f, 0.0f);
        for (int h = 0; h < 2; ++h)
        {
            // The hat on the beat rings longer but is quieter; the one between the beats is
            // shorter and louder, which drives the rhythm.
            Signal hat = hiss(d, NoiseColour::White, h ? 0.015f : 0.03f, 0.1f, 0.0005f, R);
            highpass(hat, 7000.0f);
            mixStereoWrapped(s, hat, at + float(h) * beat * 0.5f, h ? 0.25f : 0.15f, 0.3f);
        }
        if (b % 2 == 1)
        {
            Signal snare = hiss(d, NoiseColour::White, 0.08f, 0.3f, 0.0005f, R);
            bandpass(snare, 2500.0f, 0.7f);
            mixInto(snare, thump(220.0f, 180.0f, 0.01f, 0.05f, 0.2f, R), 0.0f, 0.5f);
            mixStereoWrapped(s, snare, at, 0.45f, -0.1f);
        }
    }
    const float riff[8] = {-36.0f, -36.0f, -24.0f, -36.0f, -33.0f, -36.0f, -29.0f, -31.0f}; // A1 ... around A minor
    // The riff is one bar of eighths and is played four times.
    for (int e = 0; e < 32; ++e)
        mixStereoWrapped(s, wahNote(noteHz(riff[e % 8]), 0.2f, 2000.0f, 250.0f, 0.04f, 0.1f, R), float(e) * beat * 0.5f,
                         0.5f, 0.0f);
    const float arp[4] = {0.0f, 3.0f, 7.0f, 12.0f}; // A4 C5 E5 A5
    for (int x = 0; x < 64; ++x)
    {
        // x / 16 is the bar, so the arpeggio drops by two semitones in the fourth and returns when
        // the loop starts over.
        float semis = arp[x % 4] + ((x / 16) % 4 == 3 ? -2.0f : 0.0f);
        Signal n = tone(Waveform::Square, noteHz(semis), 0.12f, R);
        lowpass(n, 3000.0f);
        applyExpDecay(n, 0.05f, 0.002f, 0.002f);
        mixStereoWrapped(s, n, float(x) * beat * 0.25f, 0.12f, x % 2 ? 0.5f : -0.5f);
    }
    s = reverbLoop(s, {0.5f, 0.5f, 0.18f, 1.0f, 0.0f}, 1.0f);
    normalize(s, 0.8f);
    return toClip(name, s);
}

// ---- the table --------------------------------------------------------------------

using Maker = std::function<AudioClipRef(const std::string& name, Dice& dice)>;
// The name is more than a label: it also seeds the random stream, so renaming a sound changes how
// it comes out.
struct Recipe
{
    std::string name;
    Maker make;
};

const std::vector<Recipe>& recipes()
{
    // Built at the first call and constant from then on, so the worker threads can read it without
    // a lock.
    static const std::vector<Recipe> table = [] {
        std::vector<Recipe> t;
        const Surface surfaces[] = {Surface::Concrete, Surface::Metal, Surface::Water, Surface::Wood, Surface::Dirt};
        for (Surface surface : surfaces)
        {
            const std::string s = surfaceName(surface);
            // Gives names such as footstep_wood_1. The lambdas capture surface and v by value
            // because they run long after this loop has ended.
            for (int v = 1; v <= SoundCatalogue::kFootstepVariants; ++v)
                t.push_back({"footstep_" + s + "_" + std::to_string(v),
                             [surface, v](const std::string& n, Dice& d) { return footstep(n, d, surface, v); }});
            t.push_back({"land_" + s, [surface](const std::string& n, Dice& d) { return land(n, d, surface); }});
            t.push_back({"impact_" + s, [surface](const std::string& n, Dice& d) { return impact(n, d, surface); }});
        }
        t.push_back({"impact_flesh", fleshImpact});
        t.push_back({"heartbeat", heartbeat});
        t.push_back({"pickup_document", documentPickup});
        t.push_back({"pickup_coin", coinPickup});
        t.push_back({"pickup_speed", speedPickup});
        t.push_back({"door_open", doorOpen});
        t.push_back({"door_close", doorClose});
        t.push_back({"gunshot", gunshot});
        t.push_back({"explosion", explosion});
        t.push_back({"beep_countdown", [](const std::string& n, Dice&) { return beep(n, 880.0f, 0.16f, 10.0f); }});
        t.push_back({"beep_go", [](const std::string& n, Dice&) { return beep(n, 1320.0f, 0.6f, 0.25f); }});
        t.push_back({"breath", breath});
        t.push_back({"breath_heavy", breathHeavy});
        t.push_back({"jump", jump});
        t.push_back({"ear_ring", earRing});
        t.push_back({"alert", alert});
        // The long ones last: generate() hands them out first.
        t.push_back({"sting_kill", killSting});
        t.push_back({"sting_escape", escapeSting});
        t.push_back({"chase_loop", chaseLoop});
        t.push_back({"ambience_sewer", sewerAmbience});
        t.push_back({"ambience_basement", basementAmbience});
        t.push_back({"ambience_drone", droneAmbience});
        t.push_back({"music_world", worldMusic});
        t.push_back({"music_intro", introMusic});
        t.push_back({"music_speedup", speedupMusic});
        t.push_back({"jingle_win", winJingle});
        t.push_back({"jingle_lose", loseJingle});
        return t;
    }();
    return table;
}

// A fresh stream for each call, so a sound made alone is drawn from the same values as in the
// whole catalogue.
AudioClipRef makeFrom(const Recipe& r, uint64_t seed)
{
    Dice dice(streamSeed(seed, r.name));
    return r.make(r.name, dice);
}
} // namespace

// These words are part of the sounds' names and so of their seeds; changing one alters both. A
// value outside the enum counts as concrete.
const char* surfaceName(Surface surface)
{
    switch (surface)
    {
    case Surface::Concrete: return "concrete";
    case Surface::Metal: return "metal";
    case Surface::Water: return "water";
    case Surface::Wood: return "wood";
    case Surface::Dirt: return "dirt";
    }
    return "concrete";
}

SoundCatalogue SoundCatalogue::generate(uint64_t seed, int threads)
{
    const std::vector<Recipe>& table = recipes();
    SoundCatalogue catalogue;
    // Full size before any thread starts: each worker writes only to its own place, and the vector
    // must not move while they do.
    catalogue.clips_.resize(table.size());
    // Zero or negative gives one worker, and more workers than sounds would find nothing to do.
    const int workers = std::clamp(threads, 1, int(table.size()));
    // Each sound has its own random stream, so who makes it does not matter.
    // The long loops sit at the end of the table: take them first.
    std::atomic<int> next{int(table.size())};
    auto work = [&] {
        // The counter starts at the table's size and is lowered before use. With three sounds the
        // workers get 2, 1 and 0, each once, and stop when they see a negative number.
        for (int i; (i = --next) >= 0;)
            catalogue.clips_[std::size_t(i)] = makeFrom(table[std::size_t(i)], seed);
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too; with one worker no thread is created.
    for (int w = 1; w < workers; ++w)
        pool.emplace_back(work);
    work();
    // The workers hold references to the catalogue and the counter, so all must have ended before
    // either goes away.
    for (std::thread& t : pool)
        t.join();
    return catalogue;
}

// Makes a single sound without a catalogue. An unknown name is logged as an error and gives null.
AudioClipRef SoundCatalogue::make(std::string_view name, uint64_t seed)
{
    for (const Recipe& r : recipes())
        if (r.name == name)
            return makeFrom(r, seed);
    Log::error("No synthesised sound is called \"" + std::string(name) + "\"");
    return nullptr;
}

std::vector<std::string> SoundCatalogue::names()
{
    std::vector<std::string> out;
    for (const Recipe& r : recipes())
        out.push_back(r.name);
    return out;
}

// Searches in table order and skips empty places. An unknown name logs a warning and gives null,
// so callers have to check.
AudioClipRef SoundCatalogue::get(std::string_view name) const
{
    for (const AudioClipRef& c : clips_)
        if (c && c->name() == name)
            return c;
    Log::warning("The sound catalogue has no sound \"" + std::string(name) + "\"");
    return nullptr;
}

std::vector<AudioClipRef> SoundCatalogue::footsteps(Surface surface) const
{
    std::vector<AudioClipRef> out;
    // The underscore at the end closes the surface's name, so only its numbered variants match.
    // They come in table order, from variant 1 up.
    const std::string prefix = std::string("footstep_") + surfaceName(surface) + "_";
    for (const AudioClipRef& c : clips_)
        if (c && c->name().rfind(prefix, 0) == 0)
            out.push_back(c);
    return out;
}

} // namespace hf

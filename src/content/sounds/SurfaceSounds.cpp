/*
 * Builds footsteps and landings by layering filtered noise, decaying partials and falling sines
 * into one contact, then mixing two contacts a few hundredths of a second apart. Both recipes then
 * add reverb, trim the tail and set the peak before making the clip. The random values come from a
 * single stream, so adding or removing a draw changes what the later ones receive.
 */
#include "content/sounds/SoundRecipes.h"

#include <cmath>

namespace hf
{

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
    // Reached only by a value outside the enum. With no default case above, a compiler can warn
    // when a new surface is left out.
    return "concrete";
}

namespace sounds
{
using namespace synth;

namespace
{
// One contact of a foot (or a body) with the surface; weight scales force.
Signal strike(Surface surface, Dice& d, float weight)
{
    // Scales the layers' gains and, for water and dirt, the number of crackle grains too: a weight
    // of 1.5 gives int(25 * 1.5) = 37 droplets.
    const float w = weight;
    Signal s(0.5f);
    switch (surface)
    {
    case Surface::Concrete:
    {
        Signal click = hiss(d, NoiseColour::White, 0.006f, 0.06f);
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
        const float f0 = d.range(380.0f, 470.0f);
        // The partials are not whole multiples of f0, which makes the ring sound like metal and
        // not like a note. At f0 = 400 they lie at 400, 964, 1572, 2148 and 2840 Hz, the higher
        // ones dying sooner.
        Signal ring = modes({{f0, 0.09f, 0.5f},
                             {f0 * 2.41f, 0.07f, 0.35f},
                             {f0 * 3.93f, 0.05f, 0.25f},
                             {f0 * 5.37f, 0.04f, 0.18f},
                             {f0 * 7.1f, 0.03f, 0.1f}},
                            0.45f);
        Signal rattle = modes({{f0 * 1.13f, 0.05f, 0.4f}, {f0 * 2.9f, 0.04f, 0.25f}, {f0 * 4.6f, 0.03f, 0.15f}}, 0.3f);
        mixInto(s, click, 0.0f, 0.6f * w);
        mixInto(s, thump(130.0f, 60.0f, 0.015f, 0.03f, 0.15f), 0.0f, 0.5f * w);
        mixInto(s, ring, 0.0f, 0.5f * w);
        // The loose part answers 18 to 32 ms after the foot, so it is heard as a separate rattle.
        mixInto(s, rattle, d.range(0.018f, 0.032f), 0.25f * w);
        break;
    }
    case Surface::Water:
    {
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
            // Each bubble's pitch rises by 1.6 over its 50 ms, for example from 1000 to 1600 Hz.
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
        // The filters work in place, so each band needs its own copy; the unfiltered tap is mixed
        // in again below.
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
        Signal crunch = hiss(d, NoiseColour::Pink, 0.045f, 0.25f, 0.006f);
        lowpass(crunch, 3000.0f);
        highpass(crunch, 150.0f);
        mixInto(s, crunch, 0.0f, 0.8f * w);
        mixInto(s, crackle(d, int(40 * w), 0.09f, 0.2f, 2800.0f, 1.2f), 0.0f, 0.5f * w);
        mixInto(s, thump(90.0f, 55.0f, 0.02f, 0.03f, 0.15f), 0.0f, 0.5f * w);
        break;
    }
    }
    // A value outside the enum matches no case and returns the buffer with nothing mixed in.
    return s;
}

// A creaking board: stick-slip pulses through the board's resonances.
// [in] rate pulses a second at the ends, rising by `rise` times in the middle.
Signal creak(Dice& d, float seconds, float rate, float sweep, float rise = 0.0f)
{
    Signal pulses(seconds);
    // Counts fractions of a pulse: at 240 pulses a second and 48000 samples a second it grows by
    // 0.005 a sample, giving a pulse about every 200 samples.
    double phase = 0.0;
    const float wobbleHz = d.range(0.7f, 1.3f);
    for (std::size_t i = 0; i < pulses.size(); ++i)
    {
        float u = float(double(i) / double(pulses.size()));
        // Half a sine cycle over the whole length: zero at the start, one in the middle and back
        // towards zero. As u stays below 1 it doesn't go negative, which the fractional power
        // below needs.
        float arch = sinCycle(0.5 * double(u));
        float r = rate * (1.0f + rise * arch * arch) *
                  (1.0f + sweep * sinCycle(fract(double(wobbleHz) * u * seconds))) * d.range(0.85f, 1.15f);
        phase += double(r) / pulses.rate;
        if (phase >= 1.0)
        {
            // Subtracting one, not resetting to zero, carries the remainder over, so the average
            // rate stays true.
            phase -= 1.0;
            pulses[i] = d.range(0.6f, 1.0f) * std::pow(arch, 0.7f);
        }
    }
    Signal out(seconds);
    struct Band
    {
        float hz, q, gain;
    };
    for (Band b :
         {Band{640.0f, 12.0f, 8.0f}, Band{1350.0f, 14.0f, 6.0f}, Band{2100.0f, 16.0f, 4.0f}, Band{180.0f, 3.0f, 2.0f}})
    {
        // Every resonance filters the same raw pulses and the results are summed; filtering one
        // after another would leave almost nothing.
        Signal band = pulses;
        bandpass(band, b.hz * d.range(0.95f, 1.05f), b.q);
        mixInto(out, band, 0.0f, b.gain);
    }
    return out;
}
} // namespace

// Heel first, at 0.85 to 1.0 of full weight, then a lighter toe 55 to 85 ms later.
AudioClipRef footstep(const std::string& name, Dice& d, Surface surface, int variant)
{
    Signal s(0.5f);
    mixInto(s, strike(surface, d, d.range(0.85f, 1.0f)), 0.0f);
    // The toe (or the second half of the roll) follows the heel.
    mixInto(s, strike(surface, d, d.range(0.35f, 0.5f)), d.range(0.055f, 0.085f));
    // Variants count from 1, so takes 1 and 3 of the four creak.
    if (surface == Surface::Wood && variant % 2 == 1)
        mixInto(s, creak(d, 0.22f, d.range(200.0f, 280.0f), 0.2f), 0.05f, 0.12f);
    // Dirt alone counts as outdoors and gets the weaker reverb.
    const bool outdoors = surface == Surface::Dirt;
    reverbInPlace(s, {outdoors ? 0.2f : 0.4f, 0.6f, outdoors ? 0.1f : 0.3f, 1.0f, 0.2f});
    trimTail(s);
    // Comes last because the reverb changes the peak; the drawn level keeps steps from all being
    // equally loud.
    normalize(s, d.range(0.72f, 0.85f));
    return toClip(name, s);
}

AudioClipRef land(const std::string& name, Dice& d, Surface surface)
{
    Signal s(0.6f);
    mixInto(s, thump(110.0f, 45.0f, 0.03f, 0.07f, 0.4f), 0.0f, 0.9f);
    mixInto(s, strike(surface, d, 1.5f), 0.0f, 0.8f);
    mixInto(s, strike(surface, d, 0.6f), 0.035f, 0.6f);
    Signal cloth = hiss(d, NoiseColour::Pink, 0.06f, 0.2f, 0.01f);
    bandpass(cloth, 1500.0f, 0.8f);
    mixInto(s, cloth, 0.0f, 0.25f);
    reverbInPlace(s, {0.4f, 0.6f, 0.25f, 1.0f, 0.2f});
    // Clipping must come before the normalising, since it alters the peak that is then set to 0.9.
    softClip(s, 1.5f);
    trimTail(s);
    normalize(s, 0.9f);
    return toClip(name, s);
}

} // namespace sounds
} // namespace hf

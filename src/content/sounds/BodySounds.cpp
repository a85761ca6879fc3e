/*
 * Synthesises the sounds of a body: a heartbeat, calm and heavy breathing, and the effort of a
 * jump. breathPart shapes a single breath, and both breathing clips and the jump are put together
 * from it. The heartbeat is built apart, as a loop exactly one beat long. Each clip is normalised
 * last, so gains before that only set the balance between layers.
 */
#include "content/sounds/SoundRecipes.h"

#include <cmath>

namespace hf::sounds
{
using namespace synth;

namespace
{
// One breath in or out: noise through two moving mouth resonances.
Signal breathPart(Dice& d, float seconds, float f1, float f2, float rise, float loudness, float shape)
{
    // Both resonances glide in a straight line to (1 + rise) times their start: 1100 Hz with rise
    // 0.08 ends at 1188, and a negative rise falls.
    Signal a =
        bandNoise(d, NoiseColour::Pink, seconds, 1.4f, [&](float t) { return f1 * (1.0f + rise * t / seconds); });
    Signal b =
        bandNoise(d, NoiseColour::Pink, seconds, 2.4f, [&](float t) { return f2 * (1.0f + rise * t / seconds); });
    mixInto(a, b, 0.0f, 0.6f);
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        float u = float(double(i) / double(a.size()));
        // Rises quickly, falls slowly when shape < 0.5; the reverse above.
        float env = u < shape ? u / shape : (1.0f - u) / (1.0f - shape);
        // A quarter sine raised to the power 1.5 rounds off the straight ramp: env 0.5 gives about
        // 0.71, then 0.59. This rise hides the pitch parameter of the same name.
        const float rise = sinCycle(0.25 * double(env));
        a[i] *= loudness * rise * std::sqrt(rise);
    }
    return a;
}
} // namespace

AudioClipRef heartbeat(const std::string& name, Dice& d)
{
    Signal s(60.0f / 70.0f); // one beat at 70 a minute, so it loops as a pulse
    auto beat = [&](float at, float from, float to, float tau, float gain) {
        Signal b = thump(from, to, 0.03f, tau, 0.35f);
        Signal flesh = hiss(d, NoiseColour::Brown, tau * 0.7f, 0.25f, 0.004f);
        lowpass(flesh, 200.0f);
        mixInto(b, flesh, 0.0f, 0.5f);
        // The second beat ends at 0.28 + 0.35 = 0.63 s, inside the 0.86 s loop; wrapping matters
        // once a beat is moved later or made longer.
        mixWrapped(s, b, at, gain);
    };
    beat(0.0f, 85.0f, 50.0f, 0.06f, 1.0f);    // lub
    beat(0.28f, 100.0f, 60.0f, 0.045f, 0.7f); // dub
    // Filtered as a loop, because a lowpass starting from silence would leave a step where the end
    // meets the start.
    s = processLoop(s, 0.2f, [](Signal& x) { lowpass(x, 400.0f); });
    softClip(s, 1.5f);
    normalize(s, 0.9f);
    return toClip(name, s);
}

AudioClipRef breath(const std::string& name, Dice& d)
{
    Signal s(2.3f);
    // In from 0.05 to 0.95 s, out from 1.1 to 2.15 s. The breath out is lower, sinks in pitch and
    // peaks early, which tells the two apart.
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
    // Three gasps start at 0.02, 0.70 and 1.38 s. Each breath out begins 0.3 s in and ends at
    // 0.66, just before the next gasp; the last ends at 2.04 s of 2.1, so a fourth needs a longer
    // buffer.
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
    Signal s = bandNoise(d, NoiseColour::Pink, 0.35f, 0.9f, [](float t) { return 400.0f + 1100.0f * t / 0.35f; });
    // Half a sine over the whole clip: silent at both ends and loudest midway, while the noise
    // band climbs from 400 to 1500 Hz.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] *= std::sin(float(kTwoPi) * 0.5f * float(double(i) / double(s.size())));
    mixInto(s, breathPart(d, 0.2f, 900.0f, 2000.0f, 0.0f, 0.5f, 0.2f), 0.02f);
    normalize(s, 0.6f);
    return toClip(name, s);
}

} // namespace hf::sounds

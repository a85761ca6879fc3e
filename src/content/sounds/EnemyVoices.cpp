/*
 * Synthesises the sounds of the enemies and of a spike hit from tones, sweeps and seeded noise. A
 * static table gives each enemy a root note, tempo, waveform, filter cutoff and noise seed, and
 * the recipes take what they need from the row they are handed. Each recipe layers its signals,
 * normalizes the mix and only then turns it into a named clip. Nothing here draws from a run's
 * dice, so the same row builds the same sound again.
 */
#include "content/sounds/SoundRecipes.h"

#include <cmath>

namespace hf::sounds
{
using namespace synth;

std::span<const EnemyVoice> enemyVoices()
{
    static const EnemyVoice voices[] = {
        {"Crazy", -24, 132, Waveform::Saw, 700, 11},      {"Prisoner", -27, 118, Waveform::Square, 520, 23},
        {"FATMAN", -33, 96, Waveform::Triangle, 380, 37}, {"Mechanics", -22, 124, Waveform::Square, 900, 41},
        {"Butcher", -29, 104, Waveform::Saw, 450, 53},
    };
    return voices;
}

namespace
{
// One drum-like thump: a falling sine with a quick decay.
Signal drum(float fromHz, float toHz, float seconds, float tau)
{
    Signal s = sweep(Waveform::Sine, fromHz, toHz, seconds);
    applyExpDecay(s, tau, 0.002f);
    return s;
}
} // namespace

AudioClipRef chaseLoop(const std::string& name, const EnemyVoice& v)
{
    const float beat = 60.0f / v.bpm;
    const float period = beat * 8.0f;
    const float fade = 0.08f;
    // Eight beats make the loop, and the extra tail is what the seam's crossfade blends. At 96 bpm
    // a beat is 0.625 s, so the period is 5 s and the buffer 5.08 s.
    const float length = period + fade;
    // A tritone drone, throbbing on the beat.
    Signal drone = tone(v.wave, noteHz(v.root), length);
    mixInto(drone, tone(v.wave, noteHz(v.root + 6.0f) * 1.004f, length), 0.0f, 0.8f);
    lowpass(drone, v.cutoff, 1.2f);
    Signal throb(length);
    for (size_t i = 0; i < throb.size(); ++i)
    {
        const float t = float(double(i) / throb.rate);
        // The gain is 1 on the beat and falls to about 0.40 (0.35 + 0.65 * e^-2.5) just before the
        // next. The period is a whole number of beats, so the throb stays in step over the seam.
        throb[i] = 0.35f + 0.65f * std::exp(-std::fmod(t, beat) / (beat * 0.4f));
    }
    multiply(drone, throb);
    Signal loop = drone;
    scale(loop, 0.5f);
    for (int k = 0; k < 8; ++k)
    {
        mixInto(loop, drum(150.0f, 42.0f, 0.3f, 0.09f), float(k) * beat, k % 4 == 0 ? 1.0f : 0.7f);
        Signal hat = noise(NoiseColour::White, 0.07f, v.seed + uint64_t(k));
        highpass(hat, 5000.0f);
        applyExpDecay(hat, 0.018f);
        mixInto(loop, hat, (float(k) + 0.5f) * beat, 0.25f);
    }
    // Whatever the mixing did to the length, the crossfade must find exactly period plus fade
    // here.
    loop.samples.resize(loop.frameAt(length), 0.0f);
    crossfadeLoop(loop, period, fade);
    normalize(loop, 0.8f);
    return toClip(name, loop);
}

AudioClipRef killSting(const std::string& name, const EnemyVoice& v)
{
    const float length = 1.8f;
    // Two octaves above the root, with the semitone and the tritone over it for the clash.
    Signal s = chord(Waveform::Saw, {noteHz(v.root + 24), noteHz(v.root + 25), noteHz(v.root + 30)}, length);
    lowpass(s, 2600.0f);
    applyExpDecay(s, 0.55f, 0.004f);
    Signal burst = noise(NoiseColour::Pink, 0.4f, v.seed + 100);
    applyExpDecay(burst, 0.09f);
    mixInto(s, burst, 0.0f, 0.7f);
    mixInto(s, drum(110.0f, 35.0f, 0.6f, 0.2f), 0.0f, 1.0f);
    reverbInPlace(s, ReverbSettings{0.75f, 0.45f, 0.35f, 1.0f, 0.8f});
    normalize(s, 0.9f);
    return toClip(name, s);
}

AudioClipRef escapeSting(const std::string& name, const EnemyVoice& v)
{
    const float length = 1.6f;
    Signal s = sweep(Waveform::Triangle, noteHz(v.root + 19), noteHz(v.root + 7), length);
    applyExpDecay(s, 0.6f, 0.03f);
    Signal pad = chord(Waveform::Sine, {noteHz(v.root + 12), noteHz(v.root + 15)}, length);
    fadeIn(pad, 0.2f);
    fadeOut(pad, 0.9f);
    mixInto(s, pad, 0.0f, 0.5f);
    reverbInPlace(s, ReverbSettings{0.8f, 0.5f, 0.4f, 1.0f, 1.0f});
    normalize(s, 0.7f);
    return toClip(name, s);
}

// The blow of the kill animation, played by its event.
AudioClipRef attackHit(const std::string& name, const EnemyVoice& v)
{
    Signal s = noise(NoiseColour::Brown, 0.3f, v.seed + 200);
    bandpass(s, 900.0f, 1.0f);
    applyExpDecay(s, 0.07f, 0.002f);
    mixInto(s, drum(220.0f, 60.0f, 0.3f, 0.08f), 0.0f, 0.8f);
    normalize(s, 0.9f);
    return toClip(name, s);
}

AudioClipRef spikeHit(const std::string& name)
{
    Signal s = noise(NoiseColour::White, 0.4f, 7001);
    bandpass(s, 2500.0f, 2.0f);
    applyExpDecay(s, 0.06f, 0.001f);
    Signal ring = chord(Waveform::Sine, {1250.0f, 1870.0f, 2710.0f}, 0.9f);
    applyExpDecay(ring, 0.22f, 0.001f);
    mixInto(s, ring, 0.0f, 0.6f);
    mixInto(s, drum(160.0f, 50.0f, 0.4f, 0.1f), 0.0f, 0.9f);
    normalize(s, 0.9f);
    return toClip(name, s);
}

} // namespace hf::sounds

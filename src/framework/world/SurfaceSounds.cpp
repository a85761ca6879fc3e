/*
 * Synthesises the short impact sounds of each surface from its recipe. RegisterSurfaceSounds gives
 * the registry one generator per variant of each defined kind; when run, a generator calls
 * SynthesiseSurfaceSound, which varies pitch and length from the seed, builds the signal with the
 * recipe's body and sets its level.
 */
#include "framework/world/SurfaceSounds.h"

#include "platform/audio/SoundRegistry.h"
#include "platform/audio/Synth.h"

#include <algorithm>

namespace Travane
{

namespace
{

using namespace hf::synth;

Signal Burst(NoiseColour colour, float seconds, uint64_t seed, float tau, float attack = 0.001f)
{
    Signal s = noise(colour, seconds, seed);
    applyExpDecay(s, tau, attack, attack);
    return s;
}

Signal Ping(float hz, float seconds, float tau, Waveform wave = Waveform::Sine)
{
    Signal s = tone(wave, hz, seconds);
    applyExpDecay(s, tau, 0.001f, 0.001f);
    return s;
}

// Each body is a short strike: a noise burst for the contact and tones for
// what the material does after it.
Signal Thud(const SurfaceSoundRecipe& r, float hz, float len, uint64_t seed)
{
    Signal s = Burst(NoiseColour::Brown, len, seed, r.decay);
    lowpass(s, r.bright);
    mixInto(s, Ping(hz, len, r.decay * 0.8f), 0.0f, 0.5f);
    return s;
}

// The noise dies in a quarter of the decay, leaving the tones to ring. A tone of 520 Hz with decay
// 0.09 gives partials at 520, 1435.2 and 2808 Hz with decays of 0.27, 0.18 and 0.09, so the lowest
// lasts longest.
Signal Ring(const SurfaceSoundRecipe& r, float hz, float len, uint64_t seed)
{
    Signal s = Burst(NoiseColour::White, len, seed, r.decay * 0.25f);
    highpass(s, 1200.0f);
    lowpass(s, r.bright);
    const float partials[][2] = {{1.0f, 3.0f}, {2.76f, 2.0f}, {5.4f, 1.0f}};
    for (const auto& [ratio, length] : partials)
        mixInto(s, Ping(hz * ratio, len, r.decay * length), 0.0f, 0.3f);
    return s;
}

Signal Knock(const SurfaceSoundRecipe& r, float hz, float len, uint64_t seed)
{
    Signal s = Burst(NoiseColour::Pink, len, seed, r.decay * 0.6f);
    bandpass(s, hz * 2.0f, 1.5f);
    mixInto(s, Ping(hz, len, r.decay * 0.7f, Waveform::Triangle), 0.0f, 0.6f);
    mixInto(s, Ping(hz * 1.5f, len, r.decay * 0.4f), 0.0f, 0.3f);
    return s;
}

// Uses no pitch, so a recipe's tone has no effect on this body.
Signal Rustle(const SurfaceSoundRecipe& r, float, float len, uint64_t seed)
{
    Signal s = Burst(NoiseColour::White, len, seed, r.decay, 0.02f);
    highpass(s, 1500.0f);
    lowpass(s, r.bright);
    // The next seed makes this second burst a different noise. It starts at 15% of the length and
    // lasts 60%, so it ends at 75%, inside the main one.
    mixInto(s, Burst(NoiseColour::Pink, len * 0.6f, seed + 1, r.decay * 0.5f, 0.01f), len * 0.15f, 0.5f);
    return s;
}

Signal Splash(const SurfaceSoundRecipe& r, float hz, float len, uint64_t seed)
{
    Signal s = Burst(NoiseColour::Pink, len, seed, r.decay, 0.015f);
    lowpass(s, r.bright);
    // A quick upward sweep, from hz to 2.2 times hz in at most 0.08 s.
    Signal bubble = sweep(Waveform::Sine, hz, hz * 2.2f, std::min(len, 0.08f));
    applyExpDecay(bubble, 0.03f, 0.002f, 0.002f);
    mixInto(s, bubble, 0.02f, 0.4f);
    return s;
}

Signal Shatter(const SurfaceSoundRecipe& r, float hz, float len, uint64_t seed)
{
    Signal s = Burst(NoiseColour::White, len, seed, r.decay * 0.5f);
    highpass(s, 2500.0f);
    // The altered seed gives these draws a different sequence from the pitch and length draws in
    // SynthesiseSurfaceSound.
    hf::RandomSource dice(seed ^ 0x5bd1e995u);
    // Six short pings start within the first 35% of the sound and last half of it, so the latest
    // ends by 85%.
    for (int i = 0; i < 6; ++i)
        mixInto(s, Ping(hz * dice.range(1.0f, 3.2f), len * 0.5f, r.decay * 0.6f), dice.range(0.0f, len * 0.35f), 0.25f);
    return s;
}

Signal Body(const SurfaceSoundRecipe& r, float hz, float len, uint64_t seed)
{
    if (r.body == "ring")
        return Ring(r, hz, len, seed);
    if (r.body == "knock")
        return Knock(r, hz, len, seed);
    if (r.body == "rustle")
        return Rustle(r, hz, len, seed);
    if (r.body == "splash")
        return Splash(r, hz, len, seed);
    if (r.body == "shatter")
        return Shatter(r, hz, len, seed);
    // Handles "thud" and also any name without a branch above; a new body needs a branch here and
    // an entry in the parser's Bodies set.
    return Thud(r, hz, len, seed);
}

} // namespace

std::string SurfaceClipName(const std::string& surface, SurfaceEffects kind, int variant)
{
    return surface + "_" + SurfaceEffectName(kind) + "_" + std::to_string(variant);
}

hf::AudioClipRef SynthesiseSurfaceSound(const std::string& name, const SurfaceSoundRecipe& recipe, uint64_t seed)
{
    hf::RandomSource dice(seed);
    // Variants differ a little in pitch and length, as steps do.
    const float hz = recipe.tone * dice.range(0.92f, 1.08f);
    // A decay of 0.09 gives 0.536 to 0.644 s. The clamp keeps even a zero decay at 0.06 s and caps
    // long ones at 1.5 s.
    const float len = std::clamp(recipe.decay * 6.0f * dice.range(0.9f, 1.1f) + 0.05f, 0.06f, 1.5f);
    Signal s = Body(recipe, hz, len, seed);
    fadeOut(s, std::min(0.02f, len * 0.2f));
    // The parser only rejects a negative gain, so values above 1 are brought down here.
    normalize(s, std::clamp(recipe.gain, 0.0f, 1.0f));
    return toClip(name, s);
}

void RegisterSurfaceSounds(hf::SoundRegistry& registry, const SurfaceDefinition& surface)
{
    for (int k = 0; k < SurfaceEffectKinds; ++k)
    {
        const SurfaceEffectDefinition& effect = surface.effects[size_t(k)];
        if (!effect.defined)
            continue;
        for (int v = 1; v <= effect.sound.variants; ++v)
        {
            const std::string name = SurfaceClipName(surface.name, SurfaceEffects(k), v);
            if (registry.has(name))
                continue;
            // The recipe is copied into the generator, which therefore does not depend on the
            // definition staying alive.
            registry.add(name, [recipe = effect.sound](const std::string& n, uint64_t seed) {
                return SynthesiseSurfaceSound(n, recipe, seed);
            });
        }
    }
}

} // namespace Travane

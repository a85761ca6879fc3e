/*
 * Builds short sound clips from noise, sweeps and tones, and hands them out as players. Recipes
 * registered through add turn a seed into a raw Signal with Cloth, Voice, Click or inline code,
 * and add's wrapper then fades, levels and converts it to a clip. frameworkSound registers the set
 * before it looks up a name, so a caller needs no setup call of its own.
 */
#include "content/sandbox/SandboxSounds.h"

#include "platform/audio/AudioService.h"
#include "platform/audio/SoundRegistry.h"
#include "platform/audio/Synth.h"
#include "platform/core/Runtime.h"

#include <functional>

namespace hf::sandbox
{

namespace
{

using namespace synth;
using Maker = std::function<Signal(uint64_t seed)>;

// The maker is moved into the stored recipe, so whatever it captures must stay valid after the
// registering function returns.
void add(SoundRegistry& r, const std::string& name, Maker make, float peak = 0.7f)
{
    r.add(name, [make = std::move(make), peak](const std::string& n, uint64_t seed) {
        Signal s = make(seed);
        // The 10 ms fade brings the tail to silence, so a recipe cut off mid-wave doesn't end in a
        // click. Levelling comes after it, so that peak holds for the finished signal.
        fadeOut(s, 0.01f);
        normalize(s, peak);
        return toClip(n, s);
    });
}

Signal Cloth(uint64_t seed, float seconds, float hz)
{
    Signal s = noise(NoiseColour::Pink, seconds, seed);
    bandpass(s, hz, 0.9f);
    // The envelope times are fractions of the length, so a 0.18 s jump and a 0.4 s prone rustle
    // keep the same shape.
    applyExpDecay(s, seconds * 0.35f, seconds * 0.3f, seconds * 0.3f);
    return s;
}

Signal Voice(uint64_t seed, float fromHz, float toHz, float seconds, float rough)
{
    Signal s = sweep(Waveform::Saw, fromHz, toHz, seconds);
    lowpass(s, 1400.0f);
    Signal breath = noise(NoiseColour::Pink, seconds, seed);
    bandpass(breath, 900.0f, 0.8f);
    // The seed reaches only the breath noise, so two seeds differ in roughness but share the same
    // pitch sweep.
    mixInto(s, breath, 0.0f, rough);
    applyExpDecay(s, seconds * 0.45f, 0.02f, 0.02f);
    return s;
}

Signal Click(uint64_t seed, float hz)
{
    Signal s = noise(NoiseColour::White, 0.05f, seed);
    highpass(s, 2000.0f);
    applyExpDecay(s, 0.006f);
    Signal t = tone(Waveform::Sine, hz, 0.05f);
    applyExpDecay(t, 0.01f);
    mixInto(s, t, 0.0f, 0.6f);
    return s;
}

void addPlayerSounds(SoundRegistry& r)
{
    add(
        r, "jump", [](uint64_t s) { return Cloth(s, 0.18f, 700.0f); }, 0.5f);
    add(
        r, "crouch", [](uint64_t s) { return Cloth(s, 0.25f, 500.0f); }, 0.45f);
    add(
        r, "prone", [](uint64_t s) { return Cloth(s, 0.4f, 350.0f); }, 0.5f);
    add(
        r, "stand_up", [](uint64_t s) { return Cloth(s, 0.3f, 600.0f); }, 0.45f);
    const float hurtHz[] = {260.0f, 230.0f, 290.0f};
    for (int i = 0; i < 3; ++i)
        add(r, "hurt_" + std::to_string(i + 1),
            [hz = hurtHz[i]](uint64_t s) { return Voice(s, hz, hz * 0.7f, 0.35f, 0.5f); });
    add(r, "fall_damage", [](uint64_t s) { return Voice(s, 200.0f, 120.0f, 0.5f, 0.7f); });
    add(
        r, "death", [](uint64_t s) { return Voice(s, 220.0f, 70.0f, 1.2f, 0.6f); }, 0.8f);
    add(
        r, "breath_heavy",
        [](uint64_t s) {
            Signal out;
            // Breaths start at 0, 0.55 and 1.1 s and last 0.45 s, which leaves gaps of 0.1 s.
            // Adding i to the seed gives each its own noise.
            for (int i = 0; i < 3; ++i)
                mixInto(out, Cloth(s + uint64_t(i), 0.45f, 1100.0f), float(i) * 0.55f);
            return out;
        },
        0.5f);
    add(
        r, "ear_ringing",
        [](uint64_t) {
            Signal s = tone(Waveform::Sine, 3800.0f, 3.0f);
            applyExpDecay(s, 1.2f, 0.05f, 0.05f);
            return s;
        },
        0.35f);
}

void addObjectSounds(SoundRegistry& r)
{
    add(
        r, "gaze", [](uint64_t s) { return Click(s, 1800.0f); }, 0.15f);
    add(
        r, "switch_click", [](uint64_t s) { return Click(s, 900.0f); }, 0.5f);
    add(
        r, "switch_fire",
        [](uint64_t) {
            Signal s = chord(Waveform::Triangle, {660.0f, 990.0f}, 0.35f);
            applyExpDecay(s, 0.12f, 0.005f, 0.005f);
            return s;
        },
        0.5f);
    add(
        r, "door",
        [](uint64_t s) {
            Signal creak = sweep(Waveform::Saw, 180.0f, 320.0f, 0.7f);
            bandpass(creak, 700.0f, 3.0f);
            applyExpDecay(creak, 0.4f, 0.05f, 0.05f);
            // The soft thud starts at 0.55 s, under the end of the 0.7 s creak, and outlasts it by
            // 0.05 s.
            mixInto(creak, Cloth(s, 0.2f, 250.0f), 0.55f, 0.8f);
            return creak;
        },
        0.55f);
    add(
        r, "note", [](uint64_t s) { return Cloth(s, 0.3f, 2500.0f); }, 0.45f);
    add(
        r, "panel", [](uint64_t s) { return Click(s, 1200.0f); }, 0.3f);
}

void addRecipes(SoundRegistry& r)
{
    addPlayerSounds(r);
    addObjectSounds(r);
}

} // namespace

void addFrameworkSounds(SoundRegistry& registry) { registry.addSet("framework", addRecipes); }

Travane::SoundPlayer frameworkSound(Runtime& runtime, const std::string& name, int variants)
{
    auto* audio = runtime.service<AudioService>();
    if (!audio)
        return {};
    addFrameworkSounds(audio->sounds());
    std::vector<AudioClipRef> clips;
    // A single clip uses the bare name, while more variants use numbered names from 1. "hurt"
    // exists only in numbered form, so it must be asked for with its count, 3.
    if (variants <= 1)
        clips.push_back(audio->sounds().get(name));
    else
        for (int i = 1; i <= variants; ++i)
            clips.push_back(audio->sounds().get(name + "_" + std::to_string(i)));
    Travane::SoundPlayer player(std::move(clips));
    player.m_VolumeRange = {0.85f, 1.0f};
    return player;
}

} // namespace hf::sandbox

/*
 * Synthesises the clips for blasts, fire, crates, barrels, arrows, water, thuds and the button,
 * and hands them out by name. Each recipe builds a raw Signal, and add wraps it in a generator
 * that seeds the dice, fades the end, sets the peak and makes the clip. worldSound and worldClip
 * both reach the registry through registryOf, which adds the set before any lookup, so callers
 * need no setup call first.
 */
#include "content/sandbox/world/WorldSounds.h"

#include "content/sounds/SoundKit.h"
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
using sounds::Dice;

// Since normalize comes last, peak alone decides how loud the finished clip is; gains inside a
// recipe only balance its layers against each other. The seed feeds a fresh Dice, so the same seed
// repeats the same draws.
void add(SoundRegistry& r, const std::string& name, std::function<Signal(Dice&)> make, float peak)
{
    r.add(name, [make = std::move(make), peak](const std::string& n, uint64_t seed) {
        Dice d(seed);
        Signal s = make(d);
        fadeOut(s, 0.01f);
        normalize(s, peak);
        return toClip(n, s);
    });
}

// A boom: a falling thump under a long rumble of brown noise and debris grit.
Signal Explosion(Dice& d)
{
    Signal s = sounds::thump(90.0f, 30.0f, 0.25f, 0.5f, 2.2f);
    Signal rumble = sounds::hiss(d, NoiseColour::Brown, 0.7f, 2.2f, 0.004f);
    lowpass(rumble, 900.0f);
    mixInto(s, rumble, 0.0f, 1.2f);
    Signal debris = sounds::crackle(d, 60, 1.2f, 2.0f, 2500.0f, 1.2f);
    mixInto(s, debris, 0.08f, 0.35f);
    // Clipping the finished mix rather than the single layers lets thump, rumble and debris squash
    // each other. Unlike the plain mixes, this step depends on level, so changing a gain above
    // also changes the amount of distortion.
    softClip(s, 1.6f);
    return s;
}

// Burning: a soft roar with irregular pops, made to loop.
Signal FireLoop(Dice& d)
{
    const float seconds = 4.0f;
    Signal s = noise(NoiseColour::Brown, seconds, d.seed());
    lowpass(s, 500.0f);
    multiply(s, sounds::wobble(d, seconds, 3.0f, 0.5f));
    Signal pops = sounds::crackle(d, 90, seconds, seconds, 3200.0f, 1.5f);
    mixInto(s, pops, 0.0f, 0.6f);
    // The 3.7 s loop and its 0.3 s overlap together use up exactly the 4 s rendered; a longer
    // overlap needs a shorter loop or more noise.
    crossfadeLoop(s, seconds - 0.3f, 0.3f);
    return s;
}

// Boards giving way: a knock, then splinters.
Signal CrateBreak(Dice& d)
{
    Signal s =
        sounds::modes({{d.range(160.0f, 200.0f), 0.08f, 1.0f}, {410.0f, 0.05f, 0.5f}, {930.0f, 0.03f, 0.3f}}, 0.8f);
    Signal splinters = sounds::crackle(d, 40, 0.5f, 0.8f, 2200.0f, 1.0f);
    mixInto(s, splinters, 0.02f, 0.8f);
    return s;
}

// One struck body as three partials at 1, 2.7 and 5.1 times hz, the higher ones fainter and dying
// sooner. The ratios are not whole numbers, so it sounds like an object and not a note: 240 Hz
// adds 648 and 1224 Hz. tau sets the character, from the button's 0.015 click to the barrel's
// ringing 0.25.
Signal Knock(float hz, float tau)
{
    return sounds::modes({{hz, tau, 1.0f}, {hz * 2.7f, tau * 0.6f, 0.4f}, {hz * 5.1f, tau * 0.3f, 0.2f}}, 0.5f);
}

// A bowstring let go: a short low pluck with a hiss of air.
Signal Release(Dice& d)
{
    Signal s = sounds::thump(220.0f, 140.0f, 0.03f, 0.06f, 0.3f);
    Signal air = sounds::hiss(d, NoiseColour::Pink, 0.05f, 0.3f);
    bandpass(air, 1800.0f, 0.8f);
    mixInto(s, air, 0.0f, 0.5f);
    return s;
}

// The shaft quivering in the wood: a buzzing, dying saw.
Signal Twang(Dice& d)
{
    Signal s = tone(Waveform::Saw, d.range(95.0f, 115.0f), 0.6f);
    lowpass(s, 1200.0f);
    multiply(s, sounds::wobble(d, 0.6f, 28.0f, 0.8f));
    applyExpDecay(s, 0.18f, 0.002f);
    return s;
}

Signal WaterLeak(Dice& d)
{
    const float seconds = 3.0f;
    Signal s = noise(NoiseColour::Pink, seconds, d.seed());
    bandpass(s, 1400.0f, 0.7f);
    multiply(s, sounds::wobble(d, seconds, 8.0f, 0.35f));
    crossfadeLoop(s, seconds - 0.25f, 0.25f);
    return s;
}

// A body landing: a thump whose starting pitch is drawn anew per take, under a dull brush of
// cloth.
Signal BodyThud(Dice& d)
{
    Signal s = sounds::thump(d.range(110.0f, 140.0f), 50.0f, 0.05f, 0.09f, 0.4f);
    Signal cloth = sounds::hiss(d, NoiseColour::Pink, 0.04f, 0.4f);
    lowpass(cloth, 1500.0f);
    mixInto(s, cloth, 0.0f, 0.4f);
    return s;
}

void addRecipes(SoundRegistry& r)
{
    // The suffixes start at 1 to match the names worldSound builds. A caller that asks for three
    // variants would look up explosion_3, which this loop does not add.
    for (int i = 1; i <= 2; ++i)
    {
        const std::string n = std::to_string(i);
        add(r, "explosion_" + n, Explosion, 0.95f);
        add(r, "crate_break_" + n, CrateBreak, 0.8f);
        add(r, "arrow_twang_" + n, Twang, 0.45f);
        add(r, "body_thud_" + n, BodyThud, 0.6f);
    }
    add(r, "fire_loop", FireLoop, 0.5f);
    // Knock takes no dice, so a lambda adapts it; the seed changes nothing in these three sounds.
    add(
        r, "crate_hit", [](Dice&) { return Knock(240.0f, 0.06f); }, 0.6f);
    add(
        r, "barrel_hit", [](Dice&) { return Knock(330.0f, 0.25f); }, 0.6f);
    add(r, "arrow_release", Release, 0.6f);
    add(r, "water_leak", WaterLeak, 0.4f);
    add(
        r, "button", [](Dice&) { return Knock(1300.0f, 0.015f); }, 0.4f);
}

SoundRegistry* registryOf(Runtime& runtime)
{
    auto* audio = runtime.service<AudioService>();
    if (!audio)
        return nullptr;
    addWorldSounds(audio->sounds());
    return &audio->sounds();
}

} // namespace

void addWorldSounds(SoundRegistry& registry) { registry.addSet("framework-world", addRecipes); }

Travane::SoundPlayer worldSound(Runtime& runtime, const std::string& name, int variants)
{
    SoundRegistry* sounds = registryOf(runtime);
    if (!sounds)
        return {};
    std::vector<AudioClipRef> clips;
    // One variant or fewer means the bare name without a suffix, so "explosion" must be asked for
    // with variants 2 to match its registered names.
    if (variants <= 1)
        clips.push_back(sounds->get(name));
    else
        for (int i = 1; i <= variants; ++i)
            clips.push_back(sounds->get(name + "_" + std::to_string(i)));
    Travane::SoundPlayer player(std::move(clips));
    player.m_VolumeRange = {0.85f, 1.0f};
    return player;
}

AudioClipRef worldClip(Runtime& runtime, const std::string& name)
{
    SoundRegistry* sounds = registryOf(runtime);
    return sounds ? sounds->get(name) : nullptr;
}

} // namespace hf::sandbox

#include "content/sounds/OtherWeaponSounds.h"

#include "content/sounds/SoundKit.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SoundRegistry.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace hf
{
namespace
{

using namespace synth;
using sounds::Dice;
using Maker = std::function<Signal(Dice&)>;

void add(SoundRegistry& r, const std::string& name, Maker make, float peak)
{
    r.add(name, [make = std::move(make), peak](const std::string& n, uint64_t seed) {
        Dice d(seed);
        Signal s = make(d);
        fadeOut(s, 0.005f);
        normalize(s, peak);
        return toClip(n, s);
    });
}

// Air torn by something swung: a band of noise whose pitch and level rise to
// the moment of fastest travel at `peakAt` and fall away.
Signal Whoosh(Dice& d, float seconds, float peakAt, float lowHz, float highHz)
{
    auto closeness = [=](float t) {
        const float x = (t - peakAt) / (t < peakAt ? peakAt : seconds - peakAt);
        return std::max(0.0f, 1.0f - x * x);
    };
    Signal s = sounds::bandNoise(d, NoiseColour::Pink, seconds, 1.6f,
                                 [=](float t) { return lowHz + (highHz - lowHz) * closeness(t); });
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const float level = closeness(float(i) / float(s.rate));
        s.samples[i] *= level * level;
    }
    return s;
}

// A struck thing: a thud at `bodyHz`, the grit of its surface and, for
// metal, a short ring at `ringHz` (none at 0).
Signal Strike(Dice& d, float bodyHz, float tau, float gritHz, float ringHz)
{
    const float seconds = 0.45f;
    Signal s = sounds::thump(bodyHz * 1.8f, bodyHz, 0.01f, tau, seconds);
    Signal grit = sounds::hiss(d, NoiseColour::White, tau * 0.5f, seconds);
    bandpass(grit, gritHz, 1.1f);
    mixInto(s, grit, 0.0f, 0.8f);
    if (ringHz > 0.0f)
        mixInto(s, sounds::modes({{ringHz, 0.08f, 0.3f}, {ringHz * 2.76f, 0.04f, 0.15f}}, seconds), 0.0f, 0.5f);
    softClip(s, 1.8f);
    return s;
}

// A latch or trigger: a bright tick with a ring at `hz`.
Signal Tick(Dice& d, float hz, float ring)
{
    Signal s = sounds::hiss(d, NoiseColour::White, 0.003f, 0.15f);
    highpass(s, 2500.0f);
    mixInto(s, sounds::modes({{hz, ring, 0.5f}, {hz * 1.48f, ring * 0.6f, 0.25f}}, 0.15f), 0.0f, 0.8f);
    return s;
}

// The crossbow's string let go: the latch, the slap of the string on the
// stops, the prod's hum and the bolt's hiss leaving.
Signal CrossbowShot(Dice& d)
{
    Signal s = Tick(d, 2300.0f, 0.02f);
    mixInto(s, sounds::thump(260.0f, 110.0f, 0.02f, 0.05f, 0.6f), 0.01f, 1.0f);
    Signal slap = sounds::hiss(d, NoiseColour::Pink, 0.03f, 0.3f);
    bandpass(slap, 900.0f, 0.9f);
    mixInto(s, slap, 0.01f, 0.9f);
    mixInto(s, sounds::modes({{145.0f, 0.18f, 0.35f}, {290.0f, 0.1f, 0.15f}}, 0.6f), 0.015f, 0.6f);
    mixInto(s, Whoosh(d, 0.25f, 0.05f, 1800.0f, 4200.0f), 0.02f, 0.5f);
    return s;
}

// Spanning the string back against the prod, its click onto the latch, then
// a bolt laid on the rail.
Signal CrossbowReload(Dice& d)
{
    Signal s;
    Signal creak = sounds::bandNoise(d, NoiseColour::Brown, 0.7f, 3.0f, [](float t) { return 300.0f + 500.0f * t; });
    mixInto(s, creak, 0.1f, 0.6f);
    mixInto(s, Tick(d, 1900.0f, 0.03f), 0.82f, 1.0f);
    Signal lay = sounds::hiss(d, NoiseColour::Pink, 0.06f, 0.2f);
    bandpass(lay, 1400.0f, 1.5f);
    mixInto(s, lay, 1.15f, 0.6f);
    mixInto(s, Tick(d, 3100.0f, 0.015f), 1.3f, 0.6f);
    return s;
}

// The pin drawn out of the fuze: a scrape, then the ring's jingle.
Signal GrenadePin(Dice& d)
{
    Signal s = sounds::hiss(d, NoiseColour::White, 0.05f, 0.4f, 0.01f);
    bandpass(s, 4200.0f, 2.0f);
    mixInto(s, Tick(d, 3600.0f, 0.04f), 0.09f, 0.8f);
    mixInto(s, sounds::modes({{5200.0f, 0.05f, 0.3f}, {7300.0f, 0.03f, 0.2f}}, 0.2f), 0.16f, 0.5f);
    return s;
}

// An arm's throw; the grenade's spoon flies off with a ping.
Signal Throw(Dice& d, float lowHz, bool spoon)
{
    Signal s = Whoosh(d, 0.45f, 0.22f, lowHz, lowHz * 3.0f);
    if (spoon)
        mixInto(s, sounds::modes({{2900.0f, 0.12f, 0.4f}, {4600.0f, 0.06f, 0.2f}}, 0.3f), 0.26f, 0.5f);
    return s;
}

struct Blade
{
    const char* weapon;
    float swingSeconds, swingLowHz, swingHighHz; // lighter blades whistle higher and quicker
    float bodyHz, bodyTau, gritHz, ringHz;
};

constexpr Blade kBlades[] = {
    {"knife", 0.28f, 900.0f, 3200.0f, 180.0f, 0.05f, 3000.0f, 3900.0f},
    {"hatchet", 0.4f, 350.0f, 1600.0f, 95.0f, 0.09f, 1500.0f, 1700.0f},
};

void addBlade(SoundRegistry& r, const Blade& b)
{
    const std::string w = b.weapon;
    const float variations[] = {1.0f, 0.9f};
    for (int i = 0; i < 2; ++i)
    {
        const float v = variations[i];
        add(
            r, w + "_swing_" + std::to_string(i + 1),
            [&b, v](Dice& d) {
                return Whoosh(d, b.swingSeconds / v, b.swingSeconds * 0.45f / v, b.swingLowHz * v,
                              b.swingHighHz * v);
            },
            0.55f);
        add(r, w + "_hit_" + std::to_string(i + 1),
            [&b, v](Dice& d) { return Strike(d, b.bodyHz * v, b.bodyTau, b.gritHz * v, b.ringHz * v); }, 0.8f);
    }
}

void addRecipes(SoundRegistry& r)
{
    for (const Blade& b : kBlades)
        addBlade(r, b);
    add(r, "crossbow_shot", CrossbowShot, 0.85f);
    add(r, "crossbow_reload", CrossbowReload, 0.6f);
    add(r, "grenade_pin", GrenadePin, 0.5f);
    add(r, "grenade_throw", [](Dice& d) { return Throw(d, 500.0f, true); }, 0.5f);
    add(r, "bottle_throw", [](Dice& d) { return Throw(d, 420.0f, false); }, 0.5f);
}

} // namespace

void addOtherWeaponSounds(SoundRegistry& registry) { registry.addSet("other_weapons", addRecipes); }

AudioClipRef otherWeaponSound(Runtime& runtime, std::string_view name)
{
    AudioService::engineOf(runtime);
    SoundRegistry& registry = runtime.service<AudioService>()->sounds();
    addOtherWeaponSounds(registry);
    return registry.get(name);
}

} // namespace hf

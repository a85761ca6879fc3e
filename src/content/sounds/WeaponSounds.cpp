/*
 * Registers the sounds of guns and hand-held items as recipes, which synthesise nothing until the
 * registry runs them. A recipe seeds its own random stream, calls a maker that layers noise,
 * partials and thumps, then fades, normalises and converts the result. The gun makers share one
 * table of voices, so a row there shapes all of that gun's sounds. A request by name first makes
 * sure that the audio service and the set are in place.
 */
#include "content/sounds/WeaponSounds.h"

#include "content/sounds/SoundKit.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SoundRegistry.h"

#include <functional>
#include <string>

namespace hf
{
namespace
{

using namespace synth;
using sounds::Dice;
using Maker = std::function<Signal(Dice&)>;

void add(SoundRegistry& r, const std::string& name, Maker make, float peak = 0.8f)
{
    // The recipe outlives this call, so it owns the maker and the peak instead of referring to the
    // parameters.
    r.add(name, [make = std::move(make), peak](const std::string& n, uint64_t seed) {
        Dice d(seed);
        Signal s = make(d);
        // Brings the last 5 ms down to silence, as a sound cut off in mid-swing would end in a
        // click.
        fadeOut(s, 0.005f);
        normalize(s, peak);
        return toClip(n, s);
    });
}

// A gun's voice: the crack's brightness, the body's pitch and weight, the
// room it rings in.
struct GunVoice
{
    const char* gun;
    float crackHz;  // band of the muzzle crack
    float bodyHz;   // the thump's starting pitch
    float bodyTau;  // how long the thump lasts
    float noiseTau; // how long the blast's noise lasts
    float tail;     // seconds of room after the shot
    float mechHz;   // pitch of its metal parts
};

// The recipes keep references to these rows, so the table must have static storage. The row order
// matters too: "equip" uses the first one.
constexpr GunVoice kGuns[] = {
    {"pistol", 2600.0f, 170.0f, 0.05f, 0.06f, 0.5f, 2900.0f},
    {"revolver", 1800.0f, 120.0f, 0.09f, 0.11f, 0.9f, 2100.0f},
    {"rifle", 3400.0f, 140.0f, 0.06f, 0.07f, 0.7f, 3300.0f},
    {"shotgun", 1200.0f, 80.0f, 0.14f, 0.16f, 1.1f, 1600.0f},
};

Signal Shot(Dice& d, const GunVoice& g, float variation)
{
    const float seconds = 0.45f;
    // The crack dies faster than the blast: for the pistol 0.06 * 0.4 = 0.024 s against 0.06 s.
    Signal crack = sounds::hiss(d, NoiseColour::White, g.noiseTau * 0.4f, seconds);
    // The variation shifts the crack and the body together: at 0.93 the pistol's 2600 Hz becomes
    // 2418 and its 170 Hz becomes 158.1.
    bandpass(crack, g.crackHz * variation, 0.8f);
    Signal blast = sounds::hiss(d, NoiseColour::Pink, g.noiseTau, seconds);
    lowpass(blast, 2500.0f);
    Signal body = sounds::thump(g.bodyHz * variation, 40.0f, 0.03f, g.bodyTau, seconds);
    Signal s;
    mixInto(s, blast, 0.0f, 0.9f);
    mixInto(s, crack, 0.0f, 0.7f);
    mixInto(s, body, 0.0f, 1.0f);
    // Clipping the finished mix, not each layer, presses the layers into one dense bang.
    softClip(s, 2.5f);
    return s;
}

Signal Tail(Dice& d, const GunVoice& g)
{
    Signal s = sounds::hiss(d, NoiseColour::Brown, g.tail * 0.35f, g.tail, 0.02f);
    lowpass(s, 900.0f);
    return s;
}

// A metal click: a short bright tick with a ring at `hz`.
Signal Click(Dice& d, float hz, float ring)
{
    Signal s = sounds::hiss(d, NoiseColour::White, 0.003f, 0.12f);
    highpass(s, 3000.0f);
    Signal t = sounds::modes({{hz, ring, 0.5f}, {hz * 1.51f, ring * 0.6f, 0.3f}}, 0.12f);
    mixInto(s, t, 0.0f, 0.8f);
    return s;
}

// Metal sliding over metal.
Signal Slide(Dice& d, float hz, float seconds)
{
    // The decay time is half the length, so a longer slide also fades more slowly.
    Signal s = sounds::hiss(d, NoiseColour::Pink, seconds * 0.5f, seconds, 0.01f);
    bandpass(s, hz, 2.0f);
    return s;
}

// A reload as a sequence of handling sounds at their times.
Signal Handling(Dice& d, const GunVoice& g, std::initializer_list<std::pair<float, int>> steps)
{
    Signal s;
    for (auto [at, kind] : steps)
    {
        // Kind 0 is a light click, 1 a slide and any other value a heavier, lower click. For the
        // pistol they are pitched at 2900, 1450 and 1740 Hz.
        if (kind == 0)
            mixInto(s, Click(d, g.mechHz, 0.02f), at, 0.8f);
        else if (kind == 1)
            mixInto(s, Slide(d, g.mechHz * 0.5f, 0.18f), at, 0.7f);
        else
            mixInto(s, Click(d, g.mechHz * 0.6f, 0.05f), at, 1.0f);
    }
    return s;
}

void addGun(SoundRegistry& r, const GunVoice& g)
{
    const std::string gun = g.gun;
    const float variations[] = {1.0f, 0.93f, 1.07f};
    // The factor is copied into the recipe because the array is gone when this function returns; g
    // refers to a table row and may be held by reference.
    for (int i = 0; i < 3; ++i)
        add(r, gun + "_shot_" + std::to_string(i + 1), [&g, v = variations[i]](Dice& d) { return Shot(d, g, v); }, 0.9f);
    add(r, gun + "_tail", [&g](Dice& d) { return Tail(d, g); }, 0.35f);
    add(r, gun + "_dry", [&g](Dice& d) { return Click(d, g.mechHz * 1.2f, 0.015f); }, 0.5f);
    add(r, gun + "_mode", [&g](Dice& d) { return Click(d, g.mechHz * 0.8f, 0.01f); }, 0.4f);
    // Magazine out, magazine in, and for the empty one the slide or bolt too.
    add(r, gun + "_reload", [&g](Dice& d) { return Handling(d, g, {{0.1f, 1}, {0.6f, 2}, {0.7f, 0}}); }, 0.6f);
    add(
        r, gun + "_reload_empty",
        [&g](Dice& d) { return Handling(d, g, {{0.1f, 1}, {0.6f, 2}, {0.7f, 0}, {1.2f, 1}, {1.35f, 2}}); }, 0.6f);
    add(r, gun + "_insert", [&g](Dice& d) { return Handling(d, g, {{0.0f, 1}, {0.12f, 2}}); }, 0.55f);
}

void addItemSounds(SoundRegistry& r)
{
    add(r, "equip", [](Dice& d) { return Handling(d, kGuns[0], {{0.0f, 1}, {0.15f, 0}}); }, 0.4f);
    add(r, "unequip", [](Dice& d) { return Slide(d, 1200.0f, 0.2f); }, 0.3f);
    add(
        r, "casing_drop",
        [](Dice&) {
            // Uses no random draws, so every seed gives the same three bounces: at 0, 0.09 and
            // 0.18 s, with gains 1, 1/2 and 1/3.
            Signal s;
            for (int i = 0; i < 3; ++i)
                mixInto(s, sounds::modes({{4200.0f, 0.03f, 0.6f}, {6100.0f, 0.02f, 0.3f}}, 0.1f),
                        float(i) * 0.09f, 1.0f / float(i + 1));
            return s;
        },
        0.3f);
    add(r, "flashlight_on", [](Dice& d) { return Click(d, 1900.0f, 0.01f); }, 0.45f);
    add(r, "flashlight_off", [](Dice& d) { return Click(d, 1500.0f, 0.01f); }, 0.45f);
    // Packaging torn open, then cloth wrapped.
    add(
        r, "medkit_use",
        [](Dice& d) {
            Signal s = Slide(d, 3000.0f, 0.35f);
            // The wraps start at 0.5, 0.85, 1.2 and 1.55 s and last 0.3 s each, leaving short
            // gaps; the first begins after the 0.35 s tear has ended.
            for (int i = 0; i < 4; ++i)
                mixInto(s, Slide(d, 800.0f, 0.3f), 0.5f + 0.35f * float(i), 0.6f);
            return s;
        },
        0.5f);
    add(
        r, "bandage_use",
        [](Dice& d) {
            Signal s;
            // Starts are 0.3 s apart, the length of a slide, so the wraps follow without a gap.
            for (int i = 0; i < 3; ++i)
                mixInto(s, Slide(d, 700.0f, 0.3f), 0.3f * float(i), 0.6f);
            return s;
        },
        0.45f);
}

void addRecipes(SoundRegistry& r)
{
    // Nine sounds for each of the four guns, plus seven item sounds, make 43 names.
    for (const GunVoice& g : kGuns)
        addGun(r, g);
    addItemSounds(r);
}

} // namespace

void addWeaponSounds(SoundRegistry& registry) { registry.addSet("weapons", addRecipes); }

AudioClipRef weaponSound(Runtime& runtime, std::string_view name)
{
    // Called for its side effect: it gives a runtime without audio a headless service, so the
    // pointer used on the next line isn't null.
    AudioService::engineOf(runtime);
    SoundRegistry& registry = runtime.service<AudioService>()->sounds();
    addWeaponSounds(registry);
    return registry.get(name);
}

} // namespace hf

/*
 * Places looping sounds in a level as scene objects, and synthesizes the water, drip and hum loops
 * as sample data. Each generator fills one period at kLoopRate, shapes it, sets the level with
 * normalize as the last step before toClip, and takes its randomness from the caller's Dice.
 */
#include "content/levels/LevelSounds.h"

#include "content/kit/Pieces.h"
#include "content/sounds/GameSounds.h"
#include "platform/core/Scene.h"

#include <cmath>

namespace hf
{

void placeLoops(Scene& scene, std::initializer_list<PlacedLoop> loops)
{
    for (const PlacedLoop& l : loops)
    {
        // Loops of one clip share an object name: the basement's three hums are all
        // "Sound_light_hum", so the name does not single one out.
        GameObject& o = scene.createObject(std::string("Sound_") + l.clip);
        o.transform().setPosition(l.at);
        kit::sound(o, {.clip = gameSound(scene.runtime(), l.clip),
                       .loop = true,
                       .playOnAwake = true,
                       .volume = l.volume,
                       .group = "SFX",
                       .spatialBlend = 1.0f});
    }
}

} // namespace hf

namespace hf::sounds
{
using namespace synth;

AudioClipRef waterFlow(const std::string& name, Dice& d)
{
    const float period = 8.0f;
    Stereo s = noiseBed(
        d, NoiseColour::Pink, period, [](Signal& n) { bandpass(n, 700.0f, 0.6f); }, kLoopRate);
    // Gurgles: a slow swell over the rush.
    Signal swell = wobble(d, period, 1.5f, 0.5f, kLoopRate);
    // One swell scales both channels, so the gurgle does not shift the sound between left and
    // right. The swell is made with the bed's period and rate, which the shared index relies on.
    for (Signal* ch : {&s.left, &s.right})
        for (std::size_t i = 0; i < ch->size(); ++i)
            (*ch)[i] *= swell[i];
    normalize(s, 0.6f);
    return toClip(name, s);
}

AudioClipRef waterDrip(const std::string& name, Dice& d)
{
    const float period = 5.0f;
    Signal s(period, kLoopRate);
    for (int i = 0; i < 4; ++i)
    {
        // A drop is a short rising plink: the bubble it leaves rings upwards.
        const float hz = d.range(900.0f, 1500.0f);
        Signal drop = thump(hz, hz * 1.8f, -0.02f, 0.035f, 0.25f, kLoopRate);
        // Starts are drawn up to 4.7 s, leaving a drop 0.3 s to ring before the 5 s loop ends.
        // Drops are placed independently, so two may overlap.
        mixInto(s, drop, d.range(0.0f, period - 0.3f), d.range(0.5f, 1.0f));
    }
    highpass(s, 300.0f);
    normalize(s, 0.5f);
    return toClip(name, s);
}

AudioClipRef lightHum(const std::string& name, Dice& d)
{
    const float period = 4.0f;
    Signal s(period, kLoopRate);
    Signal flutter = wobble(d, period, 6.0f, 0.3f, kLoopRate);
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        const double t = double(i) / double(kLoopRate);
        // 50 Hz over 4 s is 200 whole cycles, and its multiples below are whole too, so the wave
        // meets itself at the loop point. A period of 4.01 s would leave half a cycle and a click.
        const double w = kTwoPi * 50.0 * t;
        const float hum = float(std::sin(w) + 0.6 * std::sin(2 * w) + 0.3 * std::sin(3 * w));
        // The buzz: the odd harmonics of a clipped mains wave.
        const float buzz = float(0.15 * std::sin(7 * w) + 0.1 * std::sin(11 * w));
        s[i] = (hum + buzz) * flutter[i];
    }
    normalize(s, 0.4f);
    return toClip(name, s);
}

} // namespace hf::sounds

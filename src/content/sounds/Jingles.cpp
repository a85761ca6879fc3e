/*
 * Builds the short musical cues: the win and lose jingles, the two pick-ups and the plain beeps.
 * Notes are given in semitones from A4 or directly in hertz, and are laid into a buffer at set
 * times, so the timing lives in the offsets passed to the mixer. The jingles are stereo and the
 * rest mono. Effects come after the mixing and normalizing comes last, because reverb and fades
 * change the peak.
 */
#include "content/sounds/SoundRecipes.h"

#include <cmath>

namespace hf::sounds
{
using namespace synth;

AudioClipRef winJingle(const std::string& name, Dice& d)
{
    Stereo s = silentStereo(2.8f);
    const float arpeggio[] = {3.0f, 7.0f, 10.0f, 15.0f}; // C5 E5 G5 C6
    // The notes start at 0, 0.11, 0.22 and 0.33 s and step from left to right. The pad chord below
    // enters at 0.33 s, together with the top note.
    for (int i = 0; i < 4; ++i)
        mixStereo(s, bell(noteHz(arpeggio[i]), 0.6f, 1.5f), 0.11f * float(i), 0.35f, -0.45f + 0.3f * float(i));
    const Adsr env{0.04f, 0.3f, 0.7f, 0.8f};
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
    for (int i = 0; i < 4; ++i)
    {
        Signal note = wahNote(noteHz(line[i]), 0.5f, 1800.0f, 300.0f, 0.12f, 0.2f);
        // Notes last 0.5 s but start 0.38 s apart, so each overlaps the next. The chord and thump
        // at 1.52 s fall on the fifth step, 4 * 0.38.
        mixStereo(s, note, 0.38f * float(i), 0.5f, i % 2 ? 0.25f : -0.25f);
    }
    const Adsr env{0.02f, 0.6f, 0.6f, 1.2f};
    for (float semis : {-33.0f, -32.0f, -26.0f}) // C2 Db2 G2
        mixStereo(s, sawPad(noteHz(semis), 2.2f, env, 0.6f, 420.0f), 1.52f, 0.4f, d.range(-0.3f, 0.3f));
    mixStereo(s, thump(80.0f, 35.0f, 0.1f, 0.8f, 2.0f), 1.52f, 0.7f, 0.0f);
    s = reverb(s, {0.8f, 0.5f, 0.4f, 1.0f, 1.0f});
    fadeOut(s.left, 0.4f);
    fadeOut(s.right, 0.4f);
    normalize(s, 0.85f);
    return toClip(name, s);
}

AudioClipRef documentPickup(const std::string& name, Dice& d)
{
    Signal s(1.0f);
    Signal paper = hiss(d, NoiseColour::White, 0.06f, 0.2f, 0.005f);
    highpass(paper, 2500.0f);
    // The wobble swings the level between 0.05 and 1 to roughen the smooth hiss.
    multiply(paper, wobble(d, 0.2f, 180.0f, 0.95f));
    mixInto(s, paper, 0.0f, 0.5f);
    mixInto(s, bell(noteHz(22.0f), 0.35f, 0.9f), 0.03f, 0.45f); // E6
    mixInto(s, bell(noteHz(29.0f), 0.35f, 0.85f), 0.12f, 0.4f); // B6
    reverbInPlace(s, {0.5f, 0.4f, 0.25f, 1.0f, 0.3f});
    fadeOut(s, 0.1f);
    trimTail(s);
    normalize(s, 0.7f);
    return toClip(name, s);
}

AudioClipRef coinPickup(const std::string& name, Dice&)
{
    Signal s(0.6f);
    auto note = [&](float hz, float at, float seconds, float tau) {
        Signal sq = tone(Waveform::Square, hz, seconds);
        lowpass(sq, 5000.0f);
        Signal si = tone(Waveform::Sine, hz, seconds);
        mixInto(si, sq, 0.0f, 0.35f);
        applyExpDecay(si, tau, 0.002f, 0.002f);
        // The first note is cut after 0.075 s, still at about 93 percent of its level, and would
        // click without this fade. The second starts at that same moment.
        fadeOut(si, 0.005f);
        mixInto(s, si, at, 0.6f);
    };
    note(987.77f, 0.0f, 0.075f, 1.0f);   // B5
    note(1318.5f, 0.075f, 0.45f, 0.18f); // E6
    reverbInPlace(s, {0.4f, 0.4f, 0.15f, 1.0f, 0.2f});
    trimTail(s);
    normalize(s, 0.7f);
    return toClip(name, s);
}

AudioClipRef beep(const std::string& name, float hz, float seconds, float tau)
{
    Signal s = tone(Waveform::Sine, hz, seconds);
    mixInto(s, tone(Waveform::Sine, hz * 2.0f, seconds), 0.0f, 0.15f);
    // Only ringing beeps, with tau below 1, get the fifth above: beep_go adds 1980 Hz to its 1320.
    mixInto(s, tone(Waveform::Sine, hz * 1.5f, seconds), 0.0f, tau < 1.0f ? 0.2f : 0.0f);
    applyExpDecay(s, tau, 0.003f, 0.003f);
    fadeOut(s, 0.04f);
    normalize(s, 0.6f);
    return toClip(name, s);
}

} // namespace hf::sounds

/*
 * Renders the ambience and music as clips that repeat without a seam. Each piece fixes its period
 * first and then makes its parts fit it, either by giving a steady tone whole cycles or by
 * wrapping notes that run past the end round to the start. The filter sweep and the reverb use
 * loop forms for the same reason. The buffers and the generators are given kLoopRate alike, so a
 * new part must be given it too.
 */
#include "content/sounds/SoundRecipes.h"

#include <cmath>

namespace hf::sounds
{
using namespace synth;

AudioClipRef droneAmbience(const std::string& name, Dice& d)
{
    const int R = kLoopRate;
    const float period = 12.0f;
    Stereo s = silentStereo(period, R);
    int k = 0;
    for (float semis : {-31.0f, -24.0f, -19.0f, -16.0f}) // D2 A2 D3 F3: D minor
    {
        for (float detune : {-0.08f, 0.08f})
        {
            Signal v(period, R);
            Oscillator saw(Waveform::Saw, d.range(0.0f, 1.0f));
            // Rounding to whole cycles makes the saw end where it began, whatever its random
            // starting phase. For D2, 73.416 Hz, the detuned pair becomes 880 and 882 cycles in 12
            // s, so they beat twice per loop.
            const float hz = loopHz(noteHz(semis) + detune, period);
            for (float& x : v.samples)
                x = saw.next(hz, R);
            // The counter alternates with the detune, so the lower copy of each note sits left and
            // the higher right, which widens the sound.
            mixStereo(s, v, 0.0f, 0.12f, (k++ % 2) ? 0.35f : -0.35f);
        }
    }
    for (Signal* ch : {&s.left, &s.right})
        *ch = processLoop(*ch, 0.5f, [&](Signal& x) {
            Biquad f(Biquad::Kind::Lowpass, 400.0f, 1.0f, R);
            for (std::size_t i = 0; i < x.size(); ++i)
            {
                if (i % 64 == 0)
                {
                    float t = float(double(i) / x.rate);
                    // One sine cycle spans the period, so the cutoff moves between 280 and 720 Hz
                    // and is back at its start when the loop repeats. It is updated every 64
                    // frames to spare recomputing the filter for each one.
                    f.set(500.0f + 220.0f * std::sin(float(kTwoPi) * t / period), 1.0f);
                }
                x[i] = f.process(x[i]);
            }
        });
    Stereo wind = noiseBed(
        d, NoiseColour::Pink, period, [](Signal& n) { bandpass(n, 600.0f, 0.7f); }, R);
    mixInto(s.left, wind.left, 0.0f, 0.2f);
    mixInto(s.right, wind.right, 0.0f, 0.2f);
    s = reverbLoop(s, {0.85f, 0.4f, 0.4f, 1.0f, 0.0f}, 3.0f);
    normalize(s, 0.7f);
    return toClip(name, s);
}

// A slow chord loop with a music-box line: the level's world music.
AudioClipRef worldMusic(const std::string& name, Dice& d)
{
    const int R = kLoopRate;
    const float period = 16.0f;
    Stereo s = silentStereo(period, R);
    struct Chord
    {
        float at, length;
        std::initializer_list<float> notes;
    };
    const Adsr env{1.5f, 1.0f, 0.8f, 2.0f};
    const Chord chords[] = {
        {0.0f, 8.0f, {-31.0f, -28.0f, -24.0f, -19.0f}},  // Dm
        {8.0f, 4.0f, {-35.0f, -31.0f, -28.0f, -23.0f}},  // Bb
        {12.0f, 4.0f, {-36.0f, -32.0f, -29.0f, -24.0f}}, // A
    };
    // Each pad is held for nearly its chord's length and released over 2 s into the next chord.
    // The last starts at 12 s and is 6 s long, so its final 2 s wrap under the first chord.
    for (const Chord& c : chords)
        for (float n : c.notes)
            mixStereoWrapped(s, sawPad(noteHz(n), c.length + 2.0f, env, c.length - 0.2f, 900.0f, R), c.at, 0.13f,
                             d.range(-0.5f, 0.5f));
    struct Note
    {
        float at, semis;
    };
    const Note melody[] = {{1.0f, 5.0f}, {3.0f, 8.0f},  {4.5f, 12.0f}, {6.0f, 10.0f},
                           {9.0f, 8.0f}, {10.5f, 5.0f}, {13.0f, 7.0f}, {14.5f, 4.0f}};
    for (const Note& n : melody)
        mixStereoWrapped(s, bell(noteHz(n.semis), 1.2f, 3.0f, R), n.at, 0.18f, d.range(-0.6f, 0.6f));
    // Eight thumps 2 s apart fill the 16 s exactly, which keeps the pulse even across the seam.
    for (int b = 0; b < 8; ++b)
        mixStereoWrapped(s, thump(70.0f, 40.0f, 0.04f, 0.25f, 0.8f, R), 2.0f * float(b), 0.25f, 0.0f);
    s = reverbLoop(s, {0.85f, 0.45f, 0.45f, 1.0f, 0.0f}, 3.0f);
    normalize(s, 0.75f);
    return toClip(name, s);
}

// Arpeggiated plucks over open chords: the tour music before play starts.
AudioClipRef introMusic(const std::string& name, Dice& d)
{
    const int R = kLoopRate;
    const float beat = 60.0f / 90.0f;
    const float period = 24.0f * beat; // 16 s
    Stereo s = silentStereo(period, R);
    const float chords[4][4] = {
        {-12.0f, -5.0f, 0.0f, 3.0f},    // Am
        {-16.0f, -9.0f, -4.0f, 0.0f},   // F
        {-21.0f, -14.0f, -9.0f, -5.0f}, // C
        {-17.0f, -10.0f, -5.0f, -1.0f}, // E
    };
    const Adsr env{0.8f, 1.0f, 0.7f, 1.5f};
    for (int c = 0; c < 4; ++c)
    {
        // Four chords of six beats make up the 24-beat period, so chords start at 0, 4, 8 and 12
        // s. Changing their number or length means changing the period as well.
        const float at = float(c) * 6.0f * beat;
        for (float n : chords[c])
            mixStereoWrapped(s, padVoice(noteHz(n - 12.0f), 6.0f * beat + 1.5f, env, 6.0f * beat - 0.1f, R), at, 0.1f,
                             d.range(-0.4f, 0.4f));
        // These index the chord's four notes and must stay within 0 to 3. Twelve plucks at half a
        // beat each fill the chord's six beats.
        const int order[] = {0, 1, 2, 3, 2, 1, 0, 2, 3, 1, 2, 3};
        for (int e = 0; e < 12; ++e)
        {
            Signal pluck = tone(Waveform::Triangle, noteHz(chords[c][order[e]] + 12.0f), 0.5f, R);
            lowpass(pluck, 2500.0f);
            applyExpDecay(pluck, 0.25f, 0.002f, 0.002f);
            mixStereoWrapped(s, pluck, at + float(e) * beat * 0.5f, 0.16f, e % 2 ? 0.35f : -0.35f);
        }
    }
    s = reverbLoop(s, {0.8f, 0.45f, 0.4f, 1.0f, 0.0f}, 2.5f);
    normalize(s, 0.75f);
    return toClip(name, s);
}

} // namespace hf::sounds

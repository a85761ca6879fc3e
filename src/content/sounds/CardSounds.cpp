/*
 * Synthesises the speed-up pickup, the music loop that goes with it, and the chimes that open and
 * close a reveal. addCardSounds registers them as the set "cards", and each generator seeds its
 * own Dice before calling its recipe. cardSound registers nothing itself and passes the name on to
 * gameSound. The one-shots may ring out into a faded tail, while the music has to keep to an exact
 * period.
 */
#include "content/sounds/CardSounds.h"

#include "content/sounds/GameSounds.h"
#include "content/sounds/SoundKit.h"
#include "content/sounds/SoundShapes.h"
#include "platform/audio/SoundRegistry.h"
#include "platform/core/Runtime.h"

#include <functional>

namespace hf
{
namespace sounds
{
namespace
{
using namespace synth;

// A rising sweep under two quick bells: something to run with.
AudioClipRef speedUpPickup(const std::string& name, Dice& d)
{
    Signal s(0.9f);
    // Three octaves up in 0.35 s; the bells enter at 0.28 and 0.36 s, as the sweep arrives.
    Signal rise = sweep(Waveform::Saw, 220.0f, 1760.0f, 0.35f);
    lowpass(rise, 3000.0f);
    applyExpDecay(rise, 0.15f, 0.01f, 0.2f);
    mixInto(s, rise, 0.0f, 0.35f);
    Signal air = hiss(d, NoiseColour::White, 0.12f, 0.4f, 0.02f);
    highpass(air, 4000.0f);
    mixInto(s, air, 0.05f, 0.25f);
    // noteHz counts semitones from A4, so 15 gives 440 * 2^(15/12), about 1046.5 Hz.
    mixInto(s, bell(noteHz(15.0f), 0.25f, 0.6f), 0.28f, 0.4f);   // C6
    mixInto(s, bell(noteHz(22.0f), 0.25f, 0.55f), 0.36f, 0.35f); // G6
    reverbInPlace(s, {0.5f, 0.4f, 0.25f, 1.0f, 0.3f});
    // The fade comes before the trim and the peak is set last, on what is left of the clip.
    fadeOut(s, 0.1f);
    trimTail(s);
    normalize(s, 0.75f);
    return toClip(name, s);
}

// A driving loop at 150 beats a minute: pulsing bass, ticking hats and an
// arpeggio in the world music's key, so the switch back sits well.
AudioClipRef speedUpMusic(const std::string& name, Dice& d)
{
    const int R = kLoopRate;
    const float beat = 60.0f / 150.0f;
    // Sixteen beats of 0.4 s make 6.4 s. Every part below fills exactly that: 4 bars of 8
    // half-beat bass notes, 16 kicks and hats, and 32 half-beat plucks. A change to one count has
    // to keep this sum, or the loop gets a gap or doubled notes.
    const float period = 16.0f * beat;
    Stereo s = silentStereo(period, R);
    const float bass[] = {-31.0f, -31.0f, -35.0f, -36.0f}; // D2 D2 Bb1 A1, a bar each
    for (int bar = 0; bar < 4; ++bar)
        for (int e = 0; e < 8; ++e)
        {
            Signal pulse = tone(Waveform::Saw, loopHz(noteHz(bass[bar]), period), beat * 0.45f, R);
            lowpass(pulse, 500.0f);
            applyExpDecay(pulse, 0.12f, 0.003f, 0.003f);
            // Bar and eighth become beats, then seconds: bar 2, e 3 is (8 + 1.5) * 0.4 = 3.8 s.
            mixStereoWrapped(s, pulse, (float(bar) * 4.0f + float(e) * 0.5f) * beat, 0.3f, 0.0f);
        }
    for (int b = 0; b < 16; ++b)
    {
        mixStereoWrapped(s, thump(110.0f, 45.0f, 0.03f, 0.12f, 0.4f, R), float(b) * beat, 0.5f, 0.0f);
        Signal hat = hiss(d, NoiseColour::White, 0.02f, 0.08f, 0.0005f, R);
        highpass(hat, 7000.0f);
        // Hats fall halfway between the kicks, each at its own random place in the stereo field.
        mixStereoWrapped(s, hat, (float(b) + 0.5f) * beat, 0.15f, d.range(-0.4f, 0.4f));
    }
    const float arp[] = {5.0f, 8.0f, 12.0f, 17.0f}; // D5 F5 A5 D6
    for (int i = 0; i < 32; ++i)
    {
        // Taking off 12 plays the table an octave down: 5 becomes -7, which is D4 at about 294 Hz.
        Signal pluck = tone(Waveform::Square, noteHz(arp[i % 4] - 12.0f), beat * 0.4f, R);
        lowpass(pluck, 2200.0f);
        applyExpDecay(pluck, 0.08f, 0.002f, 0.002f);
        // Sides alternate per note and the pattern has four notes, so the first and third stay on
        // one side, the second and fourth on the other.
        mixStereoWrapped(s, pluck, float(i) * beat * 0.5f, 0.12f, i % 2 ? 0.4f : -0.4f);
    }
    // The reverb has to run round the loop as well; one that began from silence would leave the
    // start drier than the end at each repeat.
    s = reverbLoop(s, {0.6f, 0.4f, 0.3f, 1.0f, 0.0f}, 1.5f);
    normalize(s, 0.75f);
    return toClip(name, s);
}

// A chime climbing a bright chord: the documents light up.
AudioClipRef revealShow(const std::string& name, Dice& d)
{
    Stereo s = silentStereo(2.2f);
    const float notes[] = {5.0f, 12.0f, 17.0f, 24.0f}; // D5 A5 D6 A6
    // Bells enter 0.08 s apart and step across the stereo field from -0.45 to 0.45. The last ends
    // at 0.24 + 1.6 = 1.84 s, within the 2.2 s buffer.
    for (int i = 0; i < 4; ++i)
        mixStereo(s, bell(noteHz(notes[i]), 0.7f, 1.6f), 0.08f * float(i), 0.3f, -0.45f + 0.3f * float(i));
    Signal shimmer = hiss(d, NoiseColour::White, 0.5f, 1.2f, 0.2f);
    bandpass(shimmer, 6000.0f, 2.0f);
    mixStereo(s, shimmer, 0.0f, 0.12f, 0.0f);
    s = reverb(s, {0.7f, 0.4f, 0.35f, 1.0f, 0.6f});
    // fadeOut is called per channel, so both need the same length, or the image would drift to one
    // side as the tail dies.
    fadeOut(s.left, 0.3f);
    fadeOut(s.right, 0.3f);
    normalize(s, 0.8f);
    return toClip(name, s);
}

// The same chime falling and darker: the reveal is over.
AudioClipRef revealHide(const std::string& name, Dice&)
{
    Stereo s = silentStereo(1.8f);
    const float notes[] = {17.0f, 12.0f, 8.0f, 5.0f}; // D6 A5 F5 D5
    // Panned the opposite way to revealShow, from 0.45 to -0.45, and spaced 0.1 s apart. There is
    // no noise layer, so the dice go unused.
    for (int i = 0; i < 4; ++i)
        mixStereo(s, bell(noteHz(notes[i]), 0.45f, 1.2f), 0.1f * float(i), 0.28f, 0.45f - 0.3f * float(i));
    s = reverb(s, {0.6f, 0.5f, 0.3f, 1.0f, 0.5f});
    fadeOut(s.left, 0.3f);
    fadeOut(s.right, 0.3f);
    normalize(s, 0.7f);
    return toClip(name, s);
}

void addRecipes(SoundRegistry& r)
{
    using Recipe = AudioClipRef (*)(const std::string&, Dice&);
    const std::pair<const char*, Recipe> recipes[] = {{"pickup_speedup", speedUpPickup},
                                                      {"music_speedup", speedUpMusic},
                                                      {"reveal_show", revealShow},
                                                      {"reveal_hide", revealHide}};
    // make is copied into the generator, which the registry can call after this local table is
    // gone.
    for (auto [name, make] : recipes)
        addRecipe(r, name, [make = make](const std::string& n, uint64_t seed) {
            Dice dice(seed);
            return make(n, dice);
        });
}

} // namespace
} // namespace sounds

void addCardSounds(SoundRegistry& registry) { registry.addSet("cards", sounds::addRecipes); }

AudioClipRef cardSound(Runtime& runtime, std::string_view name) { return gameSound(runtime, name); }

} // namespace hf

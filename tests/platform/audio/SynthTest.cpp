/*
 * Checks the synthesis functions by measuring the signals they produce instead of comparing them
 * with stored audio. Peaks stand for gain, sign changes for pitch, and the mean step between
 * samples for the colour of noise. Most functions are tried on a plain tone or a constant signal,
 * where the right answer can be worked out by hand. The last tests cover looping, trimming and the
 * step from a signal to a clip.
 */
#include "platform/audio/Synth.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace hf;
using namespace hf::synth;

namespace
{
// Takes the largest absolute sample from the given index on, so a caller can skip a filter's
// settling time. An empty range gives 0.
float peakOf(const Signal& s, std::size_t from = 0)
{
    float p = 0.0f;
    for (std::size_t i = from; i < s.size(); ++i)
        p = std::max(p, std::fabs(s[i]));
    return p;
}

int zeroCrossings(const Signal& s)
{
    int n = 0;
    // Zero counts as positive, so a sample that lands exactly on zero does not add a second
    // crossing. The series 0.5, 0, -0.5 has one.
    for (std::size_t i = 1; i < s.size(); ++i)
        n += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    return n;
}

// Averages the absolute difference between neighbours. It divides by the number of gaps, so the
// signal needs at least two samples.
float meanStep(const Signal& s)
{
    double sum = 0.0;
    for (std::size_t i = 1; i < s.size(); ++i)
        sum += std::fabs(s[i] - s[i - 1]);
    return float(sum / double(s.size() - 1));
}
} // namespace

TEST(Synth, NoiseIsTheSameForASeedAndColouredByItsKind)
{
    // The same seed must repeat sample for sample, and another seed must differ.
    EXPECT_EQ(noise(NoiseColour::Pink, 0.1f, 7).samples, noise(NoiseColour::Pink, 0.1f, 7).samples);
    EXPECT_NE(noise(NoiseColour::Pink, 0.1f, 7).samples, noise(NoiseColour::Pink, 0.1f, 8).samples);
    Signal white = noise(NoiseColour::White, 1.0f, 1), pink = noise(NoiseColour::Pink, 1.0f, 1),
           brown = noise(NoiseColour::Brown, 1.0f, 1);
    for (const Signal* s : {&white, &pink, &brown})
    {
        EXPECT_LE(peakOf(*s), 1.5f);
        EXPECT_GT(peakOf(*s), 0.2f);
    }
    // Redder noise moves less from one sample to the next.
    EXPECT_GT(meanStep(white), 2.0f * meanStep(pink));
    EXPECT_GT(meanStep(pink), 2.0f * meanStep(brown));
}

TEST(Synth, EveryWaveformHasItsPitch)
{
    for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle})
    {
        Signal s = tone(w, 440.0f, 1.0f);
        // Twice a cycle: the saw on its ramp and at its drop.
        EXPECT_NEAR(zeroCrossings(s), 880, 2) << int(w);
        EXPECT_LE(peakOf(s), 1.2f) << int(w);
        EXPECT_GE(peakOf(s), 0.95f) << int(w);
    }
    // A linear sweep from 100 to 400 Hz runs through 250 cycles in its second, with two crossings
    // in each.
    Signal rising = sweep(Waveform::Sine, 100.0f, 400.0f, 1.0f, SweepCurve::Linear);
    EXPECT_NEAR(zeroCrossings(rising), 500, 3); // mean frequency 250 Hz
    EXPECT_NEAR(noteHz(0.0f), 440.0f, 1e-3f);
    // The argument counts semitones from 440 Hz, so twelve down is an octave and halves the
    // frequency.
    EXPECT_NEAR(noteHz(-12.0f), 220.0f, 1e-3f);
}

TEST(Synth, FastSineStaysOnTheTrueSine)
{
    float worst = 0.0f;
    for (int i = 0; i < 10000; ++i)
    {
        double t = i / 10000.0;
        // sinCycle takes its phase in whole cycles, so the reference multiplies by two pi to get
        // radians.
        worst = std::max(worst, std::fabs(sinCycle(t) - float(std::sin(6.283185307179586 * t))));
    }
    EXPECT_LT(worst, 1e-5f);
    // A long steady tone neither grows nor fades.
    Signal s = tone(Waveform::Sine, 1000.0f, 60.0f);
    // Only the last 48000 samples of the minute are measured, where a drift in level would have
    // grown largest.
    EXPECT_NEAR(peakOf(s, s.size() - 48000), 1.0f, 1e-3f);
}

TEST(Synth, FiltersPassAndStopWhereTheyShould)
{
    struct Case
    {
        const char* what;
        std::function<void(Signal&)> filter;
        float hz;
        float minGain;
        float maxGain;
    };
    const Case cases[] = {
        {"lowpass passes lows", [](Signal& s) { lowpass(s, 1000.0f); }, 100.0f, 0.98f, 1.02f},
        {"lowpass stops highs", [](Signal& s) { lowpass(s, 1000.0f); }, 10000.0f, 0.0f, 0.02f},
        {"lowpass -3 dB at cutoff", [](Signal& s) { lowpass(s, 1000.0f); }, 1000.0f, 0.68f, 0.73f},
        {"highpass passes highs", [](Signal& s) { highpass(s, 1000.0f); }, 10000.0f, 0.97f, 1.03f},
        {"highpass stops lows", [](Signal& s) { highpass(s, 1000.0f); }, 100.0f, 0.0f, 0.02f},
        {"bandpass centre", [](Signal& s) { bandpass(s, 1000.0f, 2.0f); }, 1000.0f, 0.97f, 1.03f},
        {"bandpass far below", [](Signal& s) { bandpass(s, 1000.0f, 2.0f); }, 100.0f, 0.0f, 0.06f},
        {"bandpass far above", [](Signal& s) { bandpass(s, 1000.0f, 2.0f); }, 10000.0f, 0.0f, 0.06f},
        {"one-pole lowpass at cutoff", [](Signal& s) { onePoleLowpass(s, 1000.0f); }, 1000.0f, 0.66f, 0.75f},
        {"one-pole highpass stops lows", [](Signal& s) { onePoleHighpass(s, 1000.0f); }, 50.0f, 0.0f, 0.08f},
    };
    for (const Case& c : cases)
    {
        // The tone peaks at about 1, so the peak left after filtering can be read directly as the
        // gain. At the lowpass cutoff, -3 dB is about 0.707, inside the 0.68 to 0.73 allowed.
        Signal s = tone(Waveform::Sine, c.hz, 0.5f);
        c.filter(s);
        float gain = peakOf(s, s.size() / 2); // after the filter has settled
        EXPECT_GE(gain, c.minGain) << c.what;
        EXPECT_LE(gain, c.maxGain) << c.what;
    }
}

TEST(Synth, EnvelopesHaveTheirShape)
{
    const Adsr env{0.1f, 0.1f, 0.5f, 0.2f};
    struct Case
    {
        float t;
        float level;
    };
    // The note is released at 0.5 s. At 0.15 s it is halfway through the decay from 1 to 0.5,
    // hence 0.75; at 0.6 s it is halfway through the release from 0.5, hence 0.25.
    const Case cases[] = {{0.0f, 0.0f}, {0.05f, 0.5f}, {0.1f, 1.0f}, {0.15f, 0.75f}, {0.3f, 0.5f},
                          {0.5f, 0.5f}, {0.6f, 0.25f}, {0.7f, 0.0f}, {1.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(adsrLevel(env, 0.5f, c.t), c.level, 1e-4f) << c.t;
    // Released during the attack: falls from where it had got to.
    EXPECT_NEAR(adsrLevel(env, 0.05f, 0.15f), 0.25f, 1e-4f);

    Signal ones(1.0f);
    std::fill(ones.samples.begin(), ones.samples.end(), 1.0f);
    Signal shaped = ones;
    // On a signal of ones the result is the envelope itself, so it can be compared with adsrLevel
    // sample by sample.
    applyAdsr(shaped, env, 0.5f);
    for (std::size_t i = 0; i < shaped.size(); i += 997)
        EXPECT_NEAR(shaped[i], adsrLevel(env, 0.5f, float(double(i) / shaped.rate)), 2e-3f) << i;

    Signal decayed = ones;
    applyExpDecay(decayed, 0.1f);
    // The second argument of applyExpDecay is the time in which the level falls to 1/e, about
    // 0.368; after three such times about 0.05 is left.
    EXPECT_NEAR(decayed[decayed.frameAt(0.1f)], std::exp(-1.0f), 1e-3f);
    EXPECT_NEAR(decayed[decayed.frameAt(0.3f)], std::exp(-3.0f), 1e-3f);
}

TEST(Synth, MixingWrapsAndLoopsJoinWithoutASeam)
{
    Signal loop(1.0f, 1000);
    Signal blip(0.3f, 1000);
    std::fill(blip.samples.begin(), blip.samples.end(), 1.0f);
    // The blip covers 300 samples from 800, so 200 fit before the end and 100 land at indices 0 to
    // 99. The loop keeps its length.
    mixWrapped(loop, blip, 0.8f);
    EXPECT_EQ(loop.size(), 1000u);
    EXPECT_EQ(loop[799], 0.0f);
    EXPECT_EQ(loop[800], 1.0f);
    EXPECT_EQ(loop[99], 1.0f); // wrapped round
    EXPECT_EQ(loop[100], 0.0f);

    Signal grown(0.5f, 1000);
    mixInto(grown, blip, 0.4f, 2.0f);
    // mixInto extends the target instead: 400 + 300 = 700 samples. Index 650 lies past the old
    // end, so it holds just the blip at gain 2.
    EXPECT_EQ(grown.size(), 700u);
    EXPECT_EQ(grown[650], 2.0f);

    // 10.3 cycles do not loop by themselves; the crossfade hides the join.
    Signal sine = tone(Waveform::Sine, 10.3f, 1.2f, 1000);
    crossfadeLoop(sine, 1.0f, 0.2f);
    // The 1.2 s tone supplies 1000 samples of loop and 200 to fade with; only the loop remains.
    ASSERT_EQ(sine.size(), 1000u);
    float seam = std::fabs(sine[0] - sine[999]);
    // The steepest step of such a sine is 2 pi * 10.3 / 1000, about 0.065 a sample. The join may
    // be at most twice that.
    EXPECT_LT(seam, 2.0f * 6.2832f * 10.3f / 1000.0f);

    // A loop run through a filter as if it had always been repeating: the
    // result is the filter's steady state, the same on every pass.
    Signal square = tone(Waveform::Square, 8.0f, 1.0f, 1000);
    Signal once = processLoop(square, 0.5f, [](Signal& s) { lowpass(s, 40.0f); });
    // By the third pass the filter's start has died away, so samples from 2000 on serve as the
    // steady state.
    Signal three = concat({&square, &square, &square});
    lowpass(three, 40.0f);
    for (std::size_t i = 0; i < 1000; i += 50)
        EXPECT_NEAR(once[i], three[2000 + i], 1e-3f) << i;
}

TEST(Synth, TrimCutsTheSilentTail)
{
    Signal s(1.0f);
    for (std::size_t i = 0; i < 4800; ++i)
        s[i] = 0.5f;
    trimTail(s);
    // No sounding sample may be lost, and at most 300 samples of silence may stay behind.
    EXPECT_GE(s.size(), 4800u);
    EXPECT_LE(s.size(), 4800u + 300u);
}

TEST(Synth, SignalsBecomeClips)
{
    Signal mono = tone(Waveform::Sine, 440.0f, 0.5f);
    AudioClipRef a = toClip("a", mono);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->channels(), 1);
    EXPECT_NEAR(a->length(), 0.5f, 1e-4f);
    Stereo st = pan(mono, 1.0f);
    // A pan of 1 is fully right, so the left channel is silent.
    EXPECT_NEAR(peakOf(st.left), 0.0f, 1e-4f);
    AudioClipRef b = toClip("b", st);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->channels(), 2);
    // Frames count samples per channel, so the stereo clip has as many as the mono signal.
    EXPECT_EQ(b->frames(), mono.size());
}

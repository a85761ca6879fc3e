/*
 * Checks generated sounds as data, with no engine and nothing played. Most tests read one shared
 * catalogue, and the seed test also makes single sounds to compare with it. Together they cover
 * the names, lengths and levels of the clips, repeatability from a seed, variety between footsteps
 * and the joins of loops.
 */
#include "platform/audio/SoundCatalogue.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "platform/core/Log.h"

using namespace hf;

namespace
{
// Made once for the whole suite: a few hundred milliseconds.
const SoundCatalogue& catalogue()
{
    // Built on the first call, by whichever test makes it, and shared read-only afterwards. The
    // seed is 1, which the seed test relies on when it compares with make(name, 1).
    static const SoundCatalogue c = SoundCatalogue::generate(1, 4);
    return c;
}

// Takes one channel out of the interleaved samples, so neighbours in the result are neighbours in
// time.
std::vector<float> channel(const AudioClip& clip, int ch)
{
    std::vector<float> out(clip.frames());
    for (std::size_t i = 0; i < clip.frames(); ++i)
        out[i] = clip.sample(i, ch);
    return out;
}
} // namespace

TEST(SoundCatalogue, EveryNamedSoundIsMadeAndUsable)
{
    const auto names = SoundCatalogue::names();
    // A set drops duplicates, so equal sizes mean no name occurs twice.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    // Stops the test on a mismatch, because the loop indexes both lists together. It also expects
    // them in the same order.
    ASSERT_EQ(catalogue().all().size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        const AudioClipRef& clip = catalogue().all()[i];
        ASSERT_TRUE(clip) << names[i];
        EXPECT_EQ(clip->name(), names[i]);
        EXPECT_GT(clip->length(), 0.1f) << names[i];
        EXPECT_LT(clip->length(), 20.0f) << names[i];
        // Covers frames times channels, so each sample of a stereo clip is checked.
        bool finite = std::all_of(clip->data(), clip->data() + clip->frames() * std::size_t(clip->channels()),
                                  [](float v) { return std::isfinite(v); });
        EXPECT_TRUE(finite) << names[i];
        EXPECT_GT(clip->peak(), 0.3f) << names[i];
        EXPECT_LE(clip->peak(), 1.0f) << names[i];
    }
}

TEST(SoundCatalogue, TheSameSeedMakesTheSameSounds)
{
    for (const char* name : {"footstep_water_2", "chase_loop", "gunshot"})
    {
        // Compares a sound made alone with the one made among all the others: they match only if a
        // sound's randomness does not depend on what was generated before it.
        AudioClipRef a = SoundCatalogue::make(name, 1), b = catalogue().get(name), c = SoundCatalogue::make(name, 2);
        ASSERT_TRUE(a && b && c);
        EXPECT_TRUE(std::equal(a->data(), a->data() + a->frames() * a->channels(), b->data())) << name;
        // A different length already counts as different. Testing it first also keeps std::equal
        // from running past the end of the shorter clip.
        EXPECT_FALSE(c->frames() == a->frames() && std::equal(a->data(), a->data() + a->frames() * a->channels(), c->data()))
            << name;
    }
}

TEST(SoundCatalogue, FootstepVariantsDiffer)
{
    for (Surface s : {Surface::Concrete, Surface::Metal, Surface::Water, Surface::Wood, Surface::Dirt})
    {
        // Each further variant is compared with the first one, again by length before samples.
        auto steps = catalogue().footsteps(s);
        ASSERT_EQ(steps.size(), std::size_t(SoundCatalogue::kFootstepVariants)) << surfaceName(s);
        for (std::size_t i = 1; i < steps.size(); ++i)
            EXPECT_FALSE(steps[i]->frames() == steps[0]->frames() &&
                         std::equal(steps[0]->data(), steps[0]->data() + steps[0]->frames(), steps[i]->data()))
                << surfaceName(s) << " " << i;
    }
}

TEST(SoundCatalogue, LoopsJoinWithoutAClick)
{
    for (const char* name : {"chase_loop", "heartbeat", "ambience_sewer", "ambience_basement", "ambience_drone",
                             "music_world", "music_intro", "music_speedup"})
    {
        AudioClipRef clip = catalogue().get(name);
        ASSERT_TRUE(clip) << name;
        for (int ch = 0; ch < clip->channels(); ++ch)
        {
            // Done per channel, since the jump from left to right within a frame says nothing
            // about a click.
            std::vector<float> s = channel(*clip, ch);
            std::vector<float> steps;
            for (std::size_t i = 1; i < s.size(); ++i)
                steps.push_back(std::fabs(s[i] - s[i - 1]));
            // Puts the 99.9th percentile step in its place without a full sort. For 48000 samples
            // there are 47999 steps and the index is 47951, so 47 steps are ranked above it. Using
            // this and not the largest step keeps a few sharp transients in the sound from
            // excusing a bad seam.
            std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(steps.size() * 999 / 1000), steps.end());
            const float usual = steps[steps.size() * 999 / 1000];
            // On looping, the last sample is followed by the first, so their difference is the
            // step heard at the join.
            EXPECT_LE(std::fabs(s.front() - s.back()), usual) << name << " channel " << ch;
        }
    }
}

TEST(SoundCatalogue, UnknownNamesAreReported)
{
    // When this test runs alone, the catalogue is generated under this capture, so generation
    // itself must log no errors for the count below to hold.
    LogCapture log;
    EXPECT_FALSE(catalogue().get("footstep_lava_1"));
    EXPECT_TRUE(log.contains("no sound \"footstep_lava_1\""));
    EXPECT_FALSE(SoundCatalogue::make("nothing"));
    // Both requests return an empty clip, but only one error may be counted across the two.
    EXPECT_EQ(log.errors(), 1);
}

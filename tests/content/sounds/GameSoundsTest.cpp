/*
 * Checks the game's generated sounds by looking at their samples: level and length, repeatability
 * for a seed, variation between footsteps, and loops whose ends meet. Most tests ask for clips by
 * name through a headless runtime, whose seed decides how they turn out. The last one fills a
 * registry directly and compares the shape a clip declares with the one it has once prepared.
 */
#include "content/sounds/GameSounds.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

using namespace hf;

namespace
{
std::vector<float> channel(const AudioClip& clip, int ch)
{
    std::vector<float> out(clip.frames());
    for (std::size_t i = 0; i < clip.frames(); ++i)
        out[i] = clip.sample(i, ch);
    return out;
}

// The shape is compared first, and the short-circuit matters: the samples of b are read over a's
// length, which would run past the end of a shorter clip.
bool sameSamples(const AudioClip& a, const AudioClip& b)
{
    const std::size_t n = a.frames() * std::size_t(a.channels());
    return a.frames() == b.frames() && a.channels() == b.channels() && std::equal(a.pcm(), a.pcm() + n, b.pcm());
}

RuntimeConfig seeded(uint64_t seed)
{
    RuntimeConfig config;
    config.seed = seed;
    return config;
}

// A headless runtime whose registry holds the game's recipes.
struct Sounds
{
    Runtime rt;
    explicit Sounds(uint64_t seed = 1) : rt(seeded(seed)) {}
    // Asking for a sound by name also registers the recipes, so the registry lists them only after
    // a first call.
    AudioClipRef operator()(std::string_view name) { return gameSound(rt, name); }
    SoundRegistry& registry() { return rt.service<AudioService>()->sounds(); }
};
} // namespace

TEST(GameSounds, EveryNamedSoundIsMadeAndUsable)
{
    Sounds sounds;
    sounds("breath"); // registers the recipes
    const auto names = sounds.registry().names();
    EXPECT_GT(names.size(), 40u);
    for (const std::string& name : names)
    {
        AudioClipRef clip = sounds(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->length(), 0.1f) << name;
        EXPECT_LT(clip->length(), 20.0f) << name;
        EXPECT_GT(clip->peak(), 0.3f) << name;
        EXPECT_LE(clip->peak(), 1.0f) << name;
    }
}

TEST(GameSounds, TheSameSeedMakesTheSameSounds)
{
    Sounds one(1), again(1), two(2);
    for (const char* name : {"footstep_water_2", "heartbeat", "music_intro"})
    {
        AudioClipRef a = one(name), b = again(name), c = two(name);
        ASSERT_TRUE(a && b && c);
        EXPECT_TRUE(sameSamples(*a, *b)) << name;
        // The third clip comes from another seed, which shows that the seed really reaches the
        // recipe; equal samples from equal seeds alone would not prove that.
        EXPECT_FALSE(sameSamples(*a, *c)) << name;
    }
    // An enemy sounds the same in every run.
    EXPECT_TRUE(sameSamples(*one("FATMAN_sting_kill"), *two("FATMAN_sting_kill")));
}

TEST(GameSounds, FootstepVariantsDiffer)
{
    Sounds sounds;
    for (Surface s : kSurfaces)
    {
        auto steps = footstepSounds(sounds.rt, s);
        ASSERT_EQ(steps.size(), std::size_t(kFootstepVariants)) << surfaceName(s);
        // Every later variant is compared with the first one, not with each other.
        for (std::size_t i = 1; i < steps.size(); ++i)
            EXPECT_FALSE(sameSamples(*steps[0], *steps[i])) << surfaceName(s) << " " << i;
    }
}

TEST(GameSounds, LoopsJoinWithoutAClick)
{
    Sounds sounds;
    for (const char* name :
         {"heartbeat", "ambience_drone", "music_world", "music_intro", "Crazy_chase_loop", "Butcher_chase_loop"})
    {
        AudioClipRef clip = sounds(name);
        ASSERT_TRUE(clip) << name;
        for (int ch = 0; ch < clip->channels(); ++ch)
        {
            std::vector<float> s = channel(*clip, ch);
            std::vector<float> steps;
            for (std::size_t i = 1; i < s.size(); ++i)
                steps.push_back(std::fabs(s[i] - s[i - 1]));
            // Finds the step between neighbouring samples that 99.9 percent of the steps do not
            // exceed. With 10,000 steps that is index 9990 in sorted order; nth_element puts it in
            // place without sorting the rest. Taking the very largest would let one sharp attack
            // in the clip excuse a click at the join.
            std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(steps.size() * 999 / 1000), steps.end());
            const float usual = steps[steps.size() * 999 / 1000];
            // When the clip loops, its first sample follows its last, so that jump must be no
            // larger than the usual one.
            EXPECT_LE(std::fabs(s.front() - s.back()), usual) << name << " channel " << ch;
        }
    }
}

TEST(GameSounds, ASoundIsOneClipForTheWholeRun)
{
    Sounds sounds;
    AudioClipRef first = sounds("jingle_win");
    EXPECT_EQ(sounds("jingle_win"), first);
    // Two requests count as one clip, so the second was answered with the first.
    EXPECT_EQ(sounds.registry().handedOut(), 1u);
}

TEST(GameSounds, AnUnknownNameIsAnErrorAndSilence)
{
    Sounds sounds;
    // Captures the log from here on, so the expected error can be checked and counted.
    LogCapture log;
    EXPECT_FALSE(sounds("footstep_lava_1"));
    EXPECT_TRUE(log.contains("No sound recipe is called \"footstep_lava_1\""));
    EXPECT_EQ(log.errors(), 1);
}

// A sound's length is read without making it (headless runs make none), so
// each recipe's declared shape must be the one it makes, whatever the seed.
// Footsteps and landings, whose length the seed draws, declare none.
TEST(GameSounds, EverySoundIsMadeInTheShapeItDeclares)
{
    for (uint64_t seed : {1ull, 977ull})
    {
        // A fresh registry for each seed, without a runtime, keeps clips made with one seed out of
        // the other's check.
        SoundRegistry registry(seed);
        addGameSounds(registry);
        for (const std::string& name : registry.names())
        {
            AudioClipRef clip = registry.get(name);
            ASSERT_TRUE(clip) << name;
            const bool declares = clip->shapeKnown();
            if (!declares && (name.starts_with("footstep_") || name.starts_with("land_")))
                continue; // their length is drawn from the seed
            // Must be read before prepare(), which makes the samples; afterwards the shape is that
            // of the finished clip and the comparison would mean nothing.
            const ClipShape declared = declares ? clip->shape() : ClipShape{};
            LogCapture log;
            clip->prepare();
            const ClipShape made = clip->shape();
            EXPECT_EQ(log.errors(), 0) << name << ": " << (log.lines().empty() ? "" : log.lines().back().text);
            // A clip that declares no shape fails here too, unless the names above exempt it. The
            // message prints the shape that was made, in the form of an initializer.
            EXPECT_TRUE(declares && declared == made)
                << "{\"" << name << "\", {" << made.channels << ", " << made.sampleRate << ", " << made.frames << "}},";
        }
    }
}

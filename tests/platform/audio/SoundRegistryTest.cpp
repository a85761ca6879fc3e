/*
 * Checks how the registry turns named recipes into clips that are made late and once. add stores a
 * recipe, get hands out a clip without running it, and the first read of that clip runs the recipe
 * with a seed derived from the registry's seed and the sound's name. Counters captured by the
 * recipes show when they ran, and a log capture shows how mistakes are reported.
 */
#include "platform/audio/SoundRegistry.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

using namespace hf;

namespace
{
// A one-sample clip holding the low bits of the seed it was made from, and
// a count of how often it was made.
SoundRegistry::Recipe counted(int& made)
{
    // The counter is held by reference, so it must outlive every read that may still run the
    // recipe.
    return [&made](const std::string& name, uint64_t seed) {
        ++made;
        // A seed ending in 345 gives 0.345. Seeds 1000 apart give the same sample, so different
        // samples prove different seeds but equal ones prove less.
        return AudioClip::mono(name, 8000, {float(seed % 1000) / 1000.0f});
    };
}
} // namespace

TEST(SoundRegistry, MakesASoundWhenItIsFirstReadAndKeepsIt)
{
    int made = 0;
    SoundRegistry r;
    r.add("tick", counted(made));
    AudioClipRef first = r.get("tick");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "tick");
    EXPECT_EQ(r.get("tick"), first);
    EXPECT_EQ(made, 0);
    // Asking for the frame count of a clip with no declared shape has to make it; the second call
    // finds it made.
    EXPECT_EQ(first->frames(), 1u);
    EXPECT_EQ(first->frames(), 1u);
    EXPECT_EQ(made, 1);
    // Two gets of one name count as one sound handed out.
    EXPECT_EQ(r.handedOut(), 1u);
}

TEST(SoundRegistry, EachSoundsStreamDependsOnlyOnTheSeedAndItsName)
{
    int made = 0;
    SoundRegistry a(7), b(7), c(8);
    a.add("x", counted(made));
    a.add("y", counted(made));
    b.add("y", counted(made)); // another order, another neighbour
    b.add("x", counted(made));
    c.add("x", counted(made));
    // Equal although the registries added "x" and "y" in opposite order, so the order of adding
    // does not enter the seed.
    EXPECT_EQ(a.get("x")->sample(0, 0), b.get("x")->sample(0, 0));
    EXPECT_EQ(SoundRegistry::streamSeed(7, "x"), SoundRegistry::streamSeed(7, "x"));
    EXPECT_NE(SoundRegistry::streamSeed(7, "x"), SoundRegistry::streamSeed(7, "y"));
    EXPECT_NE(SoundRegistry::streamSeed(7, "x"), SoundRegistry::streamSeed(8, "x"));
    EXPECT_TRUE(c.get("x"));
}

TEST(SoundRegistry, MistakesAreLoggedAndGiveNoSound)
{
    struct Case
    {
        const char* what;
        std::function<AudioClipRef(SoundRegistry&)> run;
        bool handedOut; // a clip, silent
        const char* message;
    };
    const Case cases[] = {
        {"unknown name", [](SoundRegistry& r) { return r.get("thunder"); }, false,
         "No sound recipe is called \"thunder\""},
        {"recipe makes nothing",
         [](SoundRegistry& r) {
             r.add("broken", [](const std::string&, uint64_t) { return AudioClipRef(); });
             return r.get("broken");
         },
         true, "Sound recipe \"broken\" made no sound"},
        {"empty recipe",
         [](SoundRegistry& r) {
             r.add("empty", nullptr);
             return r.get("empty");
         },
         false, "Sound recipe \"empty\" is empty"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SoundRegistry r;
        LogCapture log;
        AudioClipRef clip = c.run(r);
        EXPECT_EQ(bool(clip), c.handedOut);
        if (clip)
        {
            // With no declared shape, a failed recipe leaves zero frames. This read also runs the
            // recipe, so it must come before the log is checked.
            EXPECT_EQ(clip->frames(), 0u);
        }
        EXPECT_TRUE(log.contains(c.message));
    }
}

TEST(SoundRegistry, ASecondRecipeUnderATakenNameIsRefused)
{
    int first = 0, second = 0;
    SoundRegistry r;
    LogCapture log;
    r.add("step", counted(first));
    r.add("step", counted(second));
    EXPECT_TRUE(log.contains("A sound recipe called \"step\" is already registered"));
    EXPECT_EQ(r.get("step")->frames(), 1u);
    // The first recipe stays in force and the refused one is not run.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST(SoundRegistry, ASetOfRecipesIsAddedOnce)
{
    int made = 0, calls = 0;
    SoundRegistry r;
    LogCapture log;
    auto addMine = [&](SoundRegistry& into) {
        ++calls;
        into.add("mine", counted(made));
    };
    r.addSet("mine", addMine);
    r.addSet("mine", addMine);
    // The second call is recognised by the set's name and does not run the function again, which
    // would have tried to add "mine" twice.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.errors(), 0);
    EXPECT_EQ(r.names(), std::vector<std::string>{"mine"});
}

/*
 * Checks how a clip is picked from a list and how SoundPlayer plays it, mostly without an audio
 * engine. ItemSelection turns the last index and a method into an element, and SoundPlayer keeps
 * that index between plays. A fake source records clip names, volumes and the latest pitch, so the
 * tests can compare whole play orders. Tests that draw random numbers over many rounds set the
 * seed first, which makes their runs repeatable.
 */
#include "framework/core/SoundPlayer.h"
#include "framework/core/ItemSelection.h"

#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Travane;
using Method = ItemSelection::Method;

namespace
{

// Eight silent samples are enough, since the tests look only at the name.
hf::AudioClipRef Clip(const std::string& name) { return hf::AudioClip::mono(name, 8000, std::vector<float>(8, 0.0f)); }

std::vector<hf::AudioClipRef> Clips(int n)
{
    std::vector<hf::AudioClipRef> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Clip("c" + std::to_string(i)));
    return out;
}

// Stands in for an audio source: Play is a template, so a type with these two calls is accepted
// without a common base class.
struct FakeSource
{
    std::vector<std::string> played;
    std::vector<float> volumes;
    float pitch = 1.0f;
    void setPitch(float p) { pitch = p; }
    void playOneShot(const hf::AudioClipRef& clip, float volume)
    {
        played.push_back(clip->name());
        volumes.push_back(volume);
    }
};

} // namespace

TEST(ItemSelectionTest, EmptyOrAbsentListsGiveNothing)
{
    std::vector<int> empty;
    int last = 4;
    EXPECT_EQ(ItemSelection::Select(empty, last, Method::Random), nullptr);
    EXPECT_EQ(ItemSelection::Select<int>(nullptr, last, Method::Sequence), nullptr);
    // A selection that finds nothing must leave the caller's index as it was.
    EXPECT_EQ(last, 4);
}

TEST(ItemSelectionTest, SequenceWrapsFromAnyStart)
{
    // The index is advanced and then wrapped into 0..2. From 7 it becomes 8, which wraps to 2 and
    // gives 12. From -5 it becomes -4, which must wrap to 2 as well, although the % operator alone
    // would yield -1.
    std::vector<int> list{10, 11, 12};
    for (auto [start, expected] :
         {std::pair{-1, 10}, std::pair{0, 11}, std::pair{2, 10}, std::pair{-5, 12}, std::pair{7, 12}})
    {
        int last = start;
        EXPECT_EQ(*ItemSelection::Select(list, last, Method::Sequence), expected) << start;
    }
}

TEST(ItemSelectionTest, RandomExcludeLastNeverRepeats)
{
    hf::Random::setSeed(21);
    for (int count : {2, 3, 5})
    {
        // Each value equals its own index, so a pick can serve directly as a position in the seen
        // counters.
        std::vector<int> list;
        for (int i = 0; i < count; ++i)
            list.push_back(i);
        // With -1 no element counts as the last one, so the first pick is free.
        int last = -1;
        int previous = -1;
        std::vector<int> seen(std::size_t(count), 0);
        for (int i = 0; i < 300; ++i)
        {
            int pick = *ItemSelection::Select(list, last, Method::RandomExcludeLast);
            ASSERT_NE(pick, previous) << count << " elements, pick " << i;
            previous = pick;
            ++seen[std::size_t(pick)];
        }
        for (int n : seen)
            EXPECT_GT(n, 0) << "every element comes up with " << count;
    }
    // Index 0 is the only element and also the last one, so excluding it would leave nothing. The
    // rule gives way and the element repeats.
    std::vector<int> single{7};
    int last = 0;
    EXPECT_EQ(*ItemSelection::Select(single, last, Method::RandomExcludeLast), 7);
}

TEST(SoundPlayerTest, OneClipPlaysUnderEveryMethod)
{
    FakeSource source;
    SoundPlayer p(Clips(1));
    // The last value is a cast from a plain number, and a single clip has to play even then.
    for (Method m : {Method::Random, Method::RandomExcludeLast, Method::Sequence, Method(9)})
        p.Play(m, &source, 1.0f);
    EXPECT_EQ(source.played, std::vector<std::string>(4, "c0"));
}

TEST(SoundPlayerTest, TwoClipsAlternateStrictly)
{
    hf::Random::setSeed(2);
    FakeSource source;
    SoundPlayer p(Clips(2));
    // Without a method argument the previous clip is avoided, which with two clips leaves just the
    // other one.
    for (int i = 0; i < 10; ++i)
        p.Play(&source, 1.0f);
    for (std::size_t i = 1; i < source.played.size(); ++i)
        EXPECT_NE(source.played[i], source.played[i - 1]);
}

TEST(SoundPlayerTest, SequenceStartsAtTheFirstClip)
{
    FakeSource source;
    SoundPlayer p(Clips(3));
    for (int i = 0; i < 4; ++i)
        p.Play(Method::Sequence, &source, 1.0f);
    EXPECT_EQ(source.played, (std::vector<std::string>{"c0", "c1", "c2", "c0"}));
}

TEST(SoundPlayerTest, VolumeAndPitchRanges)
{
    hf::Random::setSeed(9);
    FakeSource source;
    SoundPlayer p(Clips(2));
    for (int i = 0; i < 200; ++i)
    {
        p.Play(&source, 0.5f);
        // The asked volume of 0.5 is scaled by a random factor between 0.5 and 0.75, giving 0.25
        // to 0.375.
        ASSERT_GE(source.volumes.back(), 0.25f);
        ASSERT_LE(source.volumes.back(), 0.375f);
        ASSERT_GE(source.pitch, 0.9f);
        ASSERT_LE(source.pitch, 1.1f);
    }
    p.m_VolumeMultiplier = 2.0f;
    // Equal ends take the chance out of the range, so the result is exactly 1 times the multiplier
    // 2.
    p.m_VolumeRange = {1.0f, 1.0f};
    EXPECT_EQ(p.GetVolume(), 2.0f);
}

TEST(SoundPlayerTest, NothingPlaysWithoutSourceOrClips)
{
    FakeSource source;
    SoundPlayer empty;
    empty.Play(&source, 1.0f);
    SoundPlayer some(Clips(2));
    // The type is spelled out because it can't be deduced from nullptr.
    some.Play<FakeSource>(nullptr, 1.0f);
    EXPECT_TRUE(source.played.empty());
    // A play without a source must not use up a turn in the sequence.
    EXPECT_EQ(some.m_LastClipPlayed, -1);
    // There is no runtime in this test, so with no clips these calls have to return quietly.
    empty.Play2D(Method::Random, 1.0f);
    empty.PlayAtPosition(Method::Random, {}, 1.0f);
}

TEST(SoundPlayerTest, ClonesShareTheListButNotTheIndex)
{
    FakeSource source;
    SoundPlayer a(Clips(3));
    // Cloned before anything was played, so b begins at c0 even after a has moved on to c1.
    SoundPlayer b = a.Clone();
    a.Play(Method::Sequence, &source, 1.0f);
    a.Play(Method::Sequence, &source, 1.0f);
    b.Play(Method::Sequence, &source, 1.0f);
    EXPECT_EQ(source.played, (std::vector<std::string>{"c0", "c1", "c0"}));
    EXPECT_EQ(a.m_Clips, b.m_Clips);
}

/*
 * Exercises the clock and the scene-wide component lookup that FrameworkContext offers, with real
 * runtimes stepped frame by frame. A probe component samples Now(), its own component time and
 * AudioUtils::Instance() during its update, and the tests compare those samples afterwards. The
 * lookup is checked for misses, inactive objects, caching and renewal after destruction. Two
 * runtimes living side by side must not mix their time or instances, and a context without a
 * runtime reads a time set by hand.
 */
#include "framework/core/FrameworkContext.h"

#include "framework/core/AudioUtils.h"
#include "framework/core/Entity.h"
#include "framework/core/SoundPlayer.h"
#include "framework/SceneFixture.h"
#include "platform/audio/AudioService.h"
#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Travane;

namespace
{

// Records, every frame, what the framework reads while its runtime runs.
class FrameProbe : public hf::Component
{
    HF_COMPONENT(FrameProbe)
public:
    struct Reading
    {
        float now, clock;
        AudioUtils* audio;
    };
    std::vector<Reading> readings;
    // Both times are taken within one update, so they belong to the same frame and can be compared
    // exactly.
    void update() override { readings.push_back({Now(), time().time(), AudioUtils::Instance()}); }
};

// A scene-wide single instance of a kind the context has never heard of.
class Director : public hf::Component
{
    HF_COMPONENT(Director)
};

// The check for an empty list comes first because the loop alone would pass if the probe had never
// updated.
void ExpectFollowedItsOwnClock(const FrameProbe& probe)
{
    ASSERT_FALSE(probe.readings.empty());
    for (const auto& r : probe.readings)
        EXPECT_FLOAT_EQ(r.now, r.clock);
}

class FrameworkContextTest : public ::testing::Test, public fwtest::SceneFixture
{
protected:
    // Zero elapsed time is passed to the engine, so counting does not itself move playback on.
    int VoicesOf(const char* clip)
    {
        hf::AudioEngine& engine = hf::AudioService::engineOf(rt);
        engine.update(0.0f);
        int n = 0;
        for (const auto& v : engine.snapshot().voices)
            n += v.clip == clip;
        return n;
    }
};

} // namespace

TEST_F(FrameworkContextTest, DestroyingAnEntityDoesNotStopTheClock)
{
    // Both orders are tried because the clock must depend on neither the first nor the last entity
    // to wake.
    for (bool destroyFirst : {true, false})
    {
        SCOPED_TRACE(destroyFirst ? "entity that woke first" : "entity that woke last");
        hf::GameObject& first = object("first");
        first.addComponent<Entity>();
        hf::GameObject& last = object("last");
        last.addComponent<Entity>();
        AudioUtils& audio = object("audio").addComponent<AudioUtils>();
        FrameProbe& probe = object("probe").addComponent<FrameProbe>();
        frames(20);

        scene().destroy(destroyFirst ? first : last);
        // Together with the 20 frames before, this makes 60 frames of 1/60 s, so the clock stands
        // near 1 s, well past the 0.9 checked below.
        frames(40);
        EXPECT_FLOAT_EQ(Now(), rt.clock().time()) << "between frames";
        EXPECT_GT(Now(), 0.9f);
        ExpectFollowedItsOwnClock(probe);
        EXPECT_EQ(probe.readings.back().audio, &audio);
        // 800 samples at 8000 Hz last 0.1 s, and no time passes between the play and the second
        // count.
        SoundPlayer thud({hf::AudioClip::mono("thud", 8000, std::vector<float>(800, 0.1f))});
        // Counted beforehand because the same runtime serves both passes, so the test compares a
        // difference rather than an absolute number.
        const int voices = VoicesOf("thud");
        thud.PlayAtPosition(ItemSelection::Method::Random, {1, 0, 0}, 1.0f);
        EXPECT_EQ(VoicesOf("thud"), voices + 1) << "positional one-shots still reach the runtime";

        scene().destroy(destroyFirst ? last : first);
        frames(1);
        EXPECT_FLOAT_EQ(Now(), rt.clock().time()) << "no entity left";
        // Without this the next pass would have two AudioUtils in the scene, and its check for the
        // new one would be ambiguous.
        scene().destroy(audio.gameObject());
        scene().destroy(probe.gameObject());
        frames(1);
    }
}

TEST_F(FrameworkContextTest, SingleInstancesAreFoundCachedAndFoundAgainWhenGone)
{
    FrameworkContext& context = FrameworkContext::Of(rt);
    EXPECT_EQ(&FrameworkContext::Of(rt), &context) << "one context per runtime";
    EXPECT_EQ(context.Find<Director>(), nullptr);

    hf::GameObject& stage = object("stage");
    Director& director = stage.addComponent<Director>();
    stage.setActive(false);
    // The lookup at the start of the test found nothing, so this also shows that a miss is not
    // remembered.
    EXPECT_EQ(context.Find<Director>(), &director) << "inactive objects count";
    hf::Ref<Director> handle = context.Handle<Director>();
    object("second").addComponent<Director>();
    EXPECT_EQ(context.Find<Director>(), &director) << "cached";

    scene().destroy(stage);
    // No frame has run since the destroy, so the handle has to turn false at once.
    EXPECT_FALSE(handle) << "a handle knows its instance is gone";
    Director* next = context.Find<Director>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->gameObject().name(), "second");
}

TEST(FrameworkContextRuntimesTest, TwoRuntimesKeepTheirOwnClocksAndInstances)
{
    struct World : fwtest::SceneFixture
    {
        // Members are initialised after the SceneFixture base and before the constructor body, so
        // object() already works here and the entity joins last.
        AudioUtils& audio = object("audio").addComponent<AudioUtils>();
        FrameProbe& probe = object("probe").addComponent<FrameProbe>();
        World() { object("entity").addComponent<Entity>(); }
    };
    World a;
    auto b = std::make_unique<World>();
    // World a runs 30 frames of 1/60 s, which is 0.5 s. World b runs 60 frames of 1/30 s, which is
    // 2 s. Interleaving them would expose a clock shared by both.
    for (int i = 0; i < 30; ++i)
    {
        a.frames(1);
        b->frames(2, 1.0 / 30.0);
    }
    ExpectFollowedItsOwnClock(a.probe);
    ExpectFollowedItsOwnClock(b->probe);
    EXPECT_NEAR(FrameworkContext::Of(a.rt).Now(), 0.5f, 1e-4f);
    EXPECT_NEAR(FrameworkContext::Of(b->rt).Now(), 2.0f, 1e-4f);
    EXPECT_EQ(a.probe.readings.back().audio, &a.audio);
    EXPECT_EQ(b->probe.readings.back().audio, &b->audio);
    EXPECT_EQ(FrameworkContext::Of(a.rt).Find<AudioUtils>(), &a.audio);
    EXPECT_EQ(FrameworkContext::Of(b->rt).Find<AudioUtils>(), &b->audio);

    // The runtime created last goes first, so the running context has to fall back to the older
    // one.
    b.reset();
    EXPECT_EQ(FrameworkContext::Running(), &FrameworkContext::Of(a.rt)) << "the runtime left is running";
    EXPECT_FLOAT_EQ(Now(), a.rt.clock().time());
    a.frames(1);
    EXPECT_EQ(AudioUtils::Instance(), &a.audio);
}

TEST(FrameworkContextManualTest, AContextWithoutRuntimeReadsTheTimeItIsGiven)
{
    // Holds only if the fixtures of earlier tests took their contexts with them.
    EXPECT_EQ(Now(), 0.0f) << "no context lives";
    {
        FrameworkContext clock;
        clock.SetManualTime(2.5f);
        EXPECT_EQ(Now(), 2.5f);
        EXPECT_EQ(clock.Find<AudioUtils>(), nullptr);
    }
    EXPECT_EQ(Now(), 0.0f);
}

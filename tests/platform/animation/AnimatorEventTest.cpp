/*
 * Checks when clip events reach the components on an animator's object, and when they must not.
 * Tests put events on a clip, wrap it in a two-state controller, play it, step whole frames and
 * then look at what was recorded. The counts follow from event time, clip length and frame time,
 * so changing one of them can change the expected number. Two tests have a handler switch state or
 * destroy the object in the middle of a step.
 */
#include "AnimationFixture.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

using namespace hf;
using namespace hf::test;

namespace
{

// Idle comes first and carries no events, so a test hears nothing until it plays "Clip" itself.
std::shared_ptr<AnimatorController> oneState(std::shared_ptr<AnimationClip> clip)
{
    auto c = AnimatorController::make("Events");
    int l = c->addLayer("Base");
    c->addState(l, "Idle", AnimationClip::make("Idle", 1.0f, true));
    c->addState(l, "Clip", std::move(clip));
    return c;
}

// Switches its animator to "Idle" when the clip says "Hit".
class Interrupter : public Component
{
    HF_COMPONENT(Interrupter)
public:
    void awake() override
    {
        registerMethod("Hit", [this] { gameObject().getComponent<Animator>()->play("Idle", 0); });
    }
};

class AnimatorEvents : public ::testing::Test, public AnimationFixture
{
protected:
    // An animator on an object that records events, playing `clip`.
    std::pair<Animator*, EventRecorder*> playing(std::shared_ptr<AnimationClip> clip)
    {
        Animator& a = animated(oneState(std::move(clip)));
        EventRecorder& r = a.gameObject().addComponent<EventRecorder>();
        a.play("Clip", 0);
        return {&a, &r};
    }
};

} // namespace

TEST_F(AnimatorEvents, FireOncePerPassAtTheirTime)
{
    struct Case
    {
        const char* what;
        float length;
        bool loop;
        float eventTime;
        double dt;
        int frames;
        int calls;
    };
    // A second is 64 frames, so an event at 0.25 s needs 16 and stays silent at 15. The event at 0
    // fires at 0, 1 and 2 s within 128 frames. A 0.3125 s frame over a 0.125 s clip covers 2.5
    // passes, with events due at 0.0625, 0.1875 and 0.3125: the last lands exactly on the frame's
    // end and counts.
    const Case cases[] = {
        {"loop, 3 passes", 1.0f, true, 0.25f, kFrame, 192, 3},
        {"loop, not yet at the time", 1.0f, true, 0.25f, kFrame, 15, 0},
        {"loop, exactly at the time", 1.0f, true, 0.25f, kFrame, 16, 1},
        {"loop, event at the start fires on entry and at each wrap", 1.0f, true, 0.0f, kFrame, 128, 3},
        {"loop, three passes wrapped within one frame", 0.125f, true, 0.0625f, 0.3125, 1, 3},
        {"once, event mid-clip", 1.0f, false, 0.5f, kFrame, 192, 1},
        {"once, event at the very end", 1.0f, false, 1.0f, kFrame, 192, 1},
        {"once, frame longer than the clip", 0.125f, false, 0.0625f, 0.3125, 3, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto clip = AnimationClip::make("Walk", c.length, c.loop);
        clip->addEvent(c.eventTime, "Step");
        auto [a, r] = playing(clip);
        frames(c.frames, c.dt);
        EXPECT_EQ(r->count("Step"), c.calls);
        // The cases share one scene; switching the finished figure off keeps it from stepping
        // along with the next.
        a->gameObject().setActive(false);
    }
}

TEST_F(AnimatorEvents, FireInTimeOrderWithTheirArguments)
{
    auto sound = AnimationClip::make("Scream", 0.5f);
    auto clip = AnimationClip::make("Kill", 1.0f, false);
    // Added out of time order: the calls must still come at 0.25, 0.5, 0.6, 0.75 and 0.9.
    clip->addEvent(0.75f, "Step", std::string("left"));
    clip->addEvent(0.25f, "Step", 2.5f);
    clip->addEvent(0.5f, "Hit", 7);
    clip->addEvent(0.6f, "Step", std::shared_ptr<const AnimationClip>(sound));
    clip->addEvent(0.9f, "Step");
    auto [a, r] = playing(clip);
    frames(64);
    ASSERT_EQ(r->calls.size(), 5u);
    EXPECT_DOUBLE_EQ(r->calls[0].time, 0.25);
    EXPECT_FLOAT_EQ(std::any_cast<float>(r->calls[0].argument), 2.5f);
    EXPECT_EQ(r->calls[1].name, "Hit");
    EXPECT_EQ(std::any_cast<int>(r->calls[1].argument), 7);
    // any_cast needs the exact stored type, const included, or it throws.
    EXPECT_EQ(std::any_cast<std::shared_ptr<const AnimationClip>>(r->calls[2].argument), sound);
    EXPECT_EQ(std::any_cast<std::string>(r->calls[3].argument), "left");
    EXPECT_FALSE(r->calls[4].argument.has_value());
}

TEST_F(AnimatorEvents, SilentWhenTheirStateDoesNotPlayOrItsLayerIsOff)
{
    auto clip = AnimationClip::make("Walk", 0.25f, true);
    clip->addEvent(0.1f, "Step");

    auto [a, r] = playing(clip);
    // Replaces the play from playing() before any frame, so Clip never advances here.
    a->play("Idle", 0);
    frames(64);
    EXPECT_EQ(r->count("Step"), 0);

    a->play("Clip", 0);
    a->setLayerWeight(0, 0.0f);
    frames(64);
    EXPECT_EQ(r->count("Step"), 0);
    EXPECT_DOUBLE_EQ(a->normalizedTime(0), 4.0); // the layer still plays

    a->setLayerWeight(0, 1.0f);
    // 16 frames are one 0.25 s pass, from 4.0 to 5.0; events passed over at weight 0 are not made
    // up.
    frames(16);
    EXPECT_EQ(r->count("Step"), 1);
}

TEST_F(AnimatorEvents, MissingReceiverIsLoggedOnceByFunctionName)
{
    auto clip = AnimationClip::make("Kill", 0.25f, true);
    clip->addEvent(0.1f, "KillCrazyAnimation");
    LogCapture log;
    playing(clip);
    frames(64); // four passes
    EXPECT_EQ(log.warnings(), 1);
    EXPECT_TRUE(log.contains("KillCrazyAnimation"));
}

TEST_F(AnimatorEvents, EventThatSwitchesStateEndsTheOldClipsEvents)
{
    auto clip = AnimationClip::make("Attack", 1.0f, false);
    clip->addEvent(0.125f, "Hit");
    clip->addEvent(0.25f, "Step");
    auto [a, r] = playing(clip);
    // Both components handle "Hit"; the switch to Idle must drop the Step still due in this frame.
    a->gameObject().addComponent<Interrupter>();
    frames(1, 0.3125); // crosses both times in one frame
    EXPECT_TRUE(a->isInState(0, "Idle"));
    EXPECT_EQ(r->count("Step"), 0);
}

TEST_F(AnimatorEvents, EventThatDestroysItsObjectStopsTheStep)
{
    struct Destroyer : Component
    {
        std::vector<std::string>* heard = nullptr;
        void awake() override
        {
            registerMethod("Hit", [this] {
                heard->push_back("Hit");
                scene().destroy(gameObject());
            });
            registerMethod("Step", [this] { heard->push_back("Step"); });
        }
    };
    std::vector<std::string> heard; // outlives the destroyed object
    auto clip = AnimationClip::make("Attack", 1.0f, false);
    clip->addEvent(0.125f, "Hit");
    clip->addEvent(0.25f, "Step");
    Animator& a = animated(oneState(clip));
    a.gameObject().addComponent<Destroyer>([&](Destroyer& d) { d.heard = &heard; });
    a.play("Clip", 0);
    frames(1, 0.3125);
    EXPECT_EQ(heard, std::vector<std::string>{"Hit"});
    // Steps on after the destruction, which must not disturb the runtime; `a` is no longer used.
    frames(2);
}

TEST_F(AnimatorEvents, OverrideClipBringsItsOwnEvents)
{
    auto fist = AnimationClip::make("Fist Swing", 1.0f, true);
    fist->addEvent(0.5f, "Hit");
    auto knife = AnimationClip::make("Knife Swing", 2.0f, true);
    knife->addEvent(1.5f, "Step");
    auto [a, r] = playing(fist);
    // Keyed by the clip's name, not by the state's name "Clip".
    a->overrideClip("Fist Swing", knife);
    frames(128); // two seconds: one pass of the knife
    EXPECT_EQ(r->count("Hit"), 0);
    EXPECT_EQ(r->count("Step"), 1);
    // 1.5 s lies past the end of the one-second fist clip, so the knife's length is in force too.
    EXPECT_DOUBLE_EQ(r->calls[0].time, 1.5);
}

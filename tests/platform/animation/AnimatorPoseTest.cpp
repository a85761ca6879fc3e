/*
 * Checks the transforms an animator writes to the parts of a small figure. Each test builds a
 * controller from arm clips, hands it to figure(), steps frames and reads the arm. A clip holds
 * the arm at one height and turns it steadily, so height shows which clips are mixed and in what
 * share, and pitch shows how far a clip has played. The rest height of 1 differs from the heights
 * the clips use, which makes a return to rest visible.
 */
#include "AnimationFixture.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

using namespace hf;
using namespace hf::test;

namespace
{

// Arm raised to `y` metres and swung to `pitch` degrees over a second.
std::shared_ptr<AnimationClip> armClip(std::string name, float y, float pitch, bool loop = false)
{
    auto clip = AnimationClip::make(std::move(name), 1.0f, loop);
    clip->addChannel("Arm", ChannelProperty::LocalPosition, {{0.0f, {0, y, 0}}, {1.0f, {0, y, 0}}});
    clip->addChannel("Arm", ChannelProperty::LocalEulerAngles, {{0.0f, {0, 0, 0}}, {1.0f, {pitch, 0, 0}}});
    return clip;
}

class AnimatorPose : public ::testing::Test, public AnimationFixture
{
protected:
    // Set by figure(), which must run before armPitch() or any other read of the arm.
    Transform* arm = nullptr;

    // Figure > Body > Arm, the arm resting at (0, 1, 0).
    Animator& figure(std::shared_ptr<const AnimatorController> c)
    {
        Animator& a = animated(std::move(c));
        GameObject& body = scene().createObject("Body", &a.transform());
        arm = &scene().createObject("Arm", &body.transform()).transform();
        arm->setLocalPosition({0, 1, 0});
        return a;
    }
    float armPitch() const
    {
        float x = arm->localEulerAngles().x;
        // Folds 0..360 into -180..180: a tiny negative pitch read as 359.999 becomes -0.001 and
        // still compares near 0.
        return x > 180.0f ? x - 360.0f : x;
    }
};

} // namespace

TEST_F(AnimatorPose, ChannelsPoseANamedPartDeepInTheFigure)
{
    auto c = AnimatorController::make("Arms");
    int l = c->addLayer("Base");
    c->addState(l, "Swing", armClip("Swing", 2.0f, 90.0f));
    figure(c);
    // Half of the one-second clip, so half of the 90 degrees.
    frames(32);
    EXPECT_NEAR(arm->localPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(armPitch(), 45.0f, 1e-3f);
    frames(64);
    EXPECT_NEAR(armPitch(), 90.0f, 1e-3f); // holds the last frame
}

TEST_F(AnimatorPose, UpperLayerOverridesByItsWeight)
{
    auto c = AnimatorController::make("Layers");
    c->addState(c->addLayer("Base"), "Low", armClip("Low", 0.0f, 0.0f, true));
    c->addState(c->addLayer("Upper", 0.0f), "High", armClip("High", 2.0f, 0.0f, true));
    struct Case
    {
        float baseWeight, upperWeight, y;
    };
    // The upper layer mixes over the base's 0 by its weight: 0.25 of 2 gives 0.5. With both
    // weights at 0 the arm shows its rest height, 1. The cases run on one animator, so the last
    // also shows that earlier poses do not linger.
    const Case cases[] = {{1, 0, 0.0f}, {1, 1, 2.0f}, {1, 0.5f, 1.0f}, {1, 0.25f, 0.5f}, {0, 0, 1.0f /* rest */}};
    Animator& a = figure(c);
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << k.baseWeight << "/" << k.upperWeight);
        a.setLayerWeight(0, k.baseWeight);
        a.setLayerWeight(1, k.upperWeight);
        frames(1);
        EXPECT_NEAR(arm->localPosition().y, k.y, 1e-5f);
    }
}

TEST_F(AnimatorPose, CrossFadeBlendsTheTwoClips)
{
    auto c = AnimatorController::make("Fade");
    int l = c->addLayer("Base");
    c->addState(l, "Low", armClip("Low", 0.0f, 0.0f, true));
    c->addState(l, "High", armClip("High", 2.0f, 0.0f, true));
    Animator& a = figure(c);
    frames(1);
    a.crossFade("High", 0.25f, 0);
    // 8 of the fade's 16 frames: halfway between 0 and 2.
    frames(8);
    EXPECT_NEAR(arm->localPosition().y, 1.0f, 1e-5f);
    frames(8);
    EXPECT_NEAR(arm->localPosition().y, 2.0f, 1e-5f);
}

TEST_F(AnimatorPose, PartsReturnToRestWhenNoStateAnimatesThem)
{
    auto c = AnimatorController::make("Rest");
    int l = c->addLayer("Base");
    c->addState(l, "Idle", AnimationClip::make("Idle", 1.0f, true)); // poses nothing
    c->addState(l, "Walk", armClip("Walk", 3.0f, 60.0f, true));
    Animator& a = figure(c);
    a.play("Walk", 0);
    frames(32);
    EXPECT_NEAR(arm->localPosition().y, 3.0f, 1e-5f);
    a.play("Idle", 0);
    frames(1);
    EXPECT_NEAR(arm->localPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(armPitch(), 0.0f, 1e-3f);
    // Offsets added after the step are undone by the next one.
    arm->setLocalPosition({0, 5, 0});
    frames(1);
    EXPECT_NEAR(arm->localPosition().y, 1.0f, 1e-5f);
}

TEST_F(AnimatorPose, MissingPartIsLoggedOnceAndTheRestStillMoves)
{
    auto clip = armClip("Walk", 2.0f, 0.0f, true);
    clip->addChannel("Tail", ChannelProperty::LocalScale, {{0.0f, {2, 2, 2}}});
    auto c = AnimatorController::make("Tailless");
    c->addState(c->addLayer("Base"), "Walk", clip);
    // Opened before the first frame, so that a warning from any of the ten steps is counted.
    LogCapture log;
    figure(c);
    frames(10);
    EXPECT_NEAR(arm->localPosition().y, 2.0f, 1e-5f);
    EXPECT_EQ(log.warnings(), 1);
    EXPECT_TRUE(log.contains("'Tail'"));
}

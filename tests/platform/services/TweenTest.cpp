/*
 * Checks the easing curves and the tweens that move, scale and fade scene objects. A tween is
 * started on a target, advances with the frames of the Runtime, and goes away by finishing, by
 * kill or with its target; runningCount shows how many a scene still has. Because frames have a
 * fixed length, positions can be worked out by hand.
 */
#include "platform/services/Tween.h"

#include "platform/core/Runtime.h"
#include "platform/ui/CanvasGroup.h"

#include <gtest/gtest.h>

namespace hf
{
namespace
{

class Tweens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // loadSceneNow runs this callback, which fills scene_ before a test body uses it.
        rt_.scenes().registerScene({"t", -1, [this](Scene& s) { scene_ = &s; }});
        rt_.scenes().loadSceneNow("t");
    }
    // Frames of exactly 0.05 s keep the arithmetic exact enough.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            rt_.frame(0.05);
    }
    Runtime rt_;
    Scene* scene_ = nullptr;
};

// Walks the enum by number, so a new curve is covered only if it lies between Linear and OutBack.
// At 0.5, InQuad gives 0.5 * 0.5 = 0.25 and OutQuad its mirror, 1 - 0.25 = 0.75.
TEST(Easing, EveryCurveRunsFromZeroToOne)
{
    for (int e = int(Ease::Linear); e <= int(Ease::OutBack); ++e)
    {
        EXPECT_NEAR(applyEase(Ease(e), 0.0f), 0.0f, 1e-5f) << e;
        EXPECT_NEAR(applyEase(Ease(e), 1.0f), 1.0f, 1e-5f) << e;
    }
    EXPECT_FLOAT_EQ(applyEase(Ease::Linear, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(applyEase(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(applyEase(Ease::InQuad, 0.5f), 0.25f);
}

// Three tweens of different lengths share the frames. After 0.05 s the move has done a quarter of
// its 0.2 s, 10 * 0.25 = 2.5, and the fade a sixth of its 0.3 s, which leaves alpha at about
// 0.833.
TEST_F(Tweens, MoveScaleAndFadeReachTheirEndsOnTime)
{
    GameObject& o = scene_->createObject("item");
    GameObject& panel = scene_->createObject("panel");
    CanvasGroup& group = panel.addComponent<CanvasGroup>();
    int completed = 0;
    Tween::move(o.transform(), {10, 0, 0}, 0.2f, {Ease::Linear, false, [&] { ++completed; }});
    Tween::scale(o.transform(), Vec3::zero(), 0.1f);
    Tween::fade(group, 0.0f, 0.3f, {Ease::Linear});

    frames(1); // 0.05 s
    EXPECT_NEAR(o.transform().position().x, 2.5f, 1e-4f);
    EXPECT_NEAR(group.alpha, 1.0f - 0.05f / 0.3f, 1e-4f);
    frames(1); // 0.1 s: the scale is done
    EXPECT_EQ(o.transform().localScale(), Vec3::zero());
    frames(2); // 0.2 s: the move is done
    EXPECT_FLOAT_EQ(o.transform().position().x, 10.0f);
    EXPECT_EQ(completed, 1);
    frames(2);
    EXPECT_FLOAT_EQ(group.alpha, 0.0f);
    EXPECT_EQ(Tween::runningCount(*scene_), 0u);
}

// Tweens on one target overlap instead of replacing one another, and the one started last decides
// the position.
TEST_F(Tweens, RepeatedStartsDoNotCancelAndTheLastOneWins)
{
    GameObject& o = scene_->createObject("coin");
    // A new 0.2 s tween every frame towards a target that moves along x.
    for (int i = 1; i <= 10; ++i)
    {
        Tween::move(o.transform(), {float(i), 0, 0}, 0.2f, {Ease::Linear});
        frames(1);
    }
    // Each lives 0.2 s (4 frames): the three started last still run.
    EXPECT_EQ(Tween::runningCount(*scene_), 3u);
    EXPECT_LT(o.transform().position().x, 10.0f);
    // The last tween had one frame inside the loop, so three more complete its four.
    frames(3);
    EXPECT_EQ(Tween::runningCount(*scene_), 0u);
    EXPECT_FLOAT_EQ(o.transform().position().x, 10.0f);

    // Many tweens on one target are cheap to keep: a thousand in flight.
    for (int i = 0; i < 1000; ++i)
        Tween::move(o.transform(), {0, 0, 5}, 0.5f);
    EXPECT_EQ(Tween::runningCount(*scene_), 1000u);
    // 0.5 s are 10 frames; the eleventh leaves room for rounding in the summed steps.
    frames(11);
    EXPECT_FLOAT_EQ(o.transform().position().z, 5.0f);
}

// A new 0.5 s move starts in each update, so the newest tween has barely begun when the next one
// joins it. The target must advance all the same.
TEST_F(Tweens, ATweenStartedEveryUpdateStillMovesItsTarget)
{
    struct Chaser : Component
    {
        void update() override { Tween::move(transform(), {10, 0, 0}, 0.5f); }
    };
    GameObject& o = scene_->createObject("coin");
    o.addComponent<Chaser>();
    float last = 0.0f;
    for (int i = 0; i < 20; ++i)
    {
        frames(1);
        float x = o.transform().position().x;
        // x may still be at its starting 0 after the first frame, so growth is checked from the
        // second on.
        if (i > 0)
        {
            EXPECT_GT(x, last) << "frame " << i;
        }
        last = x;
    }
    EXPECT_GT(last, 5.0f);
}

// Destroying a target ends its tween without a kill call. Killing a tween leaves the target where
// it had got to instead of jumping to the end.
TEST_F(Tweens, DestroyedTargetsAndKilledTweensStopQuietly)
{
    GameObject& a = scene_->createObject("a");
    GameObject& b = scene_->createObject("b");
    Tween::move(a.transform(), {1, 1, 1}, 1.0f);
    TweenHandle h = Tween::move(b.transform(), {4, 0, 0}, 0.2f, {Ease::Linear});
    scene_->destroy(a);
    frames(2);
    Tween::kill(*scene_, h);
    EXPECT_FALSE(Tween::isRunning(*scene_, h));
    float x = b.transform().position().x;
    // Together with the two frames before the kill this makes 0.3 s, longer than the tween's 0.2
    // s.
    frames(4);
    EXPECT_FLOAT_EQ(b.transform().position().x, x); // left where it was
    EXPECT_EQ(Tween::runningCount(*scene_), 0u);
}

TEST_F(Tweens, GameTimeScaleAndUnscaledTweens)
{
    GameObject& a = scene_->createObject("a");
    GameObject& b = scene_->createObject("b");
    rt_.clock().setTimeScale(0.0f);
    Tween::move(a.transform(), {1, 0, 0}, 0.1f, {Ease::Linear});
    // The true switches this tween to unscaled time, so three frames, 0.15 s, finish its 0.1 s
    // although the time scale is 0.
    Tween::move(b.transform(), {1, 0, 0}, 0.1f, {Ease::Linear, true});
    frames(3);
    EXPECT_FLOAT_EQ(a.transform().position().x, 0.0f); // paused game time
    EXPECT_FLOAT_EQ(b.transform().position().x, 1.0f);
}

} // namespace
} // namespace hf

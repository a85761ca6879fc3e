/*
 * Checks how an animator picks, advances and leaves its states: switches by name, cross-fades,
 * parameters, conditions and triggers, layer weights, speeds, clip overrides, and what survives
 * deactivation, pausing and scene loads. Tests build a controller, act on the animator, step whole
 * frames and compare normalised time, which at normal speed is seconds played divided by clip
 * length. State changes made by play() show at once, while transitions driven by parameters are
 * looked for after a frame. Several tests loop over cases in one runtime, with a fresh animator
 * for each case.
 */
#include "AnimationFixture.h"

#include "platform/core/Log.h"

#include <functional>

#include <gtest/gtest.h>

using namespace hf;
using namespace hf::test;

namespace
{

// Layer 0 is a plain base; the figure's own states live on layer 1.
std::shared_ptr<AnimatorController> enemyController()
{
    // Clip lengths feed the expected times below: Walk lasts 1 s, Run 0.5 s, Idle and Kill 2 s.
    // Each layer has an "Idle", while "Kill" exists on layer 1 alone, which lets a switch without
    // a layer find it. Layer 1 starts at weight 0 yet still plays.
    auto c = AnimatorController::make("Enemy");
    int base = c->addLayer("Base Layer", 1.0f);
    c->addState(base, "Idle", AnimationClip::make("Base Idle", 2.0f, true));
    int own = c->addLayer("Crazy", 0.0f);
    c->addState(own, "Idle", AnimationClip::make("Crazy Idle", 2.0f, true));
    c->addState(own, "Walk", AnimationClip::make("Crazy Walk", 1.0f, true));
    c->addState(own, "Run", AnimationClip::make("Crazy Run", 0.5f, true));
    c->addState(own, "Kill", AnimationClip::make("Crazy Kill", 2.0f, false));
    return c;
}

// Re-issues a state switch every frame from update(), as the enemy does.
class Switcher : public Component
{
    HF_COMPONENT(Switcher)
public:
    Ref<Animator> animator;
    std::string state;
    int layer = 1;
    void update() override
    {
        if (animator && !state.empty())
            animator->play(state, layer);
    }
};

class AnimatorStates : public ::testing::Test, public AnimationFixture
{};

} // namespace

TEST_F(AnimatorStates, SwitchReissuedEveryFrameKeepsPlayingAndAppliesTheSameFrame)
{
    Animator& a = animated(enemyController());
    Switcher& s = a.gameObject().addComponent<Switcher>([&](Switcher& w) { w.animator = Ref<Animator>(a); });
    s.state = "Walk";
    frames(1);
    EXPECT_TRUE(a.isInState(1, "Walk"));
    EXPECT_DOUBLE_EQ(a.normalizedTime(1), kFrame / 1.0); // switched in update(), advanced in the same frame
    frames(31);
    EXPECT_DOUBLE_EQ(a.normalizedTime(1), 0.5);
    // 32 + 64 frames are 1.5 s of a 1 s clip; a restart on each play() would leave the time near
    // 0.
    frames(64);
    EXPECT_DOUBLE_EQ(a.normalizedTime(1), 1.5); // loops on, never restarted
    s.state = "Run";
    frames(1);
    EXPECT_EQ(a.currentStateName(1), "Run");
    EXPECT_DOUBLE_EQ(a.normalizedTime(1), kFrame / 0.5);
}

TEST_F(AnimatorStates, PlayRestartsOnlyWithAnExplicitTime)
{
    struct Case
    {
        const char* what;
        std::function<void(Animator&)> act;
        const char* state;
        int layer;
        double time;
    };
    const Case cases[] = {
        {"same state, no time", [](Animator& a) { a.play("Walk", 1); }, "Walk", 1, 0.25},
        {"same state, explicit 0", [](Animator& a) { a.play("Walk", 1, 0.0f); }, "Walk", 1, 0.0},
        {"same state, explicit 0.75", [](Animator& a) { a.play("Walk", 1, 0.75f); }, "Walk", 1, 0.75},
        {"other state starts at 0", [](Animator& a) { a.play("Run", 1); }, "Run", 1, 0.0},
        {"jump to the end of a state", [](Animator& a) { a.play("Kill", 1, 1.0f); }, "Kill", 1, 1.0},
        {"any layer finds the state", [](Animator& a) { a.play("Kill"); }, "Kill", 1, 0.0},
        {"missing state changes nothing", [](Animator& a) { a.play("Dance", 1); }, "Walk", 1, 0.25},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture log;
        Animator& a = animated(enemyController());
        a.play("Walk", 1);
        // 16 frames put Walk at 0.25, the time that cases without a restart must still show.
        frames(16);
        // No frame follows, so the checks see the effect of the call alone.
        c.act(a);
        EXPECT_EQ(a.currentStateName(c.layer), c.state);
        EXPECT_DOUBLE_EQ(a.normalizedTime(c.layer), c.time);
        EXPECT_EQ(a.currentStateName(0), "Idle"); // the other layer is untouched
    }
}

TEST_F(AnimatorStates, NonLoopingStateCountsOnAndHoldsItsLastFrame)
{
    Animator& a = animated(enemyController());
    a.play("Kill", 1);
    frames(192); // 3 s of a 2 s clip
    AnimatorStateInfo info = a.currentStateInfo(1);
    // 3 s / 2 s: the count runs past 1, while the clip time stops at the clip's length.
    EXPECT_DOUBLE_EQ(info.normalizedTime, 1.5);
    EXPECT_FLOAT_EQ(info.clipTime(), 2.0f);
    EXPECT_FALSE(info.loop);
}

TEST_F(AnimatorStates, ParametersReadBackAndMisusesAreLoggedOnce)
{
    auto c = AnimatorController::make("Arms");
    c->addFloat("Use Speed", 1.0f).addInt("move_Veclocity", 0).addBool("isjumping", false).addTrigger("Equip");
    c->addState(c->addLayer("Base"), "Idle", AnimationClip::make("idle", 1.0f, true));
    Animator& a = animated(c);

    EXPECT_FLOAT_EQ(a.getFloat("Use Speed"), 1.0f);
    a.setFloat("Use Speed", 2.5f);
    a.setInteger("move_Veclocity", 4);
    a.setBool("isjumping", true);
    a.setTrigger(Animator::stringToHash("Equip"));
    EXPECT_FLOAT_EQ(a.getFloat(Animator::stringToHash("Use Speed")), 2.5f);
    EXPECT_EQ(a.getInteger("move_Veclocity"), 4);
    EXPECT_TRUE(a.getBool("isjumping"));
    // A trigger reads as true while it waits to be taken.
    EXPECT_TRUE(a.getBool("Equip"));
    a.resetTrigger("Equip");
    EXPECT_FALSE(a.getBool("Equip"));

    LogCapture log;
    // Six misuses, but two distinct ones: each warns once.
    for (int i = 0; i < 3; ++i)
    {
        a.setFloat("Missing", 1.0f);
        a.setFloat("move_Veclocity", 1.0f); // an integer
    }
    // A missing parameter reads as 0, and this read adds no third warning.
    EXPECT_FLOAT_EQ(a.getFloat("Missing"), 0.0f);
    EXPECT_EQ(a.getInteger("move_Veclocity"), 4);
    EXPECT_EQ(log.warnings(), 2);
    EXPECT_TRUE(log.contains("no parameter 'Missing'"));
    EXPECT_TRUE(log.contains("parameter 'move_Veclocity' is of type integer, not float"));
}

TEST_F(AnimatorStates, ConditionsChooseTheTransition)
{
    // "Idle" is added first and is where each animator starts. The empty source name marks a
    // transition that any state can take; it is added after the one from Idle to Move and still
    // wins when both conditions hold.
    auto makeController = [] {
        auto c = AnimatorController::make("Moves");
        c->addFloat("Speed").addInt("Mode").addBool("Jumping");
        int l = c->addLayer("Base");
        for (const char* s : {"Idle", "Move", "Jump", "Attack"})
            c->addState(l, s, AnimationClip::make(s, 1.0f, true));
        c->addTransition(l, "Idle", "Move", {{"Speed", ConditionMode::Greater, 0.5f}});
        c->addTransition(l, "Move", "Idle", {{"Speed", ConditionMode::Less, 0.5f}});
        c->addTransition(l, "", "Jump", {{"Jumping", ConditionMode::If}});
        c->addTransition(l, "Jump", "Idle", {{"Jumping", ConditionMode::IfNot}});
        c->addTransition(l, "Idle", "Attack", {{"Mode", ConditionMode::Equals, 2}});
        return c;
    };
    struct Case
    {
        const char* what;
        std::function<void(Animator&)> set;
        const char* state;
    };
    const Case cases[] = {
        {"nothing set", [](Animator&) {}, "Idle"},
        {"float above", [](Animator& a) { a.setFloat("Speed", 0.6f); }, "Move"},
        {"float at threshold is not above", [](Animator& a) { a.setFloat("Speed", 0.5f); }, "Idle"},
        {"int equal", [](Animator& a) { a.setInteger("Mode", 2); }, "Attack"},
        {"int other", [](Animator& a) { a.setInteger("Mode", 3); }, "Idle"},
        {"any-state bool wins over the state's own",
         [](Animator& a) {
             a.setBool("Jumping", true);
             a.setFloat("Speed", 1.0f);
         },
         "Jump"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Animator& a = animated(makeController());
        c.set(a);
        frames(1);
        EXPECT_EQ(a.currentStateName(0), c.state);
        frames(3); // settled: a bool held true does not re-enter its state
        EXPECT_EQ(a.currentStateName(0), c.state);
        if (std::string(c.state) == "Jump")
        {
            // Four frames have run, but the one that took the transition left Jump at 0; re-entry
            // would have reset the time again.
            EXPECT_DOUBLE_EQ(a.normalizedTime(0), 3 * kFrame);
        }
    }
}

TEST_F(AnimatorStates, TriggerIsConsumedByTheTransitionThatTakesIt)
{
    auto c = AnimatorController::make("Arms");
    c->addTrigger("Swing");
    int l = c->addLayer("Base");
    c->addState(l, "Idle", AnimationClip::make("Idle", 1.0f, true));
    c->addState(l, "Swing", AnimationClip::make("Swing", 0.25f, false));
    c->addTransition(l, "Idle", "Swing", {{"Swing", ConditionMode::If}});
    c->addExitTransition(l, "Swing", "Idle");
    Animator& a = animated(c);

    a.setTrigger("Swing");
    a.setTrigger("Swing"); // twice before a step: still one swing
    frames(1);
    EXPECT_TRUE(a.isInState(0, "Swing"));
    EXPECT_FALSE(a.getBool("Swing"));
    // The 0.25 s swing lasts 16 frames.
    frames(16);
    EXPECT_TRUE(a.isInState(0, "Idle"));
    // A second of Idle would show a trigger left over from the double set.
    frames(64);
    EXPECT_TRUE(a.isInState(0, "Idle"));

    // Set while no transition can take it: it waits for one that can.
    a.play("Swing", 0);
    a.setTrigger("Swing");
    // Half of the swing; its one transition out does not test the trigger, so the trigger stays
    // set.
    frames(8);
    EXPECT_TRUE(a.isInState(0, "Swing"));
    EXPECT_TRUE(a.getBool("Swing"));
    // 8 + 9 frames are one more than the swing's 16, enough to pass through Idle and begin a
    // second swing.
    frames(9); // the swing ends, Idle takes the waiting trigger at once
    EXPECT_TRUE(a.isInState(0, "Swing"));
    EXPECT_FALSE(a.getBool("Swing"));
}

TEST_F(AnimatorStates, ExitTimeBelowOneRecursOncePerLoopPass)
{
    auto c = AnimatorController::make("Loop");
    c->addBool("Go");
    int l = c->addLayer("Base");
    c->addState(l, "Idle", AnimationClip::make("Idle", 1.0f, true));
    c->addState(l, "Move", AnimationClip::make("Move", 1.0f, true));
    // Exit at half of a pass, with no fade, and only while Go is set.
    c->addExitTransition(l, "Idle", "Move", 0.5f, 0.0f, {{"Go", ConditionMode::If}});
    Animator& a = animated(c);
    frames(38); // 0.59375: past this pass's exit point
    // Half of this pass is already behind, so the transition waits for 1.5 rather than firing now.
    a.setBool("Go", true);
    frames(57); // 1.484375
    EXPECT_TRUE(a.isInState(0, "Idle"));
    frames(1); // 1.5
    EXPECT_TRUE(a.isInState(0, "Move"));
}

TEST_F(AnimatorStates, CrossFadeRunsItsDurationAndToleratesRepetition)
{
    Animator& a = animated(enemyController());
    a.play("Walk", 1);
    frames(4);
    for (int i = 0; i < 8; ++i)
    {
        // Repeating the call must not restart the fade: 8 of its 16 frames give a progress of 0.5.
        a.crossFade("Run", 0.25f, 1);
        frames(1);
    }
    EXPECT_TRUE(a.isInTransition(1));
    // During a fade the old state stays the current one and the target is the next.
    EXPECT_EQ(a.currentStateName(1), "Walk");
    EXPECT_EQ(a.nextStateInfo(1).name, "Run");
    EXPECT_FLOAT_EQ(a.transitionProgress(1), 0.5f);
    frames(8);
    EXPECT_FALSE(a.isInTransition(1));
    EXPECT_EQ(a.currentStateName(1), "Run");
    // Run has advanced since the fade began: 16 frames are 0.25 s of its 0.5 s clip.
    EXPECT_DOUBLE_EQ(a.normalizedTime(1), 0.25 / 0.5);

    // A switch to the state being faded into settles on it where it is.
    a.crossFade("Walk", 0.25f, 1);
    // Walk has played 8 frames, 0.125 of its 1 s clip; the play() after it must end the fade
    // without resetting that.
    frames(8);
    a.play("Walk", 1);
    EXPECT_FALSE(a.isInTransition(1));
    EXPECT_EQ(a.currentStateName(1), "Walk");
    EXPECT_DOUBLE_EQ(a.normalizedTime(1), 0.125);
}

TEST_F(AnimatorStates, SpeedsMultiply)
{
    auto c = AnimatorController::make("Speeds");
    c->addFloat("Equip Speed", 1.0f);
    int l = c->addLayer("Base");
    c->addState(l, "Equip", AnimationClip::make("Equip", 1.0f, true), 0.5f, "Equip Speed");
    struct Case
    {
        float animatorSpeed, parameter;
        double time; // after 1 s
    };
    // Passes per second are animator speed x 0.5 x parameter: 2 x 0.5 x 1 = 1, and 1 x 0.5 x 4 =
    // 2. Speed 0 stands still.
    for (const Case& k : {Case{1, 1, 0.5}, Case{2, 1, 1.0}, Case{1, 4, 2.0}, Case{0, 1, 0.0}})
    {
        // The controller is shared as const, while speed and parameters are set on the animator,
        // so a case does not disturb the next.
        Animator& a = animated(c);
        a.speed = k.animatorSpeed;
        a.setFloat("Equip Speed", k.parameter);
        frames(64);
        EXPECT_DOUBLE_EQ(a.normalizedTime(0), k.time) << k.animatorSpeed << " x " << k.parameter;
    }
}

TEST_F(AnimatorStates, OverridesSwapClipsByNameWhileStatesKeepPlaying)
{
    auto c = AnimatorController::make("Arms");
    c->addFloat("Use Speed", 1.0f);
    int l = c->addLayer("Base");
    c->addState(l, "Idle", AnimationClip::make("Arms Idle", 1.0f, true));
    c->addState(l, "Use", AnimationClip::make("Arms Use", 1.0f, true));
    auto knife = AnimationClip::make("Knife Use", 2.0f, true);
    Animator& a = animated(c);
    a.play("Use", 0);
    frames(32);
    a.setFloat("Use Speed", 3.0f);

    // Looked up by the name of the clip in the controller. The state and its half-played position
    // carry over, although the new clip is twice as long.
    a.overrideClip("Arms Use", knife);
    EXPECT_TRUE(a.isInState(0, "Use"));
    EXPECT_DOUBLE_EQ(a.normalizedTime(0), 0.5);
    EXPECT_FLOAT_EQ(a.clipLength("Knife Use"), 2.0f);
    EXPECT_FLOAT_EQ(a.clipLength("Arms Use"), 2.0f); // the clip playing in its place
    auto clips = a.runtimeClips();
    // The knife stands in for a clip rather than adding a third.
    EXPECT_EQ(clips.size(), 2u);
    EXPECT_NE(std::find(clips.begin(), clips.end(), knife), clips.end());
    frames(32);
    EXPECT_DOUBLE_EQ(a.normalizedTime(0), 0.75); // half a second of a 2 s clip

    // An override set over the same controller keeps state and parameters.
    AnimatorOverrideController sword(c);
    sword.set("Arms Use", AnimationClip::make("Sword Use", 4.0f, true));
    // The set takes the place of the earlier single override, so the knife can no longer be found
    // afterwards.
    a.applyOverrides(sword);
    EXPECT_TRUE(a.isInState(0, "Use"));
    EXPECT_FLOAT_EQ(a.getFloat("Use Speed"), 3.0f);
    EXPECT_FLOAT_EQ(a.clipLength("Arms Use"), 4.0f);
    EXPECT_FALSE(a.clipLength("Knife Use") > 0.0f);

    a.clearOverrides();
    EXPECT_FLOAT_EQ(a.clipLength("Arms Use"), 1.0f);

    // A different controller starts from its defaults.
    a.applyOverrides(AnimatorOverrideController(enemyController()));
    EXPECT_EQ(a.layerCount(), 2);
    EXPECT_EQ(a.currentStateName(1), "Idle");
}

TEST_F(AnimatorStates, MissingClipLengthIsZeroAndLoggedOnce)
{
    Animator& a = animated(enemyController());
    LogCapture log;
    EXPECT_FLOAT_EQ(a.clipLength("Crazy Run"), 0.5f);
    EXPECT_FLOAT_EQ(a.clipLength("Moonwalk"), 0.0f);
    EXPECT_FLOAT_EQ(a.clipLength("Moonwalk"), 0.0f);
    // Two lookups of the missing name give one warning; the name that exists gives none.
    EXPECT_EQ(log.warnings(), 1);
    EXPECT_TRUE(log.contains("no clip named 'Moonwalk'"));
}

TEST_F(AnimatorStates, LayerWeightsStartAtDefaultsAndClamp)
{
    Animator& a = animated(enemyController());
    EXPECT_EQ(a.getLayerIndex("Crazy"), 1);
    EXPECT_EQ(a.getLayerIndex("Nope"), -1);
    EXPECT_FLOAT_EQ(a.getLayerWeight(0), 1.0f);
    EXPECT_FLOAT_EQ(a.getLayerWeight(1), 0.0f);
    // The highest layer whose weight is above 0, or -1 when there is none.
    EXPECT_EQ(a.topLayer(), 0);
    a.setLayerWeight(0, 0.0f);
    // Reads back as 1, since weights are clamped; the later -1 leaves no layer on.
    a.setLayerWeight(1, 3.0f);
    EXPECT_FLOAT_EQ(a.getLayerWeight(0), 0.0f);
    EXPECT_FLOAT_EQ(a.getLayerWeight(1), 1.0f);
    EXPECT_EQ(a.topLayer(), 1);
    a.setLayerWeight(1, -1.0f);
    EXPECT_EQ(a.topLayer(), -1);
    LogCapture log;
    a.setLayerWeight(5, 1.0f);
    EXPECT_EQ(log.warnings(), 1);
}

TEST_F(AnimatorStates, StepsOnlyWhileActiveAndRestartsFromDefaultsOnReactivation)
{
    for (bool keep : {false, true})
    {
        SCOPED_TRACE(keep ? "keeps state" : "resets");
        Animator& a = animated(enemyController());
        a.keepStateOnDisable = keep;
        a.setLayerWeight(1, 1.0f);
        a.play("Run", 1);
        // 16 frames play half of Run; the 16 while inactive add nothing.
        frames(16);
        a.gameObject().setActive(false);
        frames(16);
        EXPECT_DOUBLE_EQ(a.normalizedTime(1), 0.5);
        a.gameObject().setActive(true);
        // Checked without a frame in between: reactivation itself brings back the default state
        // and weights.
        EXPECT_EQ(a.currentStateName(1), keep ? "Run" : "Idle");
        EXPECT_FLOAT_EQ(a.getLayerWeight(1), keep ? 1.0f : 0.0f);
    }
}

TEST_F(AnimatorStates, UnscaledAnimatorsRunWhileTheGameIsPaused)
{
    Animator& scaled = animated(enemyController());
    Animator& menu = animated(enemyController(), "Menu");
    menu.unscaledTime = true;
    rt.clock().setTimeScale(0.0f);
    frames(32);
    EXPECT_DOUBLE_EQ(scaled.normalizedTime(0), 0.0);
    EXPECT_DOUBLE_EQ(menu.normalizedTime(0), 0.25);
}

TEST_F(AnimatorStates, KeepsPlayingAcrossSceneLoadsWhenItsObjectIsKept)
{
    rt.scenes().registerScene({"next", -1, {}});
    for (bool withinFrame : {false, true})
    {
        SCOPED_TRACE(withinFrame ? "load at the end of a frame" : "load at once");
        Animator& a = animated(enemyController());
        // Comes before the load, which would otherwise take the object away with its scene.
        scene().dontDestroyOnLoad(a.gameObject());
        if (withinFrame)
            rt.scenes().loadScene("next"); // this scene still steps once
        else
            rt.scenes().loadSceneNow("next");
        frames(16);
        // Both ways of loading give 0.125: the kept animator neither restarts nor misses a frame.
        EXPECT_DOUBLE_EQ(a.normalizedTime(0), 16 * kFrame / 2.0);
        // Asks the animator for its scene, since a kept object may not be in the one now active.
        a.scene().destroy(a.gameObject());
        frames(1);
    }
}

/*
 * Tests what the player sees and hears of the enemy: music, animation states, the turning view,
 * deadly obstacles, event sounds and the state dump. Several tests pin the enemy at the origin and
 * step the player between distances, so that the enemy's own logic sets off the sounds and
 * animations; others call the component methods directly. With the default options 30 m is out of
 * sight, 5 or 6 m starts a chase, and 13 m ends one. ObstacleLevel instead keeps the enemy far
 * off, so that a death can only come from the obstacle.
 */
#include "EnemyFixture.h"

#include "enemy/DeadlyObstacle.h"
#include "enemy/EnemyDump.h"
#include "enemy/ObstacleCollisionManager.h"
#include "enemy/TriggerAnimationSound.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace hf::test
{
namespace
{

TEST(NPC_Sounds, ChaseLoopStartsOncePerChaseAndPausesTheWorldMusic)
{
    EnemyLevel e;
    e.pinEnemy();
    e.playerAt(30.0f);
    e.frames(2);
    e.playerAt(6.0f);
    e.frame();
    ASSERT_EQ(e.src->clip(), e.chase);
    EXPECT_TRUE(e.src->loop());
    EXPECT_TRUE(e.music->isPaused());
    e.frames(30);
    // Asked for every frame in sight, started once: half a second in, not back at 0.
    EXPECT_NEAR(e.src->time(), 0.5f, 0.05f);
    // Stays true once the loop has been started, which is what blocks a second start. An escape or
    // StopAllStateNPCSounds() clears it.
    EXPECT_TRUE(e.sounds->playChaseOnce);
}

TEST(NPC_Sounds, EscapeStingThenWorldMusicAfterThreeSecondsEvenOverANewChase)
{
    EnemyLevel e;
    e.pinEnemy();
    e.playerAt(30.0f);
    e.frames(2);
    e.playerAt(6.0f);
    e.frame();
    e.playerAt(13.0f);
    e.frame();
    EXPECT_EQ(e.src->clip(), e.escape);
    // The sting takes over the source that played the chase loop, so looping has to be switched
    // off or the sting would repeat.
    EXPECT_FALSE(e.src->loop());
    EXPECT_FALSE(e.sounds->playChaseOnce);
    EXPECT_TRUE(e.music->isPaused());

    // Seen again within the three seconds: the chase loop restarts.
    e.seconds(1.0f);
    e.playerAt(6.0f);
    e.frame();
    EXPECT_EQ(e.src->clip(), e.chase);
    EXPECT_TRUE(e.src->isPlaying());
    EXPECT_TRUE(e.music->isPaused());
    // ...and the pending return plays the world music over it.
    e.seconds(2.1f);
    EXPECT_TRUE(e.music->isPlaying());
    EXPECT_TRUE(e.npc->isChasing);
    EXPECT_EQ(e.src->clip(), e.chase);
}

TEST(NPC_Sounds, StopAllSilencesTheSourceAndRearmsTheChase)
{
    EnemyLevel e;
    e.frame();
    e.sounds->PlayChaseMusic();
    ASSERT_TRUE(e.src->isPlaying());
    // Stopping must also clear playChaseOnce; otherwise the next PlayChaseMusic() would count as a
    // repeat and stay silent.
    e.sounds->StopAllStateNPCSounds();
    EXPECT_FALSE(e.src->isPlaying());
    EXPECT_FALSE(e.sounds->playChaseOnce);
    e.sounds->PlayChaseMusic();
    EXPECT_TRUE(e.src->isPlaying());
}

TEST(NPC_Sounds, MissingSourceWarnsOnceAndStillRunsTheMusic)
{
    LogCapture log;
    EnemyLevel e;
    e.sounds->src = Ref<AudioSource>();
    e.frame();
    e.sounds->PlayChaseMusic();
    e.sounds->PlayKillMusic();
    // The chase call and the kill call share one warning. The capture was opened before the level
    // was built, so a warning logged during set-up would be counted here too.
    EXPECT_EQ(log.warnings(), 1);
    EXPECT_TRUE(log.contains("no sound source"));
    EXPECT_FALSE(e.music->isPlaying());
}

TEST(NPC_Animations, StartSwitchesLayersAndRepeatedSwitchesDoNotRestart)
{
    EnemyLevel e;
    e.pinEnemy();
    e.playerAt(30.0f);
    e.frames(2);
    // Start-up moves the full weight from the base layer to the enemy's layer, which the fixture
    // adds at weight 0.
    EXPECT_EQ(e.animator->getLayerWeight(0), 0.0f);
    EXPECT_EQ(e.animator->getLayerWeight(1), 1.0f);
    EXPECT_EQ(e.enemyState(), "Idle");
    e.playerAt(6.0f);
    // The first frame notices the player and enters Run; the other 30 advance it by half a second.
    e.frames(31);
    EXPECT_EQ(e.enemyState(), "Run");
    // States without a clip last 1 s: half a second of running, never restarted.
    EXPECT_NEAR(e.animator->normalizedTime(1), 0.5, 0.03);
}

TEST(NPC_Animations, AnimationEventsReachTheKillAndAttackOperations)
{
    EnemyLevel e;
    auto body = AnimatorController::make("PlayerBody");
    body->addLayer("Base Layer");
    // The first state serves as the resting pose, so reaching the death state later is a visible
    // change.
    body->addState(0, "Stand", nullptr);
    body->addState(0, DeadAnimationsManager::crazyDeathState, nullptr);
    GameObject& bodyObject = e.level->scene->createObject("PlayerBody", &e.level->player->transform());
    auto& bodyAnimator = bodyObject.addComponent<Animator>([&](Animator& a) { a.controller = body; });
    e.level->scene->createObject("DeadAnimations").addComponent<DeadAnimationsManager>([&](DeadAnimationsManager& d) {
        d.animatorPlayer = Ref<Animator>(bodyAnimator);
    });
    e.frame();

    // sendMessage() looks the method up by name, as an animation event does. A true result shows
    // that a component on the enemy answers to that name.
    EXPECT_TRUE(e.npc->gameObject().sendMessage("PlayAttackAnimation"));
    e.frame();
    EXPECT_EQ(e.enemyState(), "Kill");
    EXPECT_TRUE(e.npc->gameObject().sendMessage("KillCrazyAnimation"));
    e.frame();
    // The message went to the enemy, yet the effect shows on the player's body, reached through
    // DeadAnimationsManager.
    EXPECT_EQ(bodyAnimator.currentStateName(0), DeadAnimationsManager::crazyDeathState);
}

TEST(SmothLookAtTarget, ClosesAboutEightPercentAFrameWithoutOvershoot)
{
    EnemyLevel e;
    GameObject& target = e.level->scene->createObject("Target");
    e.level->camera->transform().setRotation(Quat::identity());
    const Vec3 eye = e.level->camera->transform().position();
    target.transform().setPosition(eye + Vec3{10, 0, 0}); // 90° to the right
    // Runs one frame before the loop, which then calls LookToTarget() without further frames; each
    // call counts as one step of 1/60 s.
    e.frame();
    float previous = 90.0f;
    for (int i = 0; i < 120; ++i)
    {
        e.look->LookToTarget(&target);
        const float angle = Vec3::angle(e.level->camera->transform().forward(), Vec3{1, 0, 0});
        if (i == 0)
        {
            // A call closes 5/60 of the remaining angle: 90° becomes about 82.5°, a ratio of
            // 0.917.
            EXPECT_NEAR(angle / previous, 1.0f - 5.0f / 60.0f, 0.01f);
        }
        EXPECT_LT(angle, previous + 1e-4f);
        previous = angle;
    }
    // With 55/60 of the angle left after each call, 120 calls bring 90° down to roughly 0.003°.
    EXPECT_LT(previous, 0.1f);
    // Nothing to look at, or standing on it: no turn.
    const Quat held = e.level->camera->transform().rotation();
    e.look->LookToTarget(nullptr);
    // A target exactly at the eye gives a direction of zero length, from which no rotation can be
    // made.
    target.transform().setPosition(eye);
    e.look->LookToTarget(&target);
    EXPECT_EQ(e.level->camera->transform().rotation(), held);
}

// An EnemyLevel with a deadly obstacle at (5, 0, 5). The base constructor has finished by the time
// this body runs, so the obstacle joins a level that is already built and started.
struct ObstacleLevel : EnemyLevel
{
    ObstacleCollisionManager* obstacle = nullptr;
    AudioSource* obstacleSrc = nullptr;

    // From (-30, 0, -30) the enemy is about 42 m from the player's start and 49 m from the spikes,
    // far beyond its 8 m sight.
    ObstacleLevel() : EnemyLevel({.enemyAt = {-30, 0, -30}, .points = {{-30, 0, -30}, {-30, 0, -20}}})
    {
        pinEnemy();
        GameObject& o = level->scene->createObject("Spikes");
        o.transform().setPosition({5, 0, 5});
        obstacle = &makeDeadlyObstacle(o, {2, 1, 2}, {0, 0.5f, 0}, testClip("spikes", 0.5f));
        obstacleSrc = obstacle->src.get();
        level->player->transform().setPosition({0, 0, 0});
        frames(3);
    }
};

TEST(ObstacleCollisionManager, TouchKillsAtOnceWithoutViewTurnAndOnlyOnce)
{
    ObstacleLevel l;
    ASSERT_FALSE(l.level->gm->isPlayerDead);
    l.level->walkTo({5, 0, 5});
    EXPECT_TRUE(l.level->gm->isPlayerDead);
    // The obstacle declares the death itself: the enemy's catch flag stays clear and, as no view
    // turn begins, canLook stays true below.
    EXPECT_FALSE(l.npc->isKillPlayer);
    EXPECT_EQ(oneShotsOf(l.level->rt, "spikes"), 1);
    EXPECT_GE(l.obstacleSrc->volume(), 0.85f);
    EXPECT_GE(l.obstacleSrc->pitch(), 0.9f);
    EXPECT_LE(l.obstacleSrc->pitch(), 1.0f);
    EXPECT_TRUE(MouseLook::canLook);

    // The spike clip lasts 0.5 s, so after a second its voice is gone and a count above 0 later on
    // would mean a second hit.
    l.seconds(1.0f);
    ASSERT_EQ(oneShotsOf(l.level->rt, "spikes"), 0);
    l.level->walkTo({0, 0, 0});
    l.level->walkTo({5, 0, 5});
    EXPECT_EQ(oneShotsOf(l.level->rt, "spikes"), 0);
}

TEST(ObstacleCollisionManager, IgnoresOthersAndCutsTheKillWindowShort)
{
    ObstacleLevel l;
    GameObject& other = l.level->scene->createObject("Stranger");
    other.transform().setPosition({0, 0, 10});
    // The stranger gets a character controller too, so the obstacle cannot pass this test by
    // reacting to just any character.
    other.addComponent<CharacterController>([](CharacterController& c) {
        c.height = 1.8f;
        c.radius = 0.4f;
        c.center = {0, 0.9f, 0};
    });
    l.frames(2);
    other.transform().setPosition({5, 0, 5});
    l.frames(3);
    EXPECT_FALSE(l.level->gm->isPlayerDead);

    l.npc->isKillPlayer = true; // the enemy's 0.7 s window has begun
    l.level->walkTo({5, 0, 5});
    // The obstacle does not wait for a catch in progress; the death is declared on contact.
    EXPECT_TRUE(l.level->gm->isPlayerDead);
}

TEST(TriggerAnimationSound, EventClipPlaysOnTheSourceAndABadArgumentWarnsOnce)
{
    EnemyLevel e;
    auto& trigger = e.npc->gameObject().addComponent<TriggerAnimationSound>(
        [&](TriggerAnimationSound& t) { t.src = Ref<AudioSource>(e.src); });
    e.frame();
    // Opened after the level is built, so that only warnings from the calls below are counted.
    LogCapture log;
    EXPECT_TRUE(e.npc->gameObject().sendMessage("TriggerSound", std::any(testClip("step", 0.3f))));
    e.frame();
    EXPECT_EQ(oneShotsOf(e.level->rt, "step"), 1);
    EXPECT_GE(e.src->pitch(), 0.95f);
    EXPECT_GE(e.src->volume(), 0.85f);
    // An int in place of a clip and a missing argument are both bad arguments, and together they
    // may log only one warning.
    e.npc->gameObject().sendMessage("TriggerSound", std::any(3));
    e.npc->gameObject().sendMessage("TriggerSound");
    EXPECT_EQ(log.warnings(), 1);
    (void)trigger;
}

TEST(EnemyDump, ShowsStateAgentAndFlags)
{
    EnemyLevel e;
    e.pinEnemy();
    e.playerAt(30.0f);
    e.frames(2);
    nlohmann::json state;
    dumpEnemyState(state);
    const nlohmann::json& d = state["enemy"];
    EXPECT_EQ(d["path"], "Enemy");
    EXPECT_EQ(d["state"], "idle");
    EXPECT_EQ(d["isIdle"], true);
    EXPECT_EQ(d["isPatroling"], false);
    EXPECT_EQ(d["isChasing"], false);
    EXPECT_EQ(d["isKillPlayer"], false);
    EXPECT_EQ(d["agentSpeed"], 0);
    EXPECT_EQ(d["position"], nlohmann::json::array({0, 0, 0}));

    e.playerAt(5.0f);
    e.frame();
    // Emptied before each new dump so that a value left from the previous one cannot satisfy a
    // check.
    state.clear();
    dumpEnemyState(state);
    EXPECT_EQ(state["enemy"]["state"], "chase");
    // Twice the default walking speed of 2 m/s, since the enemy is now running.
    EXPECT_EQ(state["enemy"]["agentSpeed"], 4);
    EXPECT_EQ(state["enemy"]["agentDestination"], nlohmann::json::array({5, 0, 0}));

    e.level->gm->isPlayerWin = true;
    e.frame();
    state.clear();
    dumpEnemyState(state);
    EXPECT_EQ(state["enemy"]["state"], "held");

    // dumpEnemyState() reaches the enemy through this static reference, so clearing it leaves
    // nothing to describe although the object is still in the scene.
    NPC_Behave::instance = Ref<NPC_Behave>();
    state.clear();
    dumpEnemyState(state);
    EXPECT_TRUE(state["enemy"].is_null());
}

} // namespace
} // namespace hf::test

/*
 * Tests the enemy's decisions: when it waits, patrols, chases, catches or loses the player, and
 * when it is held still. A drawn wait leads to a patrol; the see distance starts a chase, which
 * ends in a catch at the kill distance or in a renewed patrol at the escape distance. Many tests
 * pin the enemy and set an exact gap before running a frame, so a rule is checked without
 * movement, while others bake a navigation mesh and let the agent walk. Durations are counted in
 * frames of 1/60 s, often through framesUntil().
 */
#include "EnemyFixture.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace hf::test
{
namespace
{

// Frames at 60 per second until `done` holds; -1 when `limit` passes first.
template <class F>
int framesUntil(EnemyLevel& e, F done, int limit)
{
    // `done` is tested before each frame, so a condition that already holds gives 0, and once more
    // after the last frame, so one met at the very end gives `limit` rather than -1. It runs once
    // per frame, which lets a caller move the player inside it.
    for (int n = 0; n < limit; ++n)
    {
        if (done())
            return n;
        e.frame();
    }
    return done() ? limit : -1;
}

// One step of the player and the two flags expected a single frame later.
struct DistanceCase
{
    const char* name;
    bool chasingFirst; // the chase is already on when the player steps to `distance`
    float distance;
    bool chasing;
    bool caught;
};

TEST(NPC_Behave, DistanceTestsIncludeTheirBoundaries)
{
    const DistanceCase cases[] = {
        {"exactly at see distance", false, 8.0f, true, false},
        {"just beyond see distance", false, 8.01f, false, false},
        {"exactly at kill distance", true, 1.5f, false, true},
        {"just beyond kill distance", true, 1.51f, true, false},
        {"just inside escape distance", true, 11.99f, true, false},
        {"exactly at escape distance", true, 12.0f, false, false},
    };
    for (const DistanceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh level for each case, so that no chase or catch carries over into the next.
        EnemyLevel e;
        e.pinEnemy();
        e.playerAt(30.0f);
        e.frames(2);
        if (c.chasingFirst)
        {
            // Starts the chase at the see distance. Without it the escape cases would prove
            // nothing: at 12 m an enemy that never saw the player is not chasing either.
            e.playerAt(8.0f);
            e.frame();
            ASSERT_TRUE(e.npc->isChasing);
        }
        e.playerAt(c.distance);
        e.frame();
        EXPECT_EQ(e.npc->isChasing, c.chasing);
        EXPECT_EQ(e.npc->isKillPlayer, c.caught);
    }
}

TEST(NPC_Behave, ChaseRunsAtTwiceTheWalkSpeedAndHoldsBetweenSeeAndEscapeDistance)
{
    EnemyLevel e;
    e.pinEnemy();
    e.playerAt(30.0f);
    e.frames(2);
    EXPECT_FLOAT_EQ(e.npc->walkSpeed, 2.0f);
    EXPECT_FLOAT_EQ(e.npc->runSpeed, 4.0f);
    e.playerAt(8.0f);
    e.frame();
    ASSERT_TRUE(e.npc->isChasing);
    EXPECT_FALSE(e.npc->isIdle);
    EXPECT_FALSE(e.npc->isPatroling);
    for (int i = 0; i < 600; ++i)
    {
        // Both distances lie beyond the 8 m that starts a chase but inside the 12 m that ends it,
        // so a chase tested against the see distance alone would flicker off here.
        e.playerAt(i % 2 ? 9.0f : 11.5f);
        e.frame();
        ASSERT_TRUE(e.npc->isChasing) << "frame " << i;
    }
    EXPECT_FLOAT_EQ(e.agent->speed, 4.0f);
    EXPECT_EQ(e.enemyState(), "Run");
    // The last step has i = 599, which is odd, so the player ends at 9 m and the destination must
    // have followed.
    EXPECT_EQ(e.agent->destination().x, e.level->player->transform().position().x);
}

TEST(NPC_Behave, EscapeResumesThePatrolTowardsTheSameTarget)
{
    EnemyLevel e;
    e.pinEnemy();
    e.playerAt(30.0f);
    e.frames(2);
    ASSERT_TRUE(e.npc->isIdle);
    e.npc->destinatonIndex = 2; // as if the wait had drawn point 2
    e.playerAt(5.0f);
    e.frame();
    e.playerAt(12.0f);
    e.frame();
    EXPECT_FALSE(e.npc->isChasing);
    EXPECT_TRUE(e.npc->isPatroling);
    // The frame that loses the player is checked for its flags alone; speed, destination and
    // animation are checked after the patrol has run for a frame.
    e.frame();
    EXPECT_FLOAT_EQ(e.agent->speed, 2.0f);
    // Point 2 is (0, 0, 10), so the interrupted target was kept and not drawn anew.
    EXPECT_EQ(e.agent->destination().z, 10.0f);
    EXPECT_EQ(e.enemyState(), "Walk");
}

TEST(NPC_Behave, WaitsAreWholeSecondsBelowTheUpperBound)
{
    EnemyLevel e;
    // A fixed seed makes the 24 draws repeatable, so the set of waits found at the end does not
    // vary between runs.
    Random::setSeed(5);
    e.pinEnemy();
    e.playerAt(40.0f);
    e.frame();
    std::set<int> waits;
    for (int round = 0; round < 24; ++round)
    {
        // Stand on the current target so the wait begins at once.
        Vec3 target = e.npc->waypoints[size_t(e.npc->destinatonIndex)]->transform().position();
        e.npc->transform().setPosition(target);
        // playerAt() measures from the enemy, which has just been moved, so the player has to be
        // moved along to stay out of sight.
        e.playerAt(40.0f);
        ASSERT_GE(framesUntil(
                      e, [&] { return e.npc->isIdle; }, 5),
                  0);
        EXPECT_EQ(e.enemyState(), "Idle");
        // Six seconds is above the longest possible wait, so running into the limit means that the
        // enemy never set off.
        const int frames = framesUntil(
            e, [&] { return e.npc->isPatroling; }, 6 * 60);
        ASSERT_GT(frames, 0);
        // Rounds to the nearest second, as the change of state may cost a frame or so: 121 frames
        // give 2.02 + 0.5, cut to 2.
        waits.insert(int(float(frames) / 60.0f + 0.5f));
    }
    // All three values must turn up, and 5, the upper bound, must not.
    EXPECT_EQ(waits, (std::set<int>{2, 3, 4}));
}

TEST(NPC_Behave, OnlyTheFirstRedrawMayRepeatPointZero)
{
    int firstRepeats = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed)
    {
        // Equal bounds fix the wait at one second, so the seed matters only for the choice of
        // points.
        EnemyLevel e({.minWaitTime = 1, .maxWaitTime = 1});
        Random::setSeed(seed); // the runtime seeds the source when it is made
        e.pinEnemy();
        e.playerAt(40.0f);
        e.frame();
        int previous = -1;
        for (int draw = 0; draw < 10; ++draw)
        {
            Vec3 target = e.npc->waypoints[size_t(e.npc->destinatonIndex)]->transform().position();
            e.npc->transform().setPosition(target);
            e.playerAt(40.0f);
            ASSERT_GE(framesUntil(
                          e, [&] { return e.npc->isIdle; }, 5),
                      0);
            // A one-second wait takes 60 frames; the limit leaves ten to spare.
            ASSERT_GE(framesUntil(
                          e, [&] { return e.npc->isPatroling; }, 70),
                      0);
            const int drawn = e.npc->destinatonIndex;
            EXPECT_EQ(e.npc->lastDestinationIndex, drawn);
            // The enemy starts out heading for point 0 without having drawn it, so the first draw
            // may give 0 again. From the second draw on, a repeat of the previous point is an
            // error.
            if (draw == 0)
                firstRepeats += drawn == 0;
            else
                EXPECT_NE(drawn, previous) << "seed " << seed << " draw " << draw;
            previous = drawn;
        }
    }
    // Shows that the exception really occurs: at least one of the twelve seeds has to draw point 0
    // first.
    EXPECT_GT(firstRepeats, 0);
}

TEST(NPC_Behave, OnePatrolPointIsKeptAndNoPointsLeaveTheEnemyStanding)
{
    {
        LogCapture log;
        // Waits of zero seconds let the redraw come up within the ten frames. With one point there
        // is no different one to draw, so a redraw that insisted on a change would never finish.
        EnemyLevel e({.points = {{0, 0, 0}}, .minWaitTime = 0, .maxWaitTime = 0});
        e.playerAt(40.0f);
        e.frames(10);
        EXPECT_EQ(e.npc->destinatonIndex, 0);
        EXPECT_TRUE(log.contains("only one patrol point"));
    }
    {
        LogCapture log;
        EnemyLevel e({.points = {}});
        e.playerAt(40.0f);
        e.frames(10);
        EXPECT_TRUE(log.contains("no objects tagged \"npcpatrolpoint\""));
        // Having nowhere to patrol must not stop the enemy from noticing a player 3 m away.
        e.playerAt(3.0f);
        e.frame();
        EXPECT_TRUE(e.npc->isChasing);
    }
}

TEST(NPC_Behave, HeldStillBeforeTheStart)
{
    EnemyLevel e({.started = false, .bake = true, .enemyAt = {0, 0, 5}});
    // Only 3 m from the enemy and well within its sight, so nothing but the game not having
    // started can prevent the chase. The baked floor means that the agent could also walk if it
    // were told to.
    e.level->player->transform().setPosition({0, 0, 8});
    e.frames(120);
    EXPECT_FALSE(e.npc->isChasing);
    EXPECT_EQ(e.agent->speed, 0.0f);
    EXPECT_EQ(e.enemyState(), "Idle");
    EXPECT_EQ(e.npc->stateName(), "held");
    EXPECT_NEAR(e.npc->transform().position().z, 5.0f, 0.05f);

    e.level->gm->isGameStart = true;
    e.frame();
    EXPECT_TRUE(e.npc->isChasing);
}

TEST(NPC_Behave, WithoutALevelControllerTheEnemyStaysStillAndSaysWhy)
{
    LogCapture log;
    Runtime rt;
    rt.scenes().registerScene({"bare", -1, [](Scene& s) {
                                   GameObject& player = s.createObject("Player");
                                   player.setTag("Player");
                                   // At 2 m the player is inside the 9 m see distance, so an enemy
                                   // that was not held would give chase.
                                   player.transform().setPosition({2, 0, 0});
                                   GameObject& enemy = s.createObject("Enemy");
                                   auto& agent = enemy.addComponent<NavMeshAgent>();
                                   enemy.addComponent<NPC_Behave>([&](NPC_Behave& b) {
                                       b.agent = Ref<NavMeshAgent>(agent);
                                       // The escape distance of 5 is deliberately below the see
                                       // distance of 9, to bring out the warning about their
                                       // order.
                                       b.killDistance = 1.0f;
                                       b.seeDistance = 9.0f;
                                       b.escapeDistance = 5.0f;
                                   });
                               }});
    // The reference is static, so it is emptied to make sure that no controller from another level
    // answers.
    GameManager::instance = Ref<GameManager>();
    rt.scenes().loadSceneNow("bare");
    for (int i = 0; i < 10; ++i)
        rt.frame(1.0 / 60.0);
    NPC_Behave* npc = rt.scenes().activeScene()->findObjectOfType<NPC_Behave>();
    EXPECT_FALSE(npc->isChasing);
    EXPECT_EQ(npc->stateName(), "held");
    EXPECT_TRUE(log.contains("no GameManager in the level"));
    EXPECT_TRUE(log.contains("expected killDistance < seeDistance < escapeDistance"));
    EXPECT_TRUE(log.contains("no InvisibleCardManager"));
    EXPECT_EQ(log.warnings(), 3); // each once, however many frames
}

TEST(NPC_Behave, EitherOutcomeHoldsTheEnemyAndSilencesIt)
{
    for (bool win : {true, false})
    {
        SCOPED_TRACE(win ? "win" : "death");
        EnemyLevel e;
        e.pinEnemy();
        e.playerAt(6.0f);
        e.frames(2);
        // The chase loop has to be sounding first, or the silence checked below would prove
        // nothing.
        ASSERT_TRUE(e.src->isPlaying());
        (win ? e.level->gm->isPlayerWin : e.level->gm->isPlayerDead) = true;
        e.frame();
        EXPECT_FALSE(e.src->isPlaying());
        EXPECT_EQ(e.agent->speed, 0.0f);
        EXPECT_EQ(e.enemyState(), "Idle");
        EXPECT_EQ(e.npc->stateName(), "held");
    }
}

TEST(NPC_Behave, CatchTurnsTheViewAndDeclaresTheDeathLater)
{
    EnemyLevel e;
    e.pinEnemy();
    e.playerAt(30.0f);
    e.frames(2);
    // From 30 m straight to 1 m, inside the kill distance: the catch needs no chase before it.
    e.playerAt(1.0f);
    e.frame();
    EXPECT_TRUE(e.npc->isKillPlayer);
    EXPECT_FALSE(e.npc->isChasing);
    EXPECT_EQ(e.agent->speed, 0.0f);
    EXPECT_EQ(e.src->clip(), e.kill);
    EXPECT_FALSE(e.music->isPlaying());
    // The catch alone is not yet the death; that is declared when the 0.7 s window ends.
    EXPECT_FALSE(e.level->gm->isPlayerDead);

    const Transform& view = e.level->camera->transform();
    auto angleToHead = [&] { return Vec3::angle(view.forward(), e.head->transform().position() - view.position()); };
    const float before = angleToHead();
    e.frame();
    EXPECT_FALSE(MouseLook::canLook);
    EXPECT_LT(angleToHead(), before);
    e.frames(38); // 39 frames, 0.65 s, after the catch
    EXPECT_FALSE(e.level->gm->isPlayerDead);
    EXPECT_LT(angleToHead(), 5.0f);
    // This makes 43 frames, about 0.72 s, just past the window that 39 frames had not yet filled.
    e.frames(4);
    EXPECT_TRUE(e.level->gm->isPlayerDead);
    EXPECT_EQ(e.npc->stateName(), "held");

    // The screen comes about 2.5 s after the death: still hidden after 2.4 s, shown after 2.55 s.
    e.seconds(2.4f);
    EXPECT_FALSE(e.level->deadScreen->activeSelf());
    e.seconds(0.15f);
    EXPECT_TRUE(e.level->deadScreen->activeSelf());
    EXPECT_TRUE(e.npc->isKillPlayer);
}

TEST(NPC_Behave, InvisibilitySkipsEverySightingCatchAndEscapeTest)
{
    EnemyLevel e;
    e.pinEnemy();
    e.playerAt(30.0f);
    e.frames(2);
    e.card->isInvisible = true;
    e.playerAt(3.0f);
    e.frames(5);
    EXPECT_FALSE(e.npc->isChasing); // a patrolling enemy does not notice

    e.card->isInvisible = false;
    e.frame();
    ASSERT_TRUE(e.npc->isChasing);
    // Taken with the player at 3 m. While the card works, neither 1 m, which is within the kill
    // distance, nor 20 m, which is beyond the escape distance, may change it.
    const Vec3 lastSeen = e.agent->destination();
    e.card->isInvisible = true;
    e.playerAt(1.0f);
    e.frames(5);
    EXPECT_FALSE(e.npc->isKillPlayer);
    e.playerAt(20.0f);
    e.frames(5);
    EXPECT_TRUE(e.npc->isChasing);
    EXPECT_EQ(e.agent->destination(), lastSeen);
    // The chase keeps its running speed towards the last place where the player was seen.
    EXPECT_FLOAT_EQ(e.agent->speed, 4.0f);
    EXPECT_FALSE(e.src->clip() == e.escape);

    // Seen again beyond the escape distance: lost on that very frame.
    e.card->isInvisible = false;
    e.frame();
    EXPECT_FALSE(e.npc->isChasing);
    EXPECT_TRUE(e.npc->isPatroling);
    EXPECT_EQ(e.src->clip(), e.escape);
}

TEST(NPC_Behave, StandingInThePathIsNoticedChasedAndCaught)
{
    // The enemy starts away from its first point, so it sets off at once instead of waiting, and
    // walks along the x axis towards the spot where the player will stand.
    EnemyLevel e({.bake = true, .enemyAt = {-10, 0, 0}, .points = {{10, 0, 0}, {-10, 0, 0}}});
    e.playerAt(30.0f);
    e.frames(2);
    ASSERT_TRUE(e.npc->isPatroling);
    e.level->player->transform().setPosition({6, 0, 0});
    // The walk from x = -10 to the 8 m mark at x = -2 takes about 4 s at 2 m/s, well within the 20
    // s limit.
    const int noticed = framesUntil(
        e, [&] { return e.npc->isChasing; }, 20 * 60);
    ASSERT_GE(noticed, 0);
    // The enemy covers about 0.03 m per frame at walking speed, so 0.2 m allows for noticing a
    // frame or so late.
    EXPECT_NEAR(Vec3::distance(e.npc->transform().position(), {6, 0, 0}), 8.0f, 0.2f);
    const int caught = framesUntil(
        e, [&] { return e.npc->isKillPlayer; }, 10 * 60);
    ASSERT_GE(caught, 0);
    // About 6.5 m at 4 m/s after the agent picks up speed.
    EXPECT_NEAR(float(caught) / 60.0f, 6.5f / 4.0f, 0.4f);
    EXPECT_LE(Vec3::distance(e.npc->transform().position(), {6, 0, 0}), 1.5f);
}

// Noticing is by distance alone: a wall between them hides nobody.
TEST(NPC_Behave, AWallBetweenThemDoesNotHideThePlayer)
{
    EnemyLevel e;
    e.pinEnemy();
    GameObject& wall = e.level->object("Wall");
    // Halfway between the enemy at x = 0 and the player at x = 6, and 10 m wide, so it crosses the
    // straight line between them.
    wall.transform().setPosition({3, 1, 0});
    wall.addComponent<BoxCollider>([](BoxCollider& b) { b.size = {0.5f, 4, 10}; });
    e.playerAt(30.0f);
    e.frames(2);
    e.playerAt(6.0f);
    e.frame();
    EXPECT_TRUE(e.npc->isChasing);
}

TEST(NPC_Behave, RunningAwayEndsTheChaseAndTheMusicReturnsThreeSecondsLater)
{
    EnemyLevel e({.bake = true, .enemyAt = {-10, 0, 0}, .points = {{-10, 0, -10}, {-10, 0, 10}}});
    e.playerAt(30.0f);
    e.frames(2);
    // Six metres from the enemy, which is inside the see distance but well outside the kill
    // distance.
    e.level->player->transform().setPosition({-4, 0, 0});
    ASSERT_GE(framesUntil(
                  e, [&] { return e.npc->isChasing; }, 5),
              0);
    EXPECT_TRUE(e.music->isPaused());
    Vec3 p{-4, 0, 0};
    const int lost = framesUntil(
        e,
        [&] {
            // Each test of the condition moves the player one frame further at 8 m/s, twice the
            // enemy's running speed. The gap grows by about 4 m/s, so going from 6 m to the 12 m
            // escape distance takes roughly 1.5 s.
            p.x += 8.0f / 60.0f;
            e.level->player->transform().setPosition(p);
            return !e.npc->isChasing;
        },
        10 * 60);
    ASSERT_GE(lost, 0);
    EXPECT_FALSE(e.npc->isKillPlayer);
    EXPECT_EQ(e.src->clip(), e.escape);
    // Parked far away, so that the enemy cannot notice the player again while the music's return
    // is pending.
    e.level->player->transform().setPosition({30, 0, 0});
    e.seconds(2.9f);
    EXPECT_FALSE(e.music->isPlaying());
    // Together with the 2.9 s before it this makes 3.05 s, so the return is pinned to the
    // three-second mark from both sides.
    e.seconds(0.15f);
    EXPECT_TRUE(e.music->isPlaying());
}

} // namespace
} // namespace hf::test

/*
 * Drives a whole miniature level frame by frame and checks how the referee decides a run. Most
 * tests place items, run a frame so the level counts them, raise a flag such as isPlayerDead by
 * hand, and run more frames before reading screens, effects and timer. The flags and handles on
 * GameManager, NPC_Behave and SpeedUpItemManager are static, so they outlive one test's Runtime
 * and have to be put in a known state. The SharedState tests at the end check those handles across
 * a scene change and the dump that lists them.
 */
#include "LevelFixture.h"

#include "level/SharedState.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace hf::test
{
namespace
{

// Dereferences without a check, which holds because LevelFixture::build() puts the effect on the
// camera, disabled.
Vignette& vignetteOf(LevelFixture& l) { return *l.camera->getComponent<Vignette>(); }
LensDistortionBlur& blurOf(LevelFixture& l) { return *l.camera->getComponent<LensDistortionBlur>(); }

// An enemy that only carries its flag: switched off, so its own behaviour
// stays out of these tests.
NPC_Behave* quietEnemy(GameObject& o)
{
    // The returned pointer belongs to the scene object, so it is good only until that object is
    // destroyed or the scene goes.
    return &o.addComponent<NPC_Behave>([](NPC_Behave& n) { n.setEnabled(false); });
}

TEST(GameManager, LevelWithoutDocumentsIsWonInTheFirstFrame)
{
    // With no documents placed, none of none are left to collect, so the win comes without a
    // single pickup.
    LevelFixture l;
    l.frame();
    EXPECT_TRUE(l.gm->isPlayerWin);
    EXPECT_TRUE(l.winScreen->activeSelf());
    EXPECT_FALSE(l.music->activeSelf());
    EXPECT_FALSE(l.pauseMenu->activeSelf());
    EXPECT_FALSE(l.timer->isRunning());
}

TEST(GameManager, CountsOnceAtTheFirstFrameAndWinsOnTheLastDocument)
{
    // These items are placed while the level is being built, so they are there when the first
    // frame counts them.
    LevelFixture l([](LevelFixture& f) {
        f.doc("DocA", {0, 0, 0});
        f.doc("DocB", {5, 0, 0});
        f.coin("Coin", {10, 0, 0});
    });
    l.frame();
    EXPECT_EQ(l.gm->docNumber, 2);
    EXPECT_EQ(l.gm->coinNumber, 1);
    EXPECT_EQ(l.text("DocCounter"), "0/2");
    EXPECT_EQ(l.text("CoinCounter"), "0/1");

    // Created later: never counted.
    l.doc("Late", {20, 0, 0});
    l.frame();
    EXPECT_EQ(l.gm->docNumber, 2);

    // The trigger boxes reach 0.5 to each side and the capsule has a radius of 0.4, so standing at
    // x = 0 stays clear of DocB at x = 5. That leaves the count at 1 of 2 and the run undecided.
    l.walkTo({0, 0, 0});
    EXPECT_FALSE(l.gm->isPlayerWin);
    l.walkTo({5, 0, 0});
    EXPECT_TRUE(l.gm->isPlayerWin);
    EXPECT_EQ(l.text("DocCounter"), "2/2");

    // Runs once: a screen closed afterwards stays closed.
    l.winScreen->setActive(false);
    l.frames(10);
    EXPECT_FALSE(l.winScreen->activeSelf());
}

TEST(GameManager, DeathRunsOnceAndTheDeadScreenFollowsAfterTwoAndAHalfSeconds)
{
    // The document sits 30 units away only to keep the run open. Without it the level would be won
    // in the first frame.
    LevelFixture l([](LevelFixture& f) { f.doc("Doc", {30, 0, 0}); });
    l.frames(2);
    l.gm->isPlayerDead = true;
    l.frame();
    EXPECT_TRUE(l.gm->isDeadStateDone);
    EXPECT_EQ(l.bloodSpawned, 1);
    EXPECT_FLOAT_EQ(l.gm->playerCh->height, 0.2f);
    EXPECT_TRUE(vignetteOf(l).enabled());
    EXPECT_TRUE(l.camera->getComponent<ColorFilter>()->enabled());
    // The camera starts 0.8 above the player's origin, so a zero local position shows that death
    // moved it.
    EXPECT_EQ(l.camera->transform().localPosition(), Vec3::zero());
    // Looks straight up with its top edge towards the old forward.
    const Vec3 view = l.camera->transform().localRotation() * Vec3::forward();
    const Vec3 top = l.camera->transform().localRotation() * Vec3::up();
    EXPECT_NEAR(view.y, 1.0f, 1e-5f);
    // Tilting the view up by 90 degrees alone would turn the top edge backward, to z = -1.
    // Checking for +1 tells the two poses apart.
    EXPECT_NEAR(top.z, 1.0f, 1e-5f);
    EXPECT_TRUE(l.deadEffect->activeSelf());
    EXPECT_FALSE(l.timer->isRunning());
    EXPECT_FALSE(l.music->activeSelf());

    // 2.4 s is 144 frames and the 0.15 s below adds 9, so the two checks fall on either side of
    // the 150 frames that make 2.5 s.
    l.seconds(2.4f);
    EXPECT_FALSE(l.deadScreen->activeSelf());
    l.seconds(0.15f);
    EXPECT_TRUE(l.deadScreen->activeSelf());
    EXPECT_FALSE(l.deadEffect->activeSelf());
    // Keeps running with isPlayerDead still set: a death handled again would spawn blood a second
    // time.
    l.seconds(3.0f);
    EXPECT_EQ(l.bloodSpawned, 1);
    EXPECT_FALSE(l.gm->isPlayerWin);
}

TEST(GameManager, LastDocumentDuringTheKillWinsAndTheDeathStillRuns)
{
    GameObject* enemyObject = nullptr;
    LevelFixture l([&](LevelFixture& f) {
        f.doc("Doc", {0, 0, 0});
        enemyObject = &f.object("Enemy");
        // The fixture clears this handle before loading, so it has to be set here, in the builder
        // that runs afterwards.
        NPC_Behave::instance = Ref<NPC_Behave>(quietEnemy(*enemyObject));
    });
    l.frames(2);
    // The kill has begun but isPlayerDead is still false. This state already stops the timer,
    // shows the vignette and hides the pause menu.
    NPC_Behave::instance->isKillPlayer = true;
    l.frame();
    EXPECT_FALSE(l.timer->isRunning());
    EXPECT_TRUE(vignetteOf(l).enabled());
    EXPECT_FALSE(l.pauseMenu->activeSelf());

    // The player waits at z = -20 until now, so the document at the origin is first touched during
    // the kill.
    l.walkTo({0, 0, 0});
    EXPECT_TRUE(l.gm->isPlayerWin);
    EXPECT_TRUE(l.winScreen->activeSelf());

    // The win is already decided here, yet the death must still run in full, up to its own screen.
    l.gm->isPlayerDead = true;
    l.frame();
    EXPECT_TRUE(l.gm->isDeadStateDone);
    EXPECT_EQ(l.bloodSpawned, 1);
    l.seconds(2.6f);
    EXPECT_TRUE(l.deadScreen->activeSelf());
}

TEST(GameManager, AGoneEnemyIsSkipped)
{
    GameObject* enemyObject = nullptr;
    LevelFixture l([&](LevelFixture& f) {
        f.doc("Doc", {30, 0, 0});
        enemyObject = &f.object("Enemy");
        NPC_Behave* enemy = quietEnemy(*enemyObject);
        // The flag is raised on purpose. If the referee still followed the destroyed enemy, the
        // timer would stop and the vignette would come on.
        enemy->isKillPlayer = true;
        NPC_Behave::instance = Ref<NPC_Behave>(enemy);
    });
    l.scene->destroy(*enemyObject);
    // The handle tests absent right after destroy(), before any frame has run.
    EXPECT_FALSE(NPC_Behave::instance);
    // Started by hand, so that a timer still running three frames later means nothing stopped it.
    l.timer->startTimer();
    l.frames(3);
    EXPECT_TRUE(l.timer->isRunning());
    EXPECT_FALSE(vignetteOf(l).enabled());
}

TEST(GameManager, SpeedUpWarpBlendsInAndSwitchesOffOnlyAfterDecayingToExactlyZero)
{
    LevelFixture l([](LevelFixture& f) { f.doc("Doc", {30, 0, 0}); });
    LensDistortionBlur& blur = blurOf(l);
    GameObject& icon = *l.gm->speedUpAbilityNotificationIcon;
    SpeedUpItemManager::isSpeedUp = true;
    l.frame();
    EXPECT_TRUE(blur.enabled());
    EXPECT_TRUE(icon.activeSelf());
    // Δt × 5 of the way per frame; the cubic term's rate saturates at once.
    EXPECT_FLOAT_EQ(blur.distortion, 0.2f * (5.0f / 60.0f));
    // The main term moves from 0 towards 0.2 by 5/60 of the gap, giving about 0.0167 in this
    // frame, while the cubic term is at its full 0.4 already.
    EXPECT_FLOAT_EQ(blur.cubicDistortion, 0.4f);
    l.seconds(3.0f);
    EXPECT_NEAR(blur.distortion, 0.2f, 1e-4f);

    SpeedUpItemManager::isSpeedUp = false;
    l.frame();
    EXPECT_FALSE(icon.activeSelf());
    EXPECT_EQ(blur.cubicDistortion, 0.0f);
    int frames = 0;
    // Compares with exact zero because the effect may go off only then. The frame cap keeps the
    // loop finite, and the ASSERT after it turns a run into the cap into a failure.
    while (blur.distortion != 0.0f && frames < 100000)
    {
        EXPECT_TRUE(blur.enabled()) << "off before reaching 0, at " << blur.distortion;
        l.frame();
        ++frames;
    }
    ASSERT_EQ(blur.distortion, 0.0f);
    // Reached 0 in this frame: still on until the next.
    EXPECT_TRUE(blur.enabled());
    l.frame();
    EXPECT_FALSE(blur.enabled());
    // The flag is static, so it is lowered again for tests that do not go through LevelFixture,
    // which resets it itself.
    SpeedUpItemManager::isSpeedUp = false;
}

TEST(SharedState, HandlesToAnUnloadedSceneTestAbsent)
{
    Runtime rt;
    rt.scenes().registerScene({"a", -1, [](Scene& s) {
                                   s.createObject("GameManager").addComponent<GameManager>();
                                   // The enemy handle is set by hand, while GameManager's is not
                                   // assigned anywhere in this test: the component has to set it
                                   // itself.
                                   NPC_Behave::instance = Ref<NPC_Behave>(quietEnemy(s.createObject("Enemy")));
                               }});
    rt.scenes().registerScene({"b", -1, [](Scene&) {}});
    rt.scenes().loadSceneNow("a");
    rt.frame(1.0 / 60.0);
    // Both handles must be present first, otherwise their absence after the change of scene would
    // prove nothing.
    ASSERT_TRUE(GameManager::instance);
    ASSERT_TRUE(NPC_Behave::instance);
    rt.scenes().loadScene("b");
    // The change asked for by loadScene() is checked only after this frame, unlike loadSceneNow()
    // above, which needs none.
    rt.frame(1.0 / 60.0);
    EXPECT_FALSE(GameManager::instance);
    EXPECT_FALSE(NPC_Behave::instance);
    EXPECT_FALSE(GameManager::levelRuns());
}

TEST(SharedState, DumpNamesEveryFieldByItsOwner)
{
    nlohmann::json state;
    dumpSharedState(state);
    // Only the presence of each key is checked, not its value, so the test does not depend on what
    // earlier tests left in the statics.
    for (const char* key :
         {"GameManager.instance", "NPC_Behave.instance", "MouseLook.canLook", "MagnetAbility.pickDistance",
          "GameplayWaveSimulator.mazeSize", "LoadingManager.loadingSceneIndex", "SpawnNPCManager.npcIndex",
          "EnemiesSelectManager.isButcherUISelected"})
        EXPECT_TRUE(state.contains(key)) << key;
}

} // namespace
} // namespace hf::test

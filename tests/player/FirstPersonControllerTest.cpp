/*
 * Drives the first-person controller through simulated key, mouse and touch input, frame by frame,
 * and checks its movement, camera, cursor and state dump. Most tests build a fresh PlayerFixture,
 * send input, advance frames and compare the player with where it began. The gates canMove and
 * canLook are static and outlive a fixture, so tests that depend on them set them explicitly. The
 * distances and frame counts assume 60 frames a second.
 */
#include "PlayerFixture.h"

#include "enemy/NPC_Behave.h"
#include "level/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/StateDump.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerDump.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

using namespace hf;
using namespace hf::test;

TEST(FirstPersonController, StartOpensTheGates)
{
    // The flag is static, so it is cleared first: finding it true below then proves that start
    // opened it, not that an earlier test left it so.
    MouseLook::canLook = false;
    PlayerFixture f;
    EXPECT_TRUE(f.fpc().isReady());
    EXPECT_TRUE(FirstPersonController::canMove);
    EXPECT_TRUE(MouseLook::canLook);
    EXPECT_TRUE(f.fpc().isGrounded());
    // The root sits at the middle of the body, so a player standing on the floor is at half its
    // height, 0.875 for a height of 1.75.
    EXPECT_NEAR(f.position().y, FirstPersonController::kStandHeight * 0.5f, 0.05f);
}

TEST(FirstPersonController, HoldingWWalksAtWalkSpeedAndShiftRuns)
{
    struct Case
    {
        bool run;
        float expected; // metres in 2 s
    };
    // Walking at 8 m/s gives 16 m in 2 s and running at 12 m/s gives 24 m. The 0.5 m tolerance
    // allows for about four walking frames.
    for (Case c : {Case{false, 16.0f}, Case{true, 24.0f}})
    {
        PlayerFixture f;
        const Vec3 start = f.position();
        if (c.run)
            f.key(true, "Left Shift");
        f.key(true, "W");
        f.seconds(2.0f);
        const Vec3 moved = f.position() - start;
        // Any input gives full speed (the move is normalised); the first
        // physics step after the press is the only one lost.
        EXPECT_NEAR(moved.z, c.expected, 0.5f) << (c.run ? "run" : "walk");
        EXPECT_NEAR(moved.x, 0.0f, 0.01f);
        EXPECT_NEAR(moved.y, 0.0f, 0.02f);
        EXPECT_EQ(f.fpc().m_IsWalking, !c.run);
    }
}

// The default is a fixed 8, not a saved value: a scene that set 5 or 10 also ends at 8 after the
// speed-up is undone.
TEST(FirstPersonController, SpeedUpIsFourteenAndTheDefaultIsEightWhateverTheSceneSet)
{
    for (float sceneSpeed : {5.0f, 8.0f, 10.0f})
    {
        PlayerFixture f(false, [&](PlayerSetup& s) { s.walkSpeed = sceneSpeed; });
        f.fpc().SpeedPlayerx2();
        EXPECT_EQ(f.fpc().m_WalkSpeed, 14.0f);
        f.fpc().SpeedPlayerDef();
        EXPECT_EQ(f.fpc().m_WalkSpeed, 8.0f);
    }
}

TEST(FirstPersonController, LeftControlTogglesTheCrouchHeights)
{
    PlayerFixture f;
    CharacterController& cc = *f.player.characterController;
    f.tap("Left Ctrl");
    EXPECT_TRUE(f.fpc().isCrouching);
    // Crouching halves the standing 1.75, so the root comes to rest near 0.4375, as the last check
    // of the crouch shows.
    EXPECT_FLOAT_EQ(cc.height, 0.875f);
    EXPECT_FLOAT_EQ(f.camera().localPosition().y, 0.239f);
    f.frames(30); // settles at the lower height and keeps it (no bob)
    EXPECT_FLOAT_EQ(f.camera().localPosition().y, 0.239f);
    EXPECT_TRUE(f.fpc().isGrounded());
    EXPECT_NEAR(f.position().y, 0.875f * 0.5f, 0.05f);

    f.tap("Left Ctrl");
    EXPECT_FALSE(f.fpc().isCrouching);
    EXPECT_FLOAT_EQ(cc.height, 1.75f);
    EXPECT_FLOAT_EQ(f.camera().localPosition().y, 0.8f);
}

TEST(FirstPersonController, CrouchedThePlayerKeepsFullSpeedAndMakesNoFootsteps)
{
    struct Case
    {
        bool crouched;
        bool expectSteps;
    };
    for (Case c : {Case{false, true}, Case{true, false}})
    {
        PlayerFixture f;
        // Two clips: every footstep swaps them, so the first slot counts steps.
        auto a = AudioClip::mono("a", 8000, std::vector<float>(80, 0.0f));
        auto b = AudioClip::mono("b", 8000, std::vector<float>(80, 0.0f));
        // Told apart by pointer: both clips are equally silent, so only a change of the object in
        // slot 0 marks a step.
        f.fpc().m_FootstepSounds = {a, b};
        if (c.crouched)
            f.tap("Left Ctrl");
        // Lets the body settle after the crouch, so the start position and the camera extremes
        // below describe steady walking.
        f.frames(10);
        const Vec3 start = f.position();
        int swaps = 0;
        auto last = f.fpc().m_FootstepSounds[0];
        // Both extremes start far outside the camera's range, so the first frame replaces them.
        float lowest = 10.0f, highest = -10.0f;
        f.key(true, "W");
        // 120 frames are 2 s, which at 8 m/s gives the 16 m expected below, crouched or not.
        for (int i = 0; i < 120; ++i)
        {
            f.frame();
            lowest = std::min(lowest, f.camera().localPosition().y);
            highest = std::max(highest, f.camera().localPosition().y);
            if (f.fpc().m_FootstepSounds[0] != last)
            {
                ++swaps;
                last = f.fpc().m_FootstepSounds[0];
            }
        }
        EXPECT_NEAR((f.position() - start).z, 16.0f, 0.5f);
        if (c.expectSteps)
        {
            EXPECT_GE(swaps, 4);
            EXPECT_GT(highest - lowest, 0.03f) << "the head bobs";
        }
        else
        {
            EXPECT_EQ(swaps, 0);
            EXPECT_FLOAT_EQ(lowest, 0.239f);
            EXPECT_FLOAT_EQ(highest, 0.239f);
        }
    }
}

TEST(FirstPersonController, DesktopJumpPressedInTheAirFiresOnLanding)
{
    PlayerFixture f;
    f.tap("Space");
    EXPECT_FALSE(f.fpc().isGrounded());
    EXPECT_TRUE(f.fpc().isJumping());
    f.frames(10);
    // Stops the test if the player is already down: the next press would then be an ordinary jump
    // from the floor and would prove nothing about remembering.
    ASSERT_FALSE(f.fpc().isGrounded());
    f.tap("Space"); // in the air: remembered
    EXPECT_TRUE(f.fpc().jumpPending());
    // Wait for the landing, then one more step: the second jump goes off.
    int airborneAgain = 0;
    bool landed = false;
    for (int i = 0; i < 120 && !airborneAgain; ++i)
    {
        f.frame();
        landed = landed || f.fpc().isGrounded();
        // The landing has to be seen in an earlier frame than the new take-off, so the stored
        // index is at least 1 and zero can safely mean "not yet".
        if (landed && !f.fpc().isGrounded())
            airborneAgain = i;
    }
    EXPECT_TRUE(landed);
    EXPECT_GT(airborneAgain, 0);
    // The take-off uses up the remembered press, so one press in the air gives one jump.
    EXPECT_FALSE(f.fpc().jumpPending());
}

TEST(FirstPersonController, HeldTouchJumpJumpsAgainAtEveryLanding)
{
    PlayerFixture f(true);
    int takeOffs = 0;
    bool wasGrounded = true;
    for (int i = 0; i < 240; ++i)
    {
        f.fpc().isJump = true; // the bridge writes the held button every frame
        f.frame();
        const bool grounded = f.fpc().isGrounded();
        // Adds 1 only on the frame that goes from grounded to airborne, so a long flight counts
        // once.
        takeOffs += wasGrounded && !grounded;
        wasGrounded = grounded;
    }
    // The first take-off is from the starting floor, so three mean at least two landings that led
    // straight into another jump.
    EXPECT_GE(takeOffs, 3);
}

TEST(FirstPersonController, WhileCanMoveIsFalseNothingMovesFallsOrTurnsButPStillToggles)
{
    PlayerFixture f;
    // Set in the air so that gravity would show: a player on the floor would keep its height even
    // if falling were still active.
    f.root().setPosition({0, 3, 0}); // in the air
    // Closed after the fixture is built, because the controller's start opens this gate.
    FirstPersonController::canMove = false;
    const Vec3 start = f.position();
    const Quat facing = f.root().rotation();
    f.key(true, "W");
    f.push(InputEventType::MouseMove, 200, 0);
    f.seconds(1.0f);
    EXPECT_EQ(f.position(), start);
    EXPECT_EQ(f.root().rotation(), facing);

    EXPECT_FALSE(f.fpc().isMobile);
    f.tap("P");
    EXPECT_TRUE(f.fpc().isMobile);
    // The toggle has to change three flags together: the controller's mode, the look's mode, and
    // the cursor lock, which is the opposite of the other two.
    EXPECT_TRUE(f.fpc().m_MouseLook.isMobile);
    EXPECT_FALSE(f.fpc().m_MouseLook.lockCursor);
    f.tap("P");
    EXPECT_FALSE(f.fpc().isMobile);
    EXPECT_TRUE(f.fpc().m_MouseLook.lockCursor);
}

TEST(FirstPersonController, TouchModeFreesTheCursorTheDesktopLockedIt)
{
    PlayerFixture f;
    f.push(InputEventType::MouseMove, 5, 0);
    f.frame();
    // The lock is checked first, so the free cursor after P is a real change and not the state it
    // began in.
    EXPECT_EQ(f.input->cursorLockState(), CursorLockMode::Locked);
    f.tap("P");
    EXPECT_EQ(f.input->cursorLockState(), CursorLockMode::None);
    EXPECT_TRUE(f.input->cursorVisible());
}

TEST(FirstPersonController, RunningIntoALooseCratePushesItButWalkingOnOneDoesNot)
{
    struct Case
    {
        const char* what;
        Vec3 crateAt;
        Vec3 crateSize;
        bool kinematic;
        bool onTop;
        bool pushed;
    };
    const Case cases[] = {
        {"into a loose crate", {0, 0.5f, 3}, {1, 1, 1}, false, false, true},
        {"into a kinematic crate", {0, 0.5f, 3}, {1, 1, 1}, true, false, false},
        {"across a loose platform", {0, 0.5f, 0}, {8, 1, 8}, false, true, false},
    };
    for (const Case& c : cases)
    {
        Rigidbody* crate = nullptr;
        PlayerFixture f(
            false,
            [&](PlayerSetup& s) {
                // The platform is 1 high and centred at y = 0.5, so its top is at y = 1, where the
                // feet are placed.
                s.feet = c.onTop ? Vec3{0, 1, 0} : Vec3{};
            },
            [&](Scene& s) {
                GameObject& o = s.createObject("Crate");
                o.transform().setPosition(c.crateAt);
                o.addComponent<BoxCollider>([&](BoxCollider& b) { b.size = c.crateSize; });
                crate = &o.addComponent<Rigidbody>([&](Rigidbody& r) {
                    r.mass = 2.0f;
                    r.isKinematic = c.kinematic;
                });
            });
        const Vec3 start = crate->transform().position();
        f.key(true, "W");
        // The platform reaches 4 m from its centre. At 8 m/s, 0.3 s covers 2.4 m and stays on it,
        // while a full second would carry the player over the edge.
        f.seconds(c.onTop ? 0.3f : 1.0f);
        const float moved = (crate->transform().position() - start).length();
        if (c.pushed)
            EXPECT_GT(moved, 0.3f) << c.what;
        else
            EXPECT_LT(moved, 0.01f) << c.what;
    }
}

TEST(FirstPersonController, LandingDipsTheCameraAndComesBack)
{
    PlayerFixture f;
    f.root().setPosition({0, 3, 0});
    float lowest = 10.0f;
    // 90 frames are 1.5 s, enough for the fall, the dip on landing and the return to rest.
    for (int i = 0; i < 90; ++i)
    {
        f.frame();
        lowest = std::min(lowest, f.camera().localPosition().y);
    }
    // The dip is measured from the standing camera height of 0.8 and should reach the full bob
    // amount.
    EXPECT_NEAR(lowest, 0.8f - f.fpc().m_JumpBob.BobAmount, 0.02f);
    EXPECT_FLOAT_EQ(f.camera().localPosition().y, 0.8f);
}

TEST(FirstPersonController, StartFailsWithTheKickMessages)
{
    struct Case
    {
        const char* what;
        bool removeCamera;
        bool removeCurve;
        const char* message;
    };
    const Case cases[] = {
        {"no camera", true, false, "FOVKick camera is null, please supply the camera to the constructor"},
        {"no curve", false, true,
         "FOVKick Increase curve is null, please define the curve for the field of view kicks"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        Runtime rt;
        installInput(rt);
        // A start that succeeds sets this to true, so finding it still false afterwards shows that
        // the failed start opened nothing.
        FirstPersonController::canMove = false;
        PlayerObjects p;
        rt.scenes().registerScene({"s", -1, [&](Scene& s) {
                                       p = buildPlayer(s);
                                       // The part is taken away while the scene is being built, so
                                       // the controller's start already meets the gap.
                                       if (c.removeCamera)
                                           s.destroy(*p.camera);
                                       if (c.removeCurve)
                                           p.controller->m_FovKick.IncreaseCurve = AnimationCurve();
                                   }});
        rt.scenes().loadSceneNow("s");
        rt.frame(1.0 / 60);
        EXPECT_TRUE(log.contains(c.message)) << c.what;
        // Exactly one error: the failure is reported once and nothing later in the frame trips
        // over the half-started controller.
        EXPECT_EQ(log.errors(), 1) << c.what;
        EXPECT_FALSE(p.controller->isReady()) << c.what;
        EXPECT_FALSE(FirstPersonController::canMove) << c.what;
    }
}

TEST(FirstPersonController, HeldWhileTheLevelIsNotRunningWhenAsked)
{
    {
        // Without a level controller there is nothing to wait for.
        PlayerFixture f(false, [](PlayerSetup& s) { s.waitForGameStart = true; });
        EXPECT_FALSE(f.fpc().isHeld());
        const Vec3 start = f.position();
        f.key(true, "W");
        f.seconds(0.5f);
        EXPECT_GT(f.position().z - start.z, 3.0f);
    }
    GameManager* level = nullptr;
    PlayerFixture f(
        false, [](PlayerSetup& s) { s.waitForGameStart = true; },
        [&](Scene& s) { level = &s.createObject("GameManager").addComponent<GameManager>(); });
    // The same option as above, but now a level exists and has not started, so the player is held
    // from the beginning.
    EXPECT_TRUE(f.fpc().isHeld());
    const Vec3 start = f.position();
    f.key(true, "W");
    f.push(InputEventType::MouseMove, 100, 0);
    f.seconds(0.5f);
    // Only the floor axes are compared, since the height may still settle while the player is
    // held.
    EXPECT_EQ(f.position().x, start.x);
    EXPECT_EQ(f.position().z, start.z);
    EXPECT_EQ(f.input->cursorLockState(), CursorLockMode::None) << "free for the start panel";
    level->isGameStart = true;
    f.seconds(0.5f);
    // Half a second at 8 m/s is 4 m, so 3 m leaves room for the frames before the hold lifts. W
    // has stayed down since before the start.
    EXPECT_GT(f.position().z - start.z, 3.0f);
    f.push(InputEventType::MouseMove, 5, 0);
    f.frame();
    EXPECT_EQ(f.input->cursorLockState(), CursorLockMode::Locked);

    // The result screen holds the player again and frees the cursor.
    level->isPlayerWin = true;
    // One frame lets the controller see the win before the reference position is taken.
    f.frame();
    const Vec3 atWin = f.position();
    f.seconds(0.5f);
    EXPECT_EQ(f.position().z, atWin.z);
    EXPECT_EQ(f.input->cursorLockState(), CursorLockMode::None);
    EXPECT_TRUE(f.input->cursorVisible());
    // The level's death view puts the camera down; the controller leaves it there.
    f.camera().setLocalPosition({});
    f.frames(10);
    EXPECT_EQ(f.camera().localPosition(), Vec3{});
}

TEST(FirstPersonController, ACatchStopsThePlayerWhereItStands)
{
    NPC_Behave* enemy = nullptr;
    PlayerFixture f(false, {}, [&](Scene& s) { enemy = &s.createObject("Enemy").addComponent<NPC_Behave>(); });
    f.key(true, "W");
    f.seconds(0.3f);
    const Vec3 walking = f.position();
    EXPECT_GT(walking.z, 1.0f);
    EXPECT_FALSE(f.fpc().isHeld());

    enemy->isKillPlayer = true;
    // W is never released, so from here on only the catch can stop the player.
    f.frame();
    const Vec3 caught = f.position();
    f.seconds(0.7f);
    EXPECT_TRUE(f.fpc().isHeld());
    EXPECT_NEAR(f.position().x, caught.x, 1e-4f);
    EXPECT_NEAR(f.position().z, caught.z, 1e-4f);
    // A frame of walking covers 8 / 60, about 0.13 m, so 0.3 m allows two frames of movement but
    // not three.
    EXPECT_LT(caught.z - walking.z, 0.3f) << "stops within a frame or two";
}

TEST(FirstPersonController, RunningWidensTheViewAndWalkingNarrowsItBack)
{
    PlayerFixture f;
    Camera& cam = *f.player.camera;
    const float original = cam.fieldOfView;
    f.key(true, "W");
    // Walking first makes Shift a change from walk to run, which is what sets off the widening.
    f.frames(5);
    f.key(true, "Left Shift");
    f.seconds(1.5f);
    EXPECT_NEAR(cam.fieldOfView, original + f.fpc().m_FovKick.FOVIncrease, 0.01f);
    f.key(false, "Left Shift");
    f.seconds(1.5f);
    // The view must return to exactly its first value, or repeated runs would let it drift.
    EXPECT_FLOAT_EQ(cam.fieldOfView, original);
}

TEST(FirstPersonController, TheDumpShowsThePlayer)
{
    PlayerFixture f;
    // The registry goes in before the player's dump is installed, and the state below is collected
    // through it.
    f.rt.addService<DumpRegistry>();
    installPlayerDump(f.rt);
    f.tap("Left Ctrl");
    f.frames(30);
    nlohmann::json state;
    f.rt.service<DumpRegistry>()->contributeState(state);
    // Reading with at() makes a missing or renamed key fail the test instead of passing as an
    // empty value.
    const nlohmann::json& p = state.at("FirstPersonController");
    EXPECT_TRUE(p.at("isCrouching").get<bool>());
    EXPECT_TRUE(p.at("isGrounded").get<bool>());
    EXPECT_FALSE(p.at("isMobile").get<bool>());
    EXPECT_EQ(p.at("m_WalkSpeed").get<float>(), 8.0f);
    EXPECT_EQ(p.at("height").get<float>(), 0.875f);
    EXPECT_TRUE(p.at("canMove").get<bool>());
    EXPECT_TRUE(p.at("canLook").get<bool>());
    EXPECT_EQ(p.at("position").size(), 3u);
    EXPECT_NEAR(p.at("yaw").get<float>(), 0.0f, 1e-3f);
    EXPECT_NEAR(p.at("pitch").get<float>(), 0.0f, 1e-3f);
}

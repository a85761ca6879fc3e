/*
 * Exercises the movement motor on real colliders: ground contact, speeds, jumping, crouching,
 * slopes, ledges and falls. Tests set MoveInput or ask a Player activity to start or stop, run
 * frames, and compare the motor's desired velocity, the controller's shape and the body's
 * position. Tests on the plain floor share a fixture that has already settled, while those needing
 * other geometry or tuned speeds build their own rig. Crouch and prone refuse changes during their
 * transition, so waits of 0.35 or 0.4 s come before requests that must be judged on other grounds.
 */
#include "framework/player/PlayerMovement.h"

#include "PlayerRig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Travane;

namespace
{

struct MovementTest : ::testing::Test, fwtest::PlayerRig
{
    // Entity start, settle on the floor, past the first landing's jump wait.
    MovementTest() { frames(30); }

    // The input holds until the next call, so a test must pass zero to let the player come to
    // rest.
    void move(hf::Vec2 input) { player->MoveInput.Set(input); }
};

} // namespace

TEST_F(MovementTest, SnapsOntoTheGroundAndTakesItsStandingHeight)
{
    EXPECT_NEAR(feet().y, 0.08f, 0.1f);
    EXPECT_TRUE(player->IsGrounded.Get());
    // The motor takes this from the controller's height, which the rig sets to 1.8.
    EXPECT_FLOAT_EQ(movement->DefaultHeight, 1.8f);
}

// Speeds 3 forward, 1.5 back, 2 sideways: the speed picked is visible in the
// settled velocity.
struct SpeedCase
{
    hf::Vec2 input;
    hf::Vec3 local; // expected settled velocity, local frame
};

// Not derived from the shared fixture, because the speeds go in through the rig's tune callback
// while the motor is being added.
class SpeedRule : public ::testing::TestWithParam<SpeedCase>
{};

TEST_P(SpeedRule, PicksTheBaseSpeedByDirection)
{
    fwtest::PlayerRig rig({}, [](PlayerMovement& m) {
        m.m_CoreMovement.ForwardSpeed = 3.0f;
        m.m_CoreMovement.BackSpeed = 1.5f;
        m.m_CoreMovement.SideSpeed = 2.0f;
    });
    rig.frames(10);
    rig.player->MoveInput.Set(GetParam().input);
    rig.seconds(3.0f);
    const hf::Vec3 v = rig.movement->DesiredVelocityLocal();
    EXPECT_NEAR(v.x, GetParam().local.x, 0.02f);
    EXPECT_NEAR(v.z, GetParam().local.z, 0.02f);
    // Checks the velocity actually reached by its length alone, with more tolerance, since the
    // direction is covered by the local components above.
    EXPECT_NEAR(rig.player->Velocity.Get().length(), GetParam().local.length(), 0.1f);
}

// On a diagonal the input has components of 0.7071: forward takes the sideways speed, 0.7071 · 2 =
// 1.41421, while backwards takes the back speed, 0.7071 · 1.5 = 1.06066.
INSTANTIATE_TEST_SUITE_P(Directions, SpeedRule,
                         ::testing::Values(SpeedCase{{0, 1}, {0, 0, 3}}, SpeedCase{{0, -1}, {0, 0, -1.5f}},
                                           SpeedCase{{1, 0}, {2, 0, 0}},
                                           // Diagonally forward is sideways speed, input normalised.
                                           SpeedCase{{1, 1}, {1.41421f, 0, 1.41421f}},
                                           SpeedCase{{-1, -1}, {-1.06066f, 0, -1.06066f}}));

TEST_F(MovementTest, WalkFollowsSpeedOnTheGround)
{
    move({0, 1});
    seconds(0.5f);
    // The test never starts Walk itself; the motor must start it from the speed and end it again
    // once the player stands.
    EXPECT_TRUE(player->Walk.Active());
    EXPECT_GT(feet().z, 0.3f);
    move({0, 0});
    seconds(1.0f);
    EXPECT_FALSE(player->Walk.Active());
    EXPECT_NEAR(player->Velocity.Get().length(), 0.0f, 0.05f);
}

TEST_F(MovementTest, RunUsesTheRunSpeedAndStopsForItsReasons)
{
    move({0, 1});
    frames(2);
    ASSERT_TRUE(player->Run.TryStart());
    // Compares addresses, so the current state must point at the motor's own member and not at a
    // copy; null, as checked further down, means no special state.
    EXPECT_EQ(movement->CurrentMovementState(), &movement->m_RunState);
    seconds(3.0f);
    EXPECT_NEAR(movement->DesiredVelocityLocal().z, 4.5f, 0.05f);

    player->Stamina.Set(0.0f);
    frames(1);
    EXPECT_FALSE(player->Run.Active());
    EXPECT_EQ(movement->CurrentMovementState(), nullptr);

    player->Stamina.Set(100.0f);
    ASSERT_TRUE(player->Run.TryStart());
    // One frame is too short for the built-up forward speed to turn round, so it is the input that
    // ends this run.
    move({0, -1});
    frames(1);
    EXPECT_FALSE(player->Run.Active()) << "backwards input stops a run";

    move({0, 1});
    ASSERT_TRUE(player->Run.TryStart());
    move({0, 0});
    // Releasing the input leaves speed that has to fade first, hence two seconds instead of one
    // frame.
    seconds(2.0f);
    EXPECT_FALSE(player->Run.Active()) << "no speed stops a run";
}

TEST_F(MovementTest, RunIsRefusedWithoutStaminaBackwardsOrCrouched)
{
    player->Stamina.Set(14.9f);
    EXPECT_FALSE(player->Run.TryStart());
    // Exactly 15 is enough, as the last line of the test shows, so the next two refusals come from
    // the direction and the crouch alone.
    player->Stamina.Set(15.0f);
    move({0, -0.5f});
    EXPECT_FALSE(player->Run.TryStart());
    move({0, 1});
    ASSERT_TRUE(player->Crouch.TryStart());
    EXPECT_FALSE(player->Run.TryStart());
    seconds(0.35f);
    ASSERT_TRUE(player->Crouch.TryStop());
    EXPECT_TRUE(player->Run.TryStart());
}

TEST_F(MovementTest, JumpReachesItsHeightLandsAndWaitsBeforeTheNext)
{
    const float ground = feet().y;
    ASSERT_TRUE(player->Jump.TryStart());
    float apex = ground;
    float impact = -1.0f;
    // Added after take-off but before any frame runs, so the landing cannot be missed; -1 would
    // remain if no impact were reported.
    player->FallImpact.AddListener({this, [&](const float& speed) { impact = speed; }});
    ASSERT_TRUE(until([&] {
        // The condition is evaluated before each frame and once at the end, so it doubles as the
        // sampler for the highest point.
        apex = std::max(apex, feet().y);
        return !player->Jump.Active();
    }));
    EXPECT_NEAR(apex - ground, 1.0f, 0.15f);
    // Take-off speed is √(2·20·1); the landing speed mirrors it.
    EXPECT_NEAR(impact, std::sqrt(40.0f), 0.7f);

    EXPECT_FALSE(player->Jump.TryStart()) << "within 0.3 s of the landing";
    seconds(0.35f);
    EXPECT_TRUE(player->Jump.TryStart());
}

TEST_F(MovementTest, LandingFromAJumpCapsTheVelocityAtOneMetrePerSecond)
{
    move({0, 1});
    ASSERT_TRUE(player->Run.TryStart());
    seconds(2.0f);
    ASSERT_TRUE(player->Jump.TryStart());
    hf::Vec3 atLanding;
    // The impact is sent before the landing cap is applied, so the listener sees the full speed,
    // and the same value read after the frame is already reduced.
    player->FallImpact.AddListener({this, [&](const float&) { atLanding = movement->DesiredVelocityLocal(); }});
    ASSERT_TRUE(until([&] { return !player->Jump.Active(); }));
    EXPECT_GT(atLanding.length(), 1.0f); // seen before the cap
    // Allows for one frame of acceleration after the cap: 4.5 · 5 / 60 = 0.375, so at most about
    // 1.375.
    EXPECT_LE(movement->DesiredVelocityLocal().length(), 1.0f + 1e-4f + 4.5f * 5.0f / 60.0f);
}

TEST_F(MovementTest, JumpWhileCrouchedOrProneStandsUpInstead)
{
    ASSERT_TRUE(player->Crouch.TryStart());
    EXPECT_FLOAT_EQ(controller->height, 1.0f);
    seconds(0.4f);
    // A refused jump still has an effect here: the call returns false but ends the crouch and
    // restores the controller's height before returning.
    EXPECT_FALSE(player->Jump.TryStart());
    EXPECT_FALSE(player->Crouch.Active());
    EXPECT_FLOAT_EQ(controller->height, 1.8f);

    ASSERT_TRUE(player->Prone.TryStart());
    seconds(0.4f);
    EXPECT_FALSE(player->Jump.TryStart());
    EXPECT_FALSE(player->Prone.Active());
    EXPECT_FLOAT_EQ(controller->height, 1.8f);
}

TEST_F(MovementTest, CrouchAndProneExcludeEachOtherAndWaitTheirTransition)
{
    ASSERT_TRUE(player->Crouch.TryStart());
    EXPECT_EQ(movement->CurrentMovementState(), &movement->m_CrouchState);
    // Half of the crouched height of 1.0, which keeps the capsule's bottom at the feet.
    EXPECT_FLOAT_EQ(controller->center.y, 0.5f);
    EXPECT_FALSE(player->Prone.TryStart()) << "within the crouch's transition";
    seconds(0.35f);
    ASSERT_TRUE(player->Prone.TryStart());
    // Starting prone ends the crouch by itself; the test does not stop it.
    EXPECT_FALSE(player->Crouch.Active());
    EXPECT_EQ(movement->CurrentMovementState(), &movement->m_ProneState);
}

TEST_F(MovementTest, MovingProneNeverStartsWalkAndUsesTheLoweredSpeed)
{
    movement->m_ProneState.SpeedMultiplier = 0.4f;
    ASSERT_TRUE(player->Prone.TryStart());
    move({0, 1});
    seconds(2.0f);
    EXPECT_FALSE(player->Walk.Active());
    EXPECT_NEAR(movement->DesiredVelocityLocal().z, 2.5f * 0.4f, 0.05f);
}

TEST(MovementCeiling, StandingUpUnderALowCeilingIsRefused)
{
    fwtest::PlayerRig rig;
    // Underside at 1.3 m: room to crouch (1.0), not to stand (1.8).
    rig.block("Ceiling", {0, 1.8f, 0}, {6, 1, 6});
    rig.frames(10);
    Player& p = *rig.player;
    ASSERT_TRUE(p.Prone.TryStart());
    // Lets the transition pass, so that the refusal below comes from the ceiling and not from the
    // wait.
    rig.seconds(0.4f);

    EXPECT_FALSE(p.Prone.TryStop());
    EXPECT_TRUE(p.Prone.Active());
    // Jump from prone falls back to crouching where standing is blocked.
    EXPECT_FALSE(p.Jump.TryStart());
    EXPECT_FALSE(p.Prone.Active());
    EXPECT_TRUE(p.Crouch.Active());
    EXPECT_FLOAT_EQ(rig.controller->height, 1.0f);
    // Same reason as for prone: only the ceiling may be left to refuse.
    rig.seconds(0.4f);
    EXPECT_FALSE(p.Crouch.TryStop());
    EXPECT_FLOAT_EQ(rig.controller->height, 1.0f);
}

TEST_F(MovementTest, StepCycleCountsStepsOnTheGroundOnly)
{
    int steps = 0;
    player->MoveCycleEnded.AddListener({this, [&] { ++steps; }});
    // Start at opposite extremes so that reported values pull both inwards to the range really
    // seen.
    float lo = 1.0f, hi = 0.0f;
    player->MoveCycle.AddChangeListener({this, [&](const float& c) {
                                             lo = std::min(lo, c);
                                             hi = std::max(hi, c);
                                         }});
    move({0, 1});
    seconds(6.0f);
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    // ~14 m at 2.5 m/s after the blend, steps of 1.2 m.
    const float walked = feet().z;
    // For about 14 m this expects some 11.7 steps; the tolerance covers the unfinished step and
    // the blend at the start.
    EXPECT_NEAR(float(steps), walked / 1.2f, 1.5f);

    ASSERT_TRUE(player->Jump.TryStart());
    frames(2);
    const int before = steps;
    const float cycle = player->MoveCycle.Get();
    // A 1 m jump lasts about 2 · 6.32 / 20 = 0.63 s, or 38 frames. The 2, at most 12 and then 10
    // frames used here stay inside it.
    ASSERT_TRUE(until([&] { return !player->IsGrounded.Get(); }, 0.2f));
    frames(10);
    ASSERT_FALSE(player->IsGrounded.Get());
    EXPECT_EQ(steps, before);
    // Compared exactly: in the air the cycle must freeze where it was, neither running on nor
    // starting over.
    EXPECT_EQ(player->MoveCycle.Get(), cycle);
}

TEST(MovementLedge, WalkingOffALedgeFallsFromRestAndReportsTheImpact)
{
    // A 5 m platform ending at z = 2.
    fwtest::PlayerRig rig({0, 5, 0});
    rig.block("Platform", {0, 2.5f, -3}, {4, 5, 10});
    rig.frames(10);
    ASSERT_NEAR(rig.feet().y, 5.08f, 0.1f);
    float impact = -1.0f;
    rig.player->FallImpact.AddListener({&rig, [&](const float& s) { impact = s; }});
    rig.player->MoveInput.Set({0, 1});
    float leftAt = -1.0f;
    ASSERT_TRUE(rig.until([&] {
        // Records the height at the first frame off the ground and lets go of the input. The guard
        // keeps later frames of the fall from overwriting it, and the return below needs it set,
        // or the wait would end while still on the platform.
        if (leftAt < 0.0f && !rig.player->IsGrounded.Get())
        {
            leftAt = rig.feet().y;
            rig.player->MoveInput.Set({});
        }
        return leftAt >= 0.0f && rig.player->IsGrounded.Get();
    }));
    // The fall starts from rest where the capsule leaves the edge: the
    // impact is the free-fall speed at 20 m/s² from there.
    EXPECT_GT(leftAt, 3.0f);
    EXPECT_NEAR(impact, std::sqrt(2.0f * 20.0f * (leftAt - rig.feet().y)), 0.6f);
    EXPECT_NEAR(rig.feet().y, 0.0f, 0.1f);
}

TEST(MovementSlope, ASlopeSteeperThanTheLimitIsNotClimbed)
{
    struct Case
    {
        float angle;
        bool climbs;
    };
    for (Case c : {Case{30.0f, true}, Case{60.0f, false}})
    {
        SCOPED_TRACE(c.angle);
        fwtest::PlayerRig rig;
        // A long ramp rising towards +z, starting 2 m ahead.
        const float rad = c.angle * hf::Mathf::Deg2Rad;
        const float len = 12.0f;
        // Centres the box half its length up the slope so that its low end meets the floor near z
        // = 2. At 30 degrees the centre is at y = 2.8, z = 7.2; the 0.2 is half the thickness, and
        // the negative pitch raises the +z end.
        rig.block("Ramp", {0, std::sin(rad) * len / 2 - 0.2f, 2 + std::cos(rad) * len / 2}, {4, 0.4f, len},
                  {-c.angle, 0, 0});
        rig.frames(10);
        rig.player->MoveInput.Set({0, 1});
        rig.seconds(4.0f);
        if (c.climbs)
            EXPECT_GT(rig.feet().y, 1.5f);
        else
            EXPECT_LT(rig.feet().y, 0.5f);
    }
}

TEST_F(MovementTest, DeathStopsTheMotor)
{
    move({0, 1});
    seconds(1.0f);
    player->Death.Send();
    // No frame runs after Death, so the velocity must be zeroed inside the event itself.
    EXPECT_EQ(movement->DesiredVelocityLocal(), hf::Vec3{});
}

TEST(MovementFall, AFallFromAnyHeightEndsStandingOnTheSlab)
{
    // A 0.5 m slab over nothing, as the sandbox's ground is, clear of the
    // rig's floor.
    for (float h : {2.0f, 5.0f, 10.0f, 20.0f})
    {
        SCOPED_TRACE(h);
        fwtest::PlayerRig rig;
        rig.block("Slab", {300, -0.25f, 0}, {20, 0.5f, 20});
        rig.frames(10);
        rig.body->transform().setPosition({300, h, 0});
        // IsGrounded may still hold from the rig's floor right after the move, so the feet must
        // also have dropped at least 0.5 m before it counts as a landing.
        ASSERT_TRUE(rig.until([&] { return rig.player->IsGrounded.Get() && rig.feet().y < h - 0.5f; }));
        rig.seconds(1.0f);
        EXPECT_TRUE(rig.player->IsGrounded.Get());
        // From 20 m the body arrives at about 28 m/s, or 0.47 m a frame, nearly the slab's
        // thickness, so this also shows that it neither passes through nor sinks in.
        EXPECT_NEAR(rig.feet().y, 0.02f, 0.02f);
    }
}

/*
 * Drives a camera rig by hand and checks which springs move, and by how much, when a player walks,
 * gets hurt, lands, aims or dies. The fixture puts the handler on a child of the player's body and
 * keeps hold of its preset, so a test can change settings while the rig runs. A kick shows as
 * spring velocity straight away, while position needs frames to build up. On_Respawn between cases
 * clears what the previous one left.
 */
#include "framework/player/CameraPhysicsHandler.h"

#include "framework/core/Player.h"
#include "framework/SceneFixture.h"
#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Travane;

namespace
{

// A player with the camera rig on a child, driven by hand (no motor).
struct CameraRig : ::testing::Test, fwtest::SceneFixture
{
    Player* player = nullptr;
    CameraPhysicsHandler* camera = nullptr;
    std::shared_ptr<CameraPhysicsPreset> preset = std::make_shared<CameraPhysicsPreset>();

    CameraRig()
    {
        hf::GameObject& body = object("Body");
        player = &body.addComponent<Player>();
        player->ChangeHealth.SetTryer({this, [](const DamageInfo&) { return true; }});
        preset->FallImpact.FallImpactRange = {5.0f, 20.0f};
        preset->FallImpact.PosForce = SpringForce({0, -1, 0}, 1);
        preset->FallImpact.RotForce = SpringForce({4, 0, 0}, 1);
        preset->CameraShakes.ExplosionShake.RotationAmplitude = {1, 1, 1};
        preset->WalkState.Offset = {true, {0, 0, 0}, {10, 0, 0}};
        preset->WalkState.StepForce = {true, SpringForce({0, -10, 0}, 1), SpringForce({5, 0, 0}, 1)};
        preset->WalkState.EnterForces = {{0.0f, SpringForce({1, 0, 0}, 1)}};
        hf::GameObject& rig = object("CameraPhysics", &body);
        camera = &rig.addComponent<CameraPhysicsHandler>(
            [this](CameraPhysicsHandler& c) { c.m_CameraPhysicsPreset = preset; });
        frames(2);
    }

    // Sets the activity and the speed together, because the handler needs both: with Walk active
    // but no velocity it picks the idle state.
    void walking()
    {
        player->Walk.ForceStart();
        player->Velocity.Set({0, 0, 2});
    }
    void seconds(float s) { frames(int(s * 60.0f + 0.5f)); }
    hf::Vec3 rotationKick() const { return camera->RotationForceSpring().Velocity(); }
};

} // namespace

TEST_F(CameraRig, WithoutAPresetKicksStillMoveTheCameraButNoStateRuns)
{
    hf::GameObject& bare = object("BareCameraPhysics", &player->gameObject());
    CameraPhysicsHandler& c = bare.addComponent<CameraPhysicsHandler>();
    walking();
    c.AddRotationForce({5, 0, 0});
    frames(10);
    EXPECT_EQ(c.CurrentState(), nullptr);
    EXPECT_GT(bare.transform().localEulerAngles().x, 0.1f);
    EXPECT_EQ(c.PositionSpring().RawPosition(), hf::Vec3{});
}

TEST_F(CameraRig, PicksTheMotionStateFromTheMovementActivities)
{
    frames(3);
    EXPECT_EQ(camera->CurrentState(), &preset->IdleState);
    walking();
    frames(3);
    EXPECT_EQ(camera->CurrentState(), &preset->WalkState);
    player->Run.ForceStart(); // Run needs speed, and wins over Walk
    frames(3);
    EXPECT_EQ(camera->CurrentState(), &preset->RunState);
    player->Velocity.Set({});
    frames(3);
    EXPECT_EQ(camera->CurrentState(), &preset->IdleState);
}

TEST_F(CameraRig, HitsAbove8DamageKickInARandomDirectionWithoutOne)
{
    struct Case
    {
        float delta;
        bool kicks;
    };
    // Negative deltas are damage. Exactly 8 gives no kick, and 20 of healing gives none either, so
    // the sign counts as well as the size. The kick's direction is random here, hence the plain
    // test for non-zero.
    for (Case c : {Case{-8.0f, false}, Case{-20.0f, true}, Case{20.0f, false}})
    {
        SCOPED_TRACE(c.delta);
        camera->On_Respawn(); // clears the springs
        player->ChangeHealth.Try(DamageInfo(c.delta, nullptr, nullptr));
        EXPECT_EQ(camera->PositionForceSpring().Velocity() != hf::Vec3{}, c.kicks);
        EXPECT_EQ(rotationKick() != hf::Vec3{}, c.kicks);
    }
}

TEST_F(CameraRig, ExplosionsShakeInsideTheirRadiusOnly)
{
    struct Case
    {
        float distance;
        std::size_t shakes;
    };
    // The radius is 10 and its edge lies outside: 10 gives no shake, 9.9 gives one. Shakes from
    // earlier cases keep running, so each case compares the counts before and after.
    for (Case c : {Case{10.0f, 0u}, Case{12.0f, 0u}, Case{0.0f, 1u}, Case{9.9f, 1u}})
    {
        SCOPED_TRACE(c.distance);
        const std::size_t before = camera->RunningShakes();
        ShakeManager::ShakeEvent().Send(ShakeEventData(camera->transform().position() + hf::Vec3{c.distance, 0, 0},
                                                       10.0f, 1.0f, ShakeType::Explosion));
        EXPECT_EQ(camera->RunningShakes() - before, c.shakes);
    }
    frames(6);
    EXPECT_NE(camera->RotationShakeSpring().RawPosition(), hf::Vec3{});
    seconds(2.1f);
    EXPECT_EQ(camera->RunningShakes(), 0u) << "shakes end after their duration";
}

TEST_F(CameraRig, QueuedKicksDueInTheSameFrameAreAllApplied)
{
    // A null list queues nothing; otherwise the count below would not start at 2.
    camera->PlayDelayedCameraForces(nullptr);
    const std::vector<DelayedCameraForce> kicks{{0.05f, SpringForce({1, 0, 0}, 1)}, {0.05f, SpringForce({2, 0, 0}, 1)}};
    camera->PlayDelayedCameraForces(&kicks);
    // Stops on the frame the queue shrinks, before later frames change the velocity. Both kicks
    // must leave together: 1 + 2 = 3.
    while (camera->QueuedCamForces() == 2)
        frames(1);
    EXPECT_EQ(camera->QueuedCamForces(), 0u);
    EXPECT_FLOAT_EQ(rotationKick().x, 3.0f);
}

TEST_F(CameraRig, LandingKicksScaleWithSpeedWithinTheRange)
{
    struct Case
    {
        float speed;
        float share; // of the full forces
    };
    // The expected shares fit speed divided by the top of the range, capped at 1, and zero up to
    // the bottom: 10 / 20 = 0.5, not the (10 - 5) / 15 of a blend between both ends.
    for (Case c : {Case{4.0f, 0.0f}, Case{5.0f, 0.0f}, Case{10.0f, 0.5f}, Case{30.0f, 1.0f}})
    {
        SCOPED_TRACE(c.speed);
        camera->On_Respawn();
        player->FallImpact.Send(c.speed);
        EXPECT_NEAR(rotationKick().x, 4.0f * c.share, 1e-5f);
        EXPECT_NEAR(camera->PositionForceSpring().Velocity().y, -1.0f * c.share, 1e-5f);
    }
}

TEST_F(CameraRig, EnteringAStateQueuesItsEnterForces)
{
    walking();
    frames(3);
    ASSERT_EQ(camera->CurrentState(), &preset->WalkState);
    // The walk offset and step kicks act on the other rotation spring, so movement here comes from
    // the enter force. Its delay is zero, and three frames are enough for it to show as position.
    EXPECT_GT(camera->RotationForceSpring().RawPosition().x, 0.0f);
}

TEST_F(CameraRig, ReloadingDropsTheStateOffset)
{
    walking();
    seconds(1.0f);
    const float held = camera->RotationSpring().RawPosition().x;
    EXPECT_GT(held, 1.0f);
    player->Reload.ForceStart();
    seconds(2.0f);
    EXPECT_LT(camera->RotationSpring().RawPosition().x, held * 0.1f);
}

TEST_F(CameraRig, AimingSkipsStepKicksAndBobsInPlace)
{
    walking();
    seconds(0.5f);
    camera->On_Respawn();
    player->MoveCycleEnded.Send();
    EXPECT_NE(camera->RotationSpring().Velocity(), hf::Vec3{}) << "a step kicks";

    camera->On_Respawn();
    player->Aim.ForceStart();
    player->MoveCycleEnded.Send();
    EXPECT_EQ(camera->RotationSpring().Velocity(), hf::Vec3{});

    // The stationary bob runs with the equipment's strength.
    preset->WalkState.Offset.Enabled = false;
    // The bob turns about y alone while the walk offset turned x, so y shows the bob by itself.
    // The handler shares this preset, so the change takes effect without a rebuild.
    preset->AimState.Bob = {true, 3.0f, {0, 0, 0}, {0, 50, 0}};
    for (float strength : {0.0f, 1.0f})
    {
        camera->AimHeadbobMod = strength;
        camera->On_Respawn();
        seconds(0.5f);
        EXPECT_EQ(camera->RotationSpring().RawPosition().y != 0.0f, strength > 0.0f);
    }
}

TEST_F(CameraRig, DeathFreezesTheRigAndRespawnResetsIt)
{
    camera->AddRotationForce({5, 0, 0});
    frames(5);
    player->Death.Send();
    // Five frames after the kick the spring is still in motion, so an equal position ten frames
    // later means it is no longer updated.
    const hf::Vec3 frozen = camera->RotationForceSpring().RawPosition();
    frames(10);
    EXPECT_EQ(camera->RotationForceSpring().RawPosition(), frozen);
    player->Respawn.Send();
    EXPECT_TRUE(camera->PhysicsEnabled);
    EXPECT_EQ(camera->RotationForceSpring().RawPosition(), hf::Vec3{});
}

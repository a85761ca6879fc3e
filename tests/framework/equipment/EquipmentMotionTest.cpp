/*
 * Puts an EquipmentPhysicsHandler on the rig's hands and checks which motion state it picks, which
 * kicks reach its springs and where the pivot comes to rest. All tests but the first use the
 * settings of KickOnlyPhysics, so a test can read a spring's velocity before and after a change
 * and compare the difference. MotionRig takes the settings at construction, because they have to
 * be on the pistol before the handler is added and the pistol is equipped. Tests then force the
 * player's activities and values and run frames by hand.
 */
#include "EquipmentRig.h"
#include "framework/equipment/EquipmentPhysicsHandler.h"

#include <gtest/gtest.h>

#include <memory>

namespace fwtest
{
namespace
{

using Travane::EquipmentMotionState;
using Travane::EquipmentPhysicsInfo;
using Travane::SpringForce;

// Springs without stiffness or damping keep every kick as velocity, and
// states without offset, bob or noise add nothing else: a spring's velocity
// is the sum of the kicks it was given.
std::shared_ptr<EquipmentPhysicsInfo> KickOnlyPhysics()
{
    auto p = std::make_shared<EquipmentPhysicsInfo>();
    // Numbers the states in list order: idle 1, walk 2, run 3, aim 4, crouch 5, prone 6. The
    // expected kicks in the tests are worked out from these numbers, so the order of the list
    // matters.
    int n = 0;
    for (EquipmentMotionState* s : {&p->IdleState, &p->WalkState, &p->RunState, &p->AimState, &p->CrouchState,
                                    &p->ProneState})
    {
        s->SpringSettings = {{{}, {}}, {{}, {}}};
        s->Offset.Enabled = false;
        s->Bob.Enabled = false;
        s->Noise.Enabled = false;
        ++n;
        // Each state's kicks on its own axis scale, so sums can be told apart.
        s->EnterForce = SpringForce({float(n), 0.0f, 0.0f}, 1);
        // Enter kicks lie on x and exit kicks on y, so one velocity shows both halves of a state
        // change.
        s->ExitForce = SpringForce({0.0f, float(n) * 10.0f, 0.0f}, 1);
    }
    return p;
}

// Only the pistol gets the motion settings; the rifle is left without any, which the pivot test
// relies on when it switches between the two.
struct MotionRig : EquipmentRig
{
    Travane::EquipmentPhysicsHandler* motion = nullptr;

    explicit MotionRig(std::shared_ptr<const EquipmentPhysicsInfo> physics)
    {
        pistol->m_GeneralInfo.EquipmentPhysicsInfo = std::move(physics);
        motion = &hands->addComponent<Travane::EquipmentPhysicsHandler>();
        at(clock() + 0.02f);
        // Hold moves the clock on by 1.02 s, past the equip time, so each test starts with the
        // pistol in hand and its equip kicks already given.
        Hold(Holster("Pistol"));
    }
    hf::Vec3 RotationVelocity() const { return motion->RotationSpring().Velocity(); }
    // A few frames, so that physics steps run.
    void Steps()
    {
        for (int i = 0; i < 5; ++i)
            at(clock() + 1.0f / 60.0f);
    }
};

// Look input, speed and being airborne would all be reasons to sway. The comparisons are exact
// because without settings nothing at all may be added, not even a small drift.
TEST(EquipmentMotion, AnItemWithoutMotionSettingsLeavesThePivotStill)
{
    MotionRig rig(nullptr);
    rig.player->LookInput.Set({3.0f, 2.0f});
    rig.player->Velocity.Set({2.0f, -6.0f, 1.0f});
    rig.player->IsGrounded.Set(false);
    for (int i = 0; i < 20; ++i)
        rig.at(rig.clock() + 1.0f / 60.0f);
    EXPECT_EQ(rig.motion->Pivot()->localPosition(), hf::Vec3{});
    EXPECT_EQ(rig.motion->RotationSpring().Velocity(), hf::Vec3{});
    EXPECT_EQ(rig.motion->CurrentState(), nullptr);
}

TEST(EquipmentMotion, TheStateFollowsTheMovementWithTheRunPoseHeldBackBySlownessAndUse)
{
    // Shared by the rigs of all cases and alive until the test ends: the expected pointers point
    // into this object, and the current state is compared by address.
    auto physics = KickOnlyPhysics();
    const struct
    {
        const char* name;
        // The running cases set walk as well, so walk is what remains when the run pose is held
        // back. With aim and crouch both on, aim wins.
        bool run, walk, crouch, aim;
        // Squared before it is compared: 0.4 gives 0.16, below the limit of 0.2, while 2 gives 4.
        float speed;
        bool justUsed;
        const EquipmentMotionState* expected;
    } cases[] = {
        {"still", false, false, false, false, 0.0f, false, &physics->IdleState},
        {"walking", false, true, false, false, 2.0f, false, &physics->WalkState},
        {"walking too slowly", false, true, false, false, 0.4f, false, &physics->IdleState},
        {"running", true, true, false, false, 5.0f, false, &physics->RunState},
        // A squared speed of 0.2 is not yet moving.
        {"running at the threshold", true, true, false, false, std::sqrt(0.2f), false, &physics->IdleState},
        {"running just after a shot", true, true, false, false, 5.0f, true, &physics->WalkState},
        {"aiming while crouched", false, false, true, true, 0.0f, false, &physics->AimState},
        {"crouching", false, false, true, false, 0.0f, false, &physics->CrouchState},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MotionRig rig(physics);
        if (c.justUsed)
        {
            // The shot comes before the frames of Steps, which take about 0.083 s. Walk is still
            // expected after them, so the run pose is held back for longer than the 0.05 s between
            // uses.
            rig.pistol->betweenUses = 0.05f;
            ASSERT_TRUE(rig.player->UseItem.Try(false, 0));
        }
        if (c.run)
            rig.player->Run.ForceStart();
        if (c.walk)
            rig.player->Walk.ForceStart();
        if (c.crouch)
            rig.player->Crouch.ForceStart();
        if (c.aim)
            rig.player->Aim.ForceStart();
        rig.player->Velocity.Set({c.speed, 0.0f, 0.0f});
        rig.Steps();
        EXPECT_EQ(rig.motion->CurrentState(), c.expected);
    }
}

// Softening multiplies by 0.15: idle's exit kick of 10 becomes 1.5 on y, and its enter kick of 1
// becomes 0.15 on x. From crouch, y has to stay 0 where the full exit kick would show 50.
TEST(EquipmentMotion, KicksBetweenAStateAndAimAreSoftenedAndCrouchToAimGivesNoExitKick)
{
    auto physics = KickOnlyPhysics();
    // Idle enters with x 1 and leaves with y 10; aim 4 and 40; crouch 5 and 50.
    const struct
    {
        const char* name;
        // The starting state is crouch when this is set, aim when thenAim is false, and idle
        // otherwise.
        bool crouchFirst;
        bool thenAim;
        hf::Vec3 kick; // on the rotation spring, from the change alone
    } cases[] = {
        {"idle to aim: idle's exit kick at 0.15, aim's enter kick whole", false, true, {4.0f, 1.5f, 0.0f}},
        {"crouch to aim: no exit kick", true, true, {4.0f, 0.0f, 0.0f}},
        {"aim back to idle: aim's exit kick whole, idle's enter kick at 0.15", false, false, {0.15f, 40.0f, 0.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MotionRig rig(physics);
        if (c.crouchFirst)
            rig.player->Crouch.ForceStart();
        if (!c.thenAim)
            rig.player->Aim.ForceStart();
        // Lets the starting state's own kicks arrive first, so that they are part of the velocity
        // before the change and drop out of the difference.
        rig.Steps();
        const hf::Vec3 before = rig.RotationVelocity();
        if (c.thenAim)
            rig.player->Aim.ForceStart();
        else
            rig.player->Aim.ForceStop();
        rig.Steps();
        const hf::Vec3 kick = rig.RotationVelocity() - before;
        EXPECT_NEAR(kick.x, c.kick.x, 1e-4f);
        EXPECT_NEAR(kick.y, c.kick.y, 1e-4f);
    }
}

TEST(EquipmentMotion, OnlyARealFallSwaysAndLookInputIsCappedAtItsMaximum)
{
    auto physics = KickOnlyPhysics();
    physics->Sway.FallSway = {1.0f, 0.0f, 0.0f};
    physics->Sway.LookRotationSway = {1.0f, 1.0f, 0.0f};
    // Builds a new rig for each call, so no sway carries over, and returns the rotation velocity
    // gained after the fall speed and look input are set.
    auto swayAfter = [&](float vy, hf::Vec2 look) {
        MotionRig rig(physics);
        // Airborne before the first reading too, so only the speed and the look input differ
        // between the two readings.
        rig.player->IsGrounded.Set(false);
        rig.Steps();
        const hf::Vec3 before = rig.RotationVelocity();
        rig.player->Velocity.Set({0.0f, vy, 0.0f});
        rig.player->LookInput.Set(look);
        rig.Steps();
        return rig.RotationVelocity() - before;
    };
    // The limit for a fall lies between these two speeds: 1.4 downwards gives exactly nothing, 1.5
    // already sways.
    EXPECT_EQ(swayAfter(-1.4f, {}), hf::Vec3{});
    EXPECT_LT(swayAfter(-1.5f, {}).x, 0.0f);
    const hf::Vec3 atMax = swayAfter(0.0f, {5.0f, 0.0f});
    // Without this check the comparison below would also pass if look input gave no sway at all.
    EXPECT_NE(atMax, hf::Vec3{});
    const hf::Vec3 beyond = swayAfter(0.0f, {50.0f, 0.0f});
    EXPECT_NEAR(beyond.y, atMax.y, 1e-5f);
}

TEST(EquipmentMotion, TheRigTurnsAboutTheHeldItemsPivotWithItsBaseOffsetEveryTimeAlike)
{
    // No kicks and no state forces: the pivot stays at rest.
    auto physics = KickOnlyPhysics();
    for (EquipmentMotionState* s : {&physics->IdleState, &physics->AimState})
        s->EnterForce = s->ExitForce = {};
    physics->GeneralSettings.BasePosOffset = {0.1f, -0.2f, 0.3f};
    physics->GeneralSettings.BaseRotOffset = {0.0f, 10.0f, 0.0f};
    MotionRig rig(physics);
    hf::GameObject& pivot = rig.object("Pivot", &rig.pistol->gameObject());
    pivot.transform().setLocalPosition({0.0f, 0.05f, 0.2f});
    // The rig has already equipped the pistol without this pivot, so the loop equips it anew
    // before anything is checked.
    rig.pistol->m_GeneralInfo.PhysicsPivot = hf::Ref<hf::Transform>(pivot.transform());
    const Travane::ItemPtr pistol = rig.player->EquippedItem.Get();
    const Travane::ItemPtr rifle = rig.Holster("Rifle");
    // Repeated because an offset added on top of the last one would first show in the second
    // round, where y would no longer be -0.15.
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        // The rifle has no motion settings and no pivot of its own.
        rig.Hold(rifle);
        rig.Hold(pistol);
        const hf::Vec3 p = rig.hands->transform().localPosition();
        EXPECT_NEAR(p.x, 0.1f, 1e-4f);
        EXPECT_NEAR(p.y, 0.05f - 0.2f, 1e-4f);
        EXPECT_NEAR(p.z, 0.2f + 0.3f, 1e-4f);
        EXPECT_NEAR(rig.hands->transform().localEulerAngles().y, 10.0f, 1e-3f);
        // The models hang under the generated pivot, moved by the offset alone.
        EXPECT_EQ(rig.pistol->transform().parent(), rig.motion->Pivot());
        // The hands sit at y -0.15 and the pistol at -0.2, so the pivot's height of 0.05 has
        // cancelled out for the model.
        EXPECT_NEAR(rig.pistol->transform().position().y, -0.2f, 1e-4f);
    }
}

TEST(EquipmentMotion, WeaponRecoilKicksTheRecoilSpringsFoundOnTheHandler)
{
    MotionRig rig(KickOnlyPhysics());
    auto* springs = rig.hands->getComponent<Travane::IWeaponRecoilSprings>();
    // An assertion that ends the test, since the pointer is used right after it.
    ASSERT_EQ(springs, rig.motion);
    springs->AdjustRecoilSprings({{{}, {}}, {{}, {}}});
    // The force given with 3 has to add up to -3 in total, not to -9; the six frames below leave
    // time for all of it to arrive.
    springs->ApplyRotationRecoil({-3.0f, 0.0f, 0.0f}, 3);
    springs->ApplyPositionRecoil({0.0f, 0.0f, -0.01f}, 1);
    for (int i = 0; i < 6; ++i)
        rig.at(rig.clock() + 1.0f / 60.0f);
    EXPECT_NEAR(rig.motion->RotRecoilSpring().Velocity().x, -3.0f, 1e-4f);
    EXPECT_NEAR(rig.motion->PosRecoilSpring().Velocity().z, -0.01f, 1e-6f);
}

} // namespace
} // namespace fwtest

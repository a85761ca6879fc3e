/*
 * Checks two separate effects of firing: the recoil pattern, which turns the player's view, and
 * the kicks, which go to springs on the hands. The recoil rig puts a recording spring component on
 * the hands and one recoil component on each gun, all sharing the same settings. Pattern tests
 * step the clock and compare the camera's pitch, where climbing makes it smaller. Kick tests read
 * the recorded forces.
 */
#include "GunRig.h"

#include "framework/equipment/IWeaponRecoilSprings.h"
#include "framework/equipment/ProjectileWeaponRecoil.h"
#include "framework/player/CameraPhysicsHandler.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Travane;

namespace
{

constexpr float kFrame = 1.0f / 60.0f;

// Stands in for real springs: it moves nothing and keeps each force in call order, so a test can
// count kicks and read their size. The second argument is ignored.
struct RigSprings : hf::Component, IWeaponRecoilSprings
{
    HF_COMPONENT(RigSprings)

public:
    std::vector<hf::Vec3> rotation;
    std::vector<hf::Vec3> position;
    SpringSettings adjusted{{}, {}};

    void AdjustRecoilSprings(const SpringSettings& s) override { adjusted = s; }
    void ApplyPositionRecoil(hf::Vec3 force, int) override { position.push_back(force); }
    void ApplyRotationRecoil(hf::Vec3 force, int) override { rotation.push_back(force); }
};

// Declare it before the gun rig and keep it alive as long, since the callback from Build captures
// `this`. Tests change `info` before the gun rig is built.
struct RecoilRig
{
    std::shared_ptr<ProjectileWeaponRecoilInfo> info = std::make_shared<ProjectileWeaponRecoilInfo>();
    RigSprings* springs = nullptr;
    ProjectileWeaponRecoil* rifleRecoil = nullptr;
    CameraPhysicsHandler* cameraPhysics = nullptr;

    RecoilRig()
    {
        // Each entry is a turning rate, not a step: an x of -10 moves the pitch by -10/60, about
        // -0.167, in a 60 Hz frame.
        info->CameraRecoil.RecoilPattern = {{-10.0f, 2.0f}, {-20.0f, 0.0f}, {-30.0f, 0.0f}};
        info->CameraRecoil.RecoilControlDelay = 0.3f;
        info->ViewModelRecoil.ShootForce.m_RotForce = {-4.0f, 1.0f, 0.0f};
        info->ViewModelRecoil.ShootForce.m_PosForce = {0.0f, 0.0f, -300.0f};
        info->ViewModelRecoil.AimShootForce.m_RotForce = {-1.0f, 0.0f, 0.0f};
        info->ViewModelRecoil.DryFireForce.m_RotForce = {-0.5f, 0.0f, 0.0f};
        info->ViewModelRecoil.SpringData.Rotation.Stiffness = {0.2f, 0.2f, 0.2f};
    }

    fwtest::GunRig::Configure Build()
    {
        return [this](fwtest::GunRig& r) {
            springs = &r.hands->addComponent<RigSprings>();
            hf::GameObject& cameraRig = r.object("CameraRig", &r.camera->gameObject());
            cameraPhysics = &cameraRig.addComponent<CameraPhysicsHandler>();
            r.camera->m_CameraPhysicsHandler = hf::Ref<CameraPhysicsHandler>(cameraPhysics);
            // The three guns share one set of settings, but only the rifle's component is kept,
            // for the pull-back tests.
            for (Gun* gun : {r.rifle, r.shotgun, r.pistol})
            {
                auto& recoil = gun->gameObject().addComponent<ProjectileWeaponRecoil>(
                    [&](ProjectileWeaponRecoil& c) { c.m_RecoilInfo = info; });
                if (gun == r.rifle)
                    rifleRecoil = &recoil;
            }
        };
    }
};

void FullAuto(fwtest::GunInfos& i)
{
    i.rifle->Shooting.Modes = int(FireMode::FullAuto);
    // 600 rounds a minute is a shot every 0.1 s, or six frames.
    i.rifle->Shooting.RoundsPerMinute = 600;
    i.rifle->Aiming.Enabled = true;
}

float Pitch(fwtest::GunRig& r) { return r.camera->LookAngles().x; }

// Holds the trigger for `seconds`.
void Hold(fwtest::GunRig& r, float seconds)
{
    // Adding 0.5 rounds to the nearest frame, so 0.5 s gives 30 frames even if the product falls
    // just short. Fire's result is dropped because the trigger is held between shots too.
    for (int i = 0; i < int(seconds * 60.0f + 0.5f); ++i)
    {
        r.Fire(true);
        r.run(kFrame);
    }
}

TEST(WeaponRecoilPattern, EachContinuousUseTakesItsEntryAndLaterUsesKeepTheLast)
{
    for (bool aiming : {false, true})
    {
        SCOPED_TRACE(aiming ? "aiming" : "from the hip");
        RecoilRig recoil;
        fwtest::GunRig r(FullAuto, recoil.Build());
        r.Hold("Rifle", 30, int(FireMode::FullAuto));
        if (aiming)
            ASSERT_TRUE(r.player->Aim.TryStart());
        const float scale = aiming ? 0.75f : 1.0f;
        // One shot before the loop makes the use count at least 1, which the index `uses - 1`
        // relies on.
        ASSERT_TRUE(r.Fire(false));
        for (int frame = 0; frame < 40; ++frame)
        {
            // Read before the frame runs, because the count at its start picks the entry. Use 2
            // takes index 1 and turns -20/60; use 5 is held to index 2 and turns -0.5 from the
            // hip, or -0.375 with the aiming scale of 0.75.
            const int uses = r.handler->ContinuouslyUsedTimes();
            const float before = Pitch(r);
            r.run(kFrame);
            const float entry[] = {-10.0f, -20.0f, -30.0f};
            EXPECT_NEAR(Pitch(r) - before, entry[std::min(uses - 1, 2)] * kFrame * scale, 1e-4f) << "use " << uses;
            r.Fire(true);
        }
        // Five uses go beyond the three entries, so the repeat of the last one has really been
        // tested.
        EXPECT_GE(r.handler->ContinuouslyUsedTimes(), 5);
    }
}

TEST(WeaponRecoilPullBack, AfterItsDelayTheViewReturnsWithinTheRecoveryTime)
{
    RecoilRig recoil;
    fwtest::GunRig r(FullAuto, recoil.Build());
    r.Hold("Rifle", 30, int(FireMode::FullAuto));
    const float start = Pitch(r);
    Hold(r, 1.0f);
    // The pattern goes on until the use ends, 0.2 s after the last shot.
    for (int frame = 0; frame < 30 && r.handler->UsingItem.Active(); ++frame)
        r.run(kFrame);
    ASSERT_FALSE(r.handler->UsingItem.Active());
    const float climbed = Pitch(r);
    // The held second alone gives about -1, -2 and then -24, well past the 15 asked for.
    ASSERT_LT(climbed, start - 15.0f);

    // Just short of the 0.3 s control delay, so the view must not have moved yet.
    r.run(0.28f);
    EXPECT_NEAR(Pitch(r), climbed, 1e-4f) << "the pull-back waits its delay";
    EXPECT_TRUE(recoil.rifleRecoil->PullBackPending());
    r.run(2.5f);
    EXPECT_NEAR(Pitch(r), start, 0.4f);
    EXPECT_FALSE(recoil.rifleRecoil->RecoilControlActive());
}

TEST(WeaponRecoilPullBack, AUseWithinTheDelayCancelsThePullBackOfTheOneBefore)
{
    RecoilRig recoil;
    fwtest::GunRig r(FullAuto, recoil.Build());
    r.Hold("Rifle", 30, int(FireMode::FullAuto));
    Hold(r, 0.5f);
    r.run(0.3f); // the use has ended, its pull-back is waiting
    ASSERT_TRUE(recoil.rifleRecoil->PullBackPending());
    // Taken after the first climb. Ending back here, and not at the very start, shows that the
    // first climb was left in place.
    const float secondStart = Pitch(r);
    Hold(r, 0.5f);
    r.run(3.0f);
    EXPECT_NEAR(Pitch(r), secondStart, 0.4f) << "only the second use is pulled back";
}

TEST(WeaponRecoilPullBack, AnEmptyPatternMovesNothingButTheKicksStay)
{
    RecoilRig recoil;
    // Cleared before the gun rig is built, so the weapon never sees a pattern. The kicks still
    // arrive because they go to the springs and not to the look angles.
    recoil.info->CameraRecoil.RecoilPattern.clear();
    fwtest::GunRig r(FullAuto, recoil.Build());
    r.Hold("Rifle", 30, int(FireMode::FullAuto));
    const float start = Pitch(r);
    Hold(r, 0.5f);
    r.run(2.0f);
    EXPECT_NEAR(Pitch(r), start, 1e-5f);
    EXPECT_FALSE(recoil.springs->rotation.empty());
}

TEST(WeaponRecoilKicks, EveryPelletKicksTheRigButAShotShakesTheCameraOnce)
{
    RecoilRig recoil;
    recoil.info->CameraRecoil.ShootShake.RotationAmplitude = {1.0f, 1.0f, 0.0f};
    fwtest::GunRig r([](fwtest::GunInfos& i) { i.shotgun->Projectile.RayCount = 8; }, recoil.Build());
    r.Hold("Shotgun", 6);
    EXPECT_NEAR(recoil.springs->adjusted.Rotation.Stiffness.x, 0.2f, 1e-6f) << "the springs take the weapon's";
    // Compared against this starting count, so a shake already running would not upset the check.
    const std::size_t shakes = recoil.cameraPhysics->RunningShakes();
    ASSERT_TRUE(r.Fire(false));
    // Eight pellets give eight rotation kicks. A position force of -300 arrives as -3.
    ASSERT_EQ(recoil.springs->rotation.size(), 8u);
    EXPECT_NEAR(recoil.springs->rotation[0].x, -4.0f, 1e-5f);
    EXPECT_NEAR(recoil.springs->position[0].z, -3.0f, 1e-5f) << "position kicks act a hundredth";
    EXPECT_EQ(recoil.cameraPhysics->RunningShakes(), shakes + 1);
}

TEST(WeaponRecoilKicks, AimingUsesTheAimKickAndADryFireItsOwn)
{
    RecoilRig recoil;
    fwtest::GunRig r([](fwtest::GunInfos& i) { i.pistol->Aiming.Enabled = true; }, recoil.Build());
    // One round only: the first Fire shoots with the aim kick of -1, and the second finds the gun
    // empty, returns false and kicks with the dry-fire -0.5.
    r.Hold("Pistol", 1);
    ASSERT_TRUE(r.player->Aim.TryStart());
    ASSERT_TRUE(r.Fire(false));
    ASSERT_EQ(recoil.springs->rotation.size(), 1u);
    EXPECT_NEAR(recoil.springs->rotation[0].x, -1.0f, 1e-5f);
    EXPECT_EQ(recoil.cameraPhysics->RunningShakes(), 0u) << "zero amplitudes start no shake";
    r.run(0.5f);
    EXPECT_FALSE(r.Fire(false));
    ASSERT_EQ(recoil.springs->rotation.size(), 2u);
    EXPECT_NEAR(recoil.springs->rotation[1].x, -0.5f, 1e-5f);
}

} // namespace

/*
 * Fires and reloads a revolver whose visible parts are moved by a corrector component, and checks
 * cartridges, cylinder and hammer against the simulated clock. A configure callback builds the
 * parts while the gun rig is being set up, and the tests then read them through the pointers it
 * leaves behind. The delays set there (0.2 s for a turn, 0.5 s for a reload's cartridges) decide
 * how long each test runs before it looks.
 */
#include "GunRig.h"

#include "framework/equipment/CartridgeObject.h"
#include "framework/equipment/RevolverCyllinderCorrector.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Travane;

namespace
{

// A cartridge with a full and a spent model.
hf::TemplateRef CartridgeTemplate()
{
    return hf::makeTemplate("Cartridge", [](hf::GameObject& root) {
        hf::Scene& scene = root.scene();
        auto& full = scene.createObject("Full", &root.transform()).addComponent<hf::MeshRenderer>();
        auto& spent = scene.createObject("Spent", &root.transform()).addComponent<hf::MeshRenderer>();
        root.addComponent<CartridgeObject>([&](CartridgeObject& c) {
            c.m_ObjectToDisable = hf::Ref<hf::MeshRenderer>(&full);
            c.m_ObjectToEnable = hf::Ref<hf::MeshRenderer>(&spent);
        });
    });
}

// The pointers are null until the gun rig runs the callback from Build. The callback captures
// `this`, so the struct must be declared before the rig and stay in place.
struct Revolver
{
    RevolverCyllinderCorrector* corrector = nullptr;
    hf::Transform* cylinder = nullptr;
    hf::Transform* hammer = nullptr;

    fwtest::GunRig::Configure Build()
    {
        return [this](fwtest::GunRig& r) {
            hf::GameObject& gun = r.revolver->gameObject();
            cylinder = &r.object("Cylinder", &gun).transform();
            hammer = &r.object("Hammer", &gun).transform();
            std::vector<hf::Ref<hf::Transform>> chambers;
            // Each chamber has its own slot under the cylinder and so turns with it. The order of
            // this list matters: the tests expect index 5 to be spent first and index 0 last.
            for (int i = 0; i < 6; ++i)
                chambers.emplace_back(&r.object("Chamber", &r.object("Slot", &cylinder->gameObject())).transform());
            corrector = &gun.addComponent<RevolverCyllinderCorrector>([&](RevolverCyllinderCorrector& c) {
                c.m_CartridgeCorrector.CartridgeTemplate = CartridgeTemplate();
                c.m_CartridgeCorrector.CartridgeTransforms = chambers;
                c.m_CartridgeCorrector.ReloadUpdateDelay = 0.5f;
                // The empty pose is an offset from the resting one: 0.02 back along z and -30
                // degrees about x, which reads back as 330.
                c.m_MovingPartsCorrector.MovingParts = {{hf::Ref<hf::Transform>(hammer), {0, 0, -0.02f}, {-30, 0, 0}}};
                c.m_CyllinderCorrector.Cyllinder = hf::Ref<hf::Transform>(cylinder);
                // Six chambers at 60 degrees make a full turn of 360.
                c.m_CyllinderCorrector.RotationAxis = {0, 0, 60};
                c.m_CyllinderCorrector.RotationDelay = 0.2f;
                c.m_CyllinderCorrector.RotationSpeed = 20.0f;
            });
        };
    }
};

void Reloadable(fwtest::GunInfos& i)
{
    // The tests' waits rest on these times: a reload lasts 1 s, and shots 0.12 s apart are
    // accepted because firing takes 0.1 s.
    i.revolver->Reloading.ReloadDuration = 1.0f;
    i.revolver->Shooting.FireDuration = 0.1f;
}

TEST(RevolverCorrector, EachShotHidesTheLastFullCartridgeAndTurnsTheCylinderOneChamber)
{
    Revolver rev;
    fwtest::GunRig r(Reloadable, rev.Build());
    r.Hold("Revolver", 6);
    const auto& cartridges = rev.corrector->m_CartridgeCorrector.Cartridges;
    ASSERT_EQ(cartridges.size(), 6u);
    EXPECT_EQ(rev.corrector->FullCartridges(), 6);
    for (int shot = 1; shot <= 6; ++shot)
    {
        ASSERT_TRUE(r.Fire(false));
        EXPECT_EQ(rev.corrector->FullCartridges(), 6 - shot);
        EXPECT_FALSE(cartridges[std::size_t(6 - shot)]->IsFull()) << "cartridge " << 6 - shot << " goes first";
        // Shot 1 at 0.1 s is still inside the 0.2 s turn delay, so the target is 0. At 0.4 s the
        // delay is over and it is 60.
        r.run(0.1f);
        EXPECT_NEAR(rev.corrector->TargetRotation().z, 60.0f * float(shot - 1), 1e-3f) << "the turn waits its delay";
        r.run(0.3f);
        EXPECT_NEAR(rev.corrector->TargetRotation().z, 60.0f * float(shot), 1e-3f);
    }
    r.run(0.5f);
    // The angle adds up and is not wrapped, so six shots end at 360 and not at 0.
    EXPECT_NEAR(rev.corrector->CyllinderRotation().z, 360.0f, 0.5f);
}

TEST(RevolverCorrector, ShotsQuickerThanTheTurnStillEndAWholeChamberApart)
{
    Revolver rev;
    fwtest::GunRig r(Reloadable, rev.Build());
    r.Hold("Revolver", 6);
    // Slow enough that the cylinder is still turning when the next shot comes. Targets must
    // therefore add up from the last target, not from the angle reached so far.
    rev.corrector->m_CyllinderCorrector.RotationSpeed = 2.0f;
    for (int shot = 0; shot < 3; ++shot)
    {
        ASSERT_TRUE(r.Fire(false));
        r.run(0.12f);
    }
    r.run(0.3f);
    EXPECT_NEAR(rev.corrector->TargetRotation().z, 180.0f, 1e-3f);
    r.run(5.0f);
    EXPECT_NEAR(rev.corrector->CyllinderRotation().z, 180.0f, 0.5f);
}

TEST(RevolverCorrector, AReloadShowsTheCartridgesAgainAndTurnsTheCylinderBack)
{
    Revolver rev;
    fwtest::GunRig r(Reloadable, rev.Build());
    r.Ammo(".357", 30);
    r.Hold("Revolver", 3);
    ASSERT_TRUE(r.Fire(false));
    r.run(0.5f);
    ASSERT_EQ(rev.corrector->FullCartridges(), 2);
    ASSERT_TRUE(r.Fire(false));
    // The reload starts in the same instant as the second shot, before its 0.2 s turn delay is
    // over. At 0.3 s that turn would have happened, while the cartridges still wait for 0.5 s.
    ASSERT_TRUE(r.player->Reload.TryStart());
    r.run(0.3f);
    EXPECT_EQ(rev.corrector->FullCartridges(), 1) << "the cartridges show after the reload's update delay";
    EXPECT_NEAR(rev.corrector->TargetRotation().z, 0.0f, 1e-3f) << "the shot's turn is dropped once reloading";
    // Now 0.6 s into the reload: the cartridges show although the reload runs until 1 s.
    r.run(0.3f);
    EXPECT_EQ(rev.corrector->FullCartridges(), 6);
    r.run(0.6f);
    EXPECT_FALSE(r.player->Reload.Active());
    EXPECT_EQ(rev.corrector->FullCartridges(), 6);
    EXPECT_NEAR(rev.corrector->CyllinderRotation().z, 0.0f, 1e-3f);
}

TEST(RevolverCorrector, AnInterruptedReloadShowsOnlyWhatWasLoaded)
{
    Revolver rev;
    fwtest::GunRig r(Reloadable, rev.Build());
    r.Ammo(".357", 30);
    r.Hold("Revolver", 2);
    ASSERT_TRUE(r.player->Reload.TryStart());
    // Past the 0.5 s update but short of the 1 s reload, so six cartridges show while two rounds
    // are loaded. Stopping must correct the display at once, with no frame run in between.
    r.run(0.7f);
    ASSERT_EQ(rev.corrector->FullCartridges(), 6);
    r.player->Reload.ForceStop();
    EXPECT_EQ(rev.corrector->FullCartridges(), 2);
}

TEST(WeaponCorrectorParts, TheEmptyPoseComesAfterItsDelayDoesNotPileUpAndEndsWithTheReload)
{
    Revolver rev;
    fwtest::GunRig r(Reloadable, rev.Build());
    r.Ammo(".357", 30);
    // With a single round the first shot empties the gun, which brings on the empty pose.
    r.Hold("Revolver", 1);
    const hf::Vec3 rest = rev.hammer->localPosition();
    ASSERT_TRUE(r.Fire(false));
    r.run(1.0f / 60.0f);
    EXPECT_NEAR(rev.hammer->localPosition().z, rest.z, 1e-6f) << "not before the move delay";
    r.run(0.2f);
    EXPECT_NEAR(rev.hammer->localPosition().z, rest.z - 0.02f, 1e-5f);
    EXPECT_NEAR(rev.hammer->localEulerAngles().x, 330.0f, 0.01f);
    // Thirty more frames: an offset added again in each of them would have carried the hammer far
    // past 0.02.
    r.run(0.5f);
    EXPECT_NEAR(rev.hammer->localPosition().z, rest.z - 0.02f, 1e-5f) << "an unanimated part keeps one offset";
    ASSERT_TRUE(r.player->Reload.TryStart());
    r.run(1.0f / 60.0f);
    EXPECT_NEAR(rev.hammer->localPosition().z, rest.z, 1e-6f);
    EXPECT_FALSE(rev.corrector->MovingPartsEmpty());
}

TEST(WeaponCorrectorParts, AnAnimatedPartGetsTheOffsetOnTopOfThisFramesPose)
{
    Revolver rev;
    fwtest::GunRig r(Reloadable, rev.Build());
    r.Hold("Revolver", 1);
    ASSERT_TRUE(r.Fire(false));
    r.run(0.2f);
    rev.hammer->setLocalPosition({0, 0.1f, 0}); // what an animation writes this frame
    // The written pose has z at 0, so y stays 0.1 and z ends at -0.02: the offset goes onto the
    // new pose, not the old one.
    r.run(1.0f / 60.0f);
    EXPECT_NEAR(rev.hammer->localPosition().y, 0.1f, 1e-6f);
    EXPECT_NEAR(rev.hammer->localPosition().z, -0.02f, 1e-6f);
}

} // namespace

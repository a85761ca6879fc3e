/*
 * Loads weapon definitions from text, first from the asset folder and then from strings, and
 * checks the parsed settings and the error messages. The parser hands back a definition or nothing
 * and puts its complaints in a list supplied by the caller.
 */
#include "framework/equipment/WeaponText.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Travane;

namespace
{

// The pointer leads into `all`, so it holds only while that vector lives unchanged. An unknown
// name gives null.
const WeaponDefinition* Find(const std::vector<WeaponDefinition>& all, const std::string& name)
{
    auto found = std::find_if(all.begin(), all.end(), [&](const WeaponDefinition& d) { return d.name == name; });
    return found == all.end() ? nullptr : &*found;
}

TEST(WeaponText, TheShippedWeaponsLoadWithTheirItemsAndTheShotgunFiresEightPellets)
{
    std::vector<std::string> errors;
    const std::vector<WeaponDefinition> weapons = LoadWeaponFolder(HF_TEST_ASSET_DIR "/Weapons", errors);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    const WeaponDefinition* shotgun = Find(weapons, "Shotgun");
    const WeaponDefinition* rifle = Find(weapons, "AssaultRifle");
    ASSERT_TRUE(shotgun && rifle && Find(weapons, "Pistol") && Find(weapons, "Revolver"));
    EXPECT_EQ(shotgun->gun->Projectile.RayCount, 8);
    EXPECT_EQ(shotgun->gun->Reloading.ReloadType, ReloadType::Progressive);
    // The item name may differ from the weapon name. The next test, with no item line, falls back
    // to the weapon's own name.
    EXPECT_EQ(rifle->item, "Assault Rifle");
    EXPECT_EQ(rifle->gun->Shooting.Modes, int(FireMode::SemiAuto) | int(FireMode::Burst) | int(FireMode::FullAuto));
    EXPECT_FALSE(rifle->recoil->CameraRecoil.RecoilPattern.empty());
}

TEST(WeaponText, SettingsCurvesAndForcesAreReadAsWritten)
{
    std::vector<std::string> errors;
    const auto d = ParseWeaponText("weapon Test\n"
                                   "Shooting.MagazineSize 20\n"
                                   "Projectile.RayImpact.DistanceCurve 0,1 0.5,0.2 1,0\n"
                                   "Recoil.ViewModelRecoil.ShootForce rot=-3,1,0 pos=0,0,-2 distribution=2\n"
                                   "Shooting.HandlingCamForces delay=0.1 force=-1,0,0 distribution=3\n"
                                   "Shooting.HandlingCamForces force=0,1,0\n",
                                   "test.txt", errors);
    ASSERT_TRUE(d) << errors.front();
    EXPECT_EQ(d->item, "Test");
    EXPECT_EQ(d->gun->Shooting.MagazineSize, 20);
    // Halfway from 1 at time 0 to 0.2 at time 0.5 is 0.6.
    EXPECT_NEAR(d->gun->Projectile.RayImpact.m_DistanceCurve.evaluate(0.25f), 0.6f, 1e-5f) << "straight between points";
    EXPECT_EQ(d->recoil->ViewModelRecoil.ShootForce.Distribution, 2);
    EXPECT_NEAR(d->recoil->ViewModelRecoil.ShootForce.m_RotForce.x, -3.0f, 1e-6f);
    // A repeated HandlingCamForces line adds an entry instead of replacing the first.
    ASSERT_EQ(d->gun->Shooting.HandlingCamForces.size(), 2u);
    EXPECT_NEAR(d->gun->Shooting.HandlingCamForces[0].Delay, 0.1f, 1e-6f);
    EXPECT_EQ(d->gun->Shooting.HandlingCamForces[0].Force.Distribution, 3);
}

TEST(WeaponText, EveryBadLineIsReportedWithItsFileAndLine)
{
    std::vector<std::string> errors;
    // Parsing goes on after a bad line, so one pass reports all four. Lines count from 1, with the
    // weapon line first; the curve fails because its times go from 1 to 0.
    const auto d = ParseWeaponText("weapon Broken\n"
                                   "Shooting.MagazineSize twelve\n"
                                   "Shooting.Modes SemiAuto Laser\n"
                                   "Shooting.Colour red\n"
                                   "Projectile.SpreadOverTime 1,1 0,0\n",
                                   "broken.txt", errors);
    EXPECT_FALSE(d);
    const std::vector<std::string> expected = {
        "broken.txt:2: expected a whole number, got 'twelve'",
        "broken.txt:3: unknown fire mode 'Laser'",
        "broken.txt:4: unknown setting 'Shooting.Colour'",
        "broken.txt:5: curve times must rise",
    };
    EXPECT_EQ(errors, expected);

    // Cleared before each call so that the comparison sees that call's errors alone.
    errors.clear();
    // With no weapon line before it, the setting gets the missing-name error and its bad count of
    // 0 is not reported.
    EXPECT_FALSE(ParseWeaponText("Projectile.RayCount 0\n", "nameless.txt", errors));
    EXPECT_EQ(errors, std::vector<std::string>{"nameless.txt:1: no weapon name"});
    errors.clear();
    EXPECT_FALSE(ParseWeaponText("weapon W\nProjectile.RayCount 0\n", "w.txt", errors));
    EXPECT_EQ(errors, std::vector<std::string>{"w.txt:2: Projectile.RayCount must be 1 to 64"});
}

} // namespace

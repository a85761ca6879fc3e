/*
 * Follows a crossbow bolt from the visible model in the hands to the launched projectile. Each
 * test holds the crossbow through OtherWeaponsRig, fires, and runs the clock past the launch
 * delay, reading the model's visibility, the bolts the template made and the points the launcher
 * reports. The cases cover a normal shot with its reload, a new equip while empty, and a missing
 * projectile template.
 */
#include "OtherWeaponsRig.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

using namespace Travane;

namespace
{

using fwtest::OtherWeapons;
using fwtest::OtherWeaponsRig;

// Keeps a copy of the points of each launch, because the span passed to the listener does not own
// them.
struct Launches
{
    std::vector<std::vector<hf::Vec3>> points;

    explicit Launches(LauncherWeapon& launcher)
    {
        launcher.FireHitPoints.AddListener({this, [this](const std::span<const hf::Vec3>& p) {
                                                points.emplace_back(p.begin(), p.end());
                                            }});
    }
};

TEST(LauncherWeapon, TheVisibleBoltHidesAtTheLaunchAndReturnsOneSecondIntoTheReload)
{
    OtherWeaponsRig r;
    Launches launches(*r.crossbow);
    r.Ammo("Crossbow Bolt", 5);
    r.Hold("Crossbow", 1);
    EXPECT_TRUE(r.crossbow->ProjectileShown()) << "loaded";

    ASSERT_TRUE(r.Fire());
    // 0.2 s and then 0.35 s in total put the launch delay between the two checks.
    r.run(0.2f);
    EXPECT_TRUE(r.crossbow->ProjectileShown()) << "until the launch delay";
    EXPECT_TRUE(r.boltsMade.empty());
    r.run(0.15f);
    EXPECT_FALSE(r.crossbow->ProjectileShown());
    ASSERT_EQ(r.boltsMade.size(), 1u);
    auto* bolt = r.boltsMade[0]->getComponent<ShaftedProjectile>();
    EXPECT_TRUE(bolt->IsLaunched());
    EXPECT_NEAR(r.boltsMade[0]->getComponent<hf::Rigidbody>()->velocity().z, 15.0f, 0.1f);
    ASSERT_EQ(launches.points.size(), 1u);
    EXPECT_EQ(launches.points[0], std::vector<hf::Vec3>{hf::Vec3{}});

    ASSERT_TRUE(r.player->Reload.TryStart());
    r.run(0.9f);
    EXPECT_FALSE(r.crossbow->ProjectileShown());
    r.run(0.2f);
    EXPECT_TRUE(r.crossbow->ProjectileShown()) << "one second into the reload";
}

TEST(LauncherWeapon, ANewEquipShowsTheBoltOnlyWhenLoaded)
{
    OtherWeaponsRig r;
    const ItemPtr crossbow = r.Hold("Crossbow", 1);
    ASSERT_TRUE(r.Fire());
    // The shot has to get past its launch delay before the swap. No bolts are in reserve, so the
    // crossbow comes back empty.
    r.run(0.4f);
    r.Hold("Pistol", 12);
    ASSERT_TRUE(r.player->EquipItem.Try(crossbow, true));
    r.run(1.0f);
    ASSERT_EQ(r.handler->EquipmentItem(), r.crossbow);
    EXPECT_FALSE(r.crossbow->ProjectileShown()) << "empty";
}

TEST(LauncherWeapon, WithoutAProjectileTemplateTheShotHappensButNothingIsLaunched)
{
    // Settings run at the end of OtherWeapons' constructor, so this null replaces the bolt
    // template already made there.
    OtherWeaponsRig r([](OtherWeapons& w) { w.crossbowInfo->Launching.Projectile = nullptr; });
    Launches launches(*r.crossbow);
    const ItemPtr crossbow = r.Hold("Crossbow", 1);
    hf::LogCapture log;
    ASSERT_TRUE(r.Fire());
    EXPECT_EQ(crossbow->GetProperty("Ammo")->Integer(), 0) << "the shot is spent";
    r.run(0.4f);
    EXPECT_TRUE(log.contains("no projectile template is assigned"));
    EXPECT_FALSE(r.crossbow->ProjectileShown());
    EXPECT_TRUE(launches.points.empty());
}

} // namespace

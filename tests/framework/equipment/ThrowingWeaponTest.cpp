/*
 * Throws a grenade in a scene rig and checks when the hand model hides, when the projectile
 * appears and what becomes of the inventory item. Each test equips with Hold, starts the throw
 * with Fire and then advances the clock, because the projectile appears some time after the
 * trigger.
 */
#include "OtherWeaponsRig.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

using namespace Travane;

namespace
{

using fwtest::OtherWeapons;
using fwtest::OtherWeaponsRig;

TEST(ThrowingWeapon, AtDoubleSpeedTheModelHidesAt045AndTheProjectileLeavesAt05)
{
    OtherWeaponsRig r([](OtherWeapons& w) { w.grenadeInfo->Throwing.AnimThrowSpeed = 2.0f; });
    r.Hold("Frag Grenade", 0);
    EXPECT_TRUE(r.grenadeModel->activeSelf());

    const float thrown = r.clock();
    ASSERT_TRUE(r.Fire());
    EXPECT_TRUE(r.grenade->IsThrown());
    // Both RunUntil calls return a clock reading, and the second goes on from where the first
    // stopped. That is why no grenade may exist yet between them.
    const float hidden = r.RunUntil(1.0f, [&] { return !r.grenadeModel->activeSelf(); });
    EXPECT_TRUE(r.grenadesMade.empty()) << "hidden before it leaves the hand";
    const float released = r.RunUntil(1.0f, [&] { return !r.grenadesMade.empty(); });
    EXPECT_NEAR(hidden - thrown, 0.45f, 0.02f);
    EXPECT_NEAR(released - thrown, 0.5f, 0.02f);

    ASSERT_EQ(r.grenadesMade.size(), 1u);
    const hf::Vec3 v = r.grenadesMade[0]->getComponent<hf::Rigidbody>()->velocity();
    EXPECT_NEAR(v.z, 15.0f, 0.1f) << "along the use ray at the throw velocity";
}

TEST(ThrowingWeapon, TheThrownItemLeavesTheInventoryAndOnlyANewEquipThrowsAgain)
{
    OtherWeaponsRig r;
    r.Hold("Frag Grenade", 0);
    ASSERT_TRUE(r.Fire());
    r.run(1.1f);
    ASSERT_EQ(r.grenadesMade.size(), 1u);
    EXPECT_EQ(r.inventory->GetItemCount("Frag Grenade"), 0);
    EXPECT_FALSE(r.grenade->CanBeUsed());
    EXPECT_FALSE(r.grenade->TryUseOnce({}, 0)) << "thrown, it cannot be used again";
    // Another second of play would show a late second projectile from the refused use.
    r.run(1.0f);
    EXPECT_EQ(r.grenadesMade.size(), 1u);

    // The count had dropped to 0, so this Hold brings a new grenade, and the total then reaches 2.
    r.Hold("Frag Grenade", 0);
    EXPECT_TRUE(r.grenade->CanBeUsed());
    EXPECT_TRUE(r.grenadeModel->activeSelf());
    ASSERT_TRUE(r.Fire());
    r.run(1.1f);
    EXPECT_EQ(r.grenadesMade.size(), 2u);
}

// Losing the item without anything leaving the hand would be worse than
// refusing the throw.
TEST(ThrowingWeapon, WithoutAProjectileTemplateItLogsAndKeepsTheItem)
{
    OtherWeaponsRig r([](OtherWeapons& w) { w.grenadeInfo->Throwing.Projectile = nullptr; });
    r.Hold("Frag Grenade", 0);
    // The capture has to exist before the throw to hear its message. Fire itself still succeeds.
    hf::LogCapture log;
    ASSERT_TRUE(r.Fire());
    r.run(1.1f);
    EXPECT_TRUE(log.contains("no projectile template is assigned"));
    EXPECT_EQ(r.inventory->GetItemCount("Frag Grenade"), 1);
    EXPECT_TRUE(r.grenadeModel->activeSelf());
    EXPECT_TRUE(r.grenade->CanBeUsed());
}

} // namespace

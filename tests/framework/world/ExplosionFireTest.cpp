/*
 * Checks area damage from explosions, fires and grenades. An explosion deals its damage and push
 * in one go; a fire tracks the colliders inside its trigger and hurts them at intervals until it
 * dies down; a grenade sets off its child explosion after a fuse or an impact. The entity passed
 * in at the start becomes the source of the damage. With null instead, an explosion still hurts
 * but a fire does not. Frames run at 60 a second, so frame counts stand for times.
 */
#include "framework/player/ShakeManager.h"
#include "framework/world/Explosive.h"
#include "framework/world/Fire.h"

#include "WorldRig.h"

#include <gtest/gtest.h>

using namespace Travane;

namespace
{

struct Blast : ::testing::Test, fwtest::WorldRig
{
    Explosion& explosion(hf::Vec3 at, float radius = 10.0f)
    {
        hf::GameObject& o = object("Explosion");
        o.transform().setPosition(at);
        return o.addComponent<Explosion>([&](Explosion& e) { e.m_Radius = radius; });
    }
};

// Damage is 100 x (1 - d²/r²) with r = 10: at 5 m that is 100 x (1 - 25/100) = 75, and at the rim
// it is 0.
TEST_F(Blast, DamageFallsWithTheSquareOfTheDistance)
{
    struct Case
    {
        float distance;
        float delta;
    };
    const Case cases[] = {{0.0f, -100.0f}, {5.0f, -75.0f}, {10.0f, 0.0f}};
    std::vector<fwtest::DamageRecorder*> targets;
    for (const Case& c : cases)
        targets.push_back(&recorder("At" + std::to_string(int(c.distance)), {c.distance, 0, 0}));
    fwtest::DamageRecorder& outside = recorder("Outside", {10.5f, 0, 0});
    Explosion& e = explosion({0, 0, 0});
    sync();
    for (size_t i = 0; i < targets.size(); ++i)
    {
        SCOPED_TRACE(cases[i].distance);
        // Computes the record without dealing it, which is why the first target holds a single hit
        // after Explode.
        const DamageInfo record =
            e.CreateDamageBasedOnDistance(*targets[i]->gameObject().getComponent<hf::Collider>(), nullptr);
        EXPECT_NEAR(record.Delta, cases[i].delta, 1e-4f);
        EXPECT_EQ(record.DamageType, DamageType::Explosion);
        EXPECT_FLOAT_EQ(record.HitImpulse, 105.0f);
    }
    e.Explode(nullptr);
    ASSERT_EQ(targets[0]->taken.size(), 1u);
    EXPECT_FLOAT_EQ(targets[0]->taken[0].Delta, -100.0f);
    EXPECT_EQ(targets[0]->taken[0].HitDirection, hf::Vec3{}) << "at the centre: no direction";
    EXPECT_FLOAT_EQ(targets[1]->taken[0].Delta, -75.0f);
    EXPECT_EQ(targets[1]->taken[0].HitDirection, (hf::Vec3{1, 0, 0}));
    EXPECT_TRUE(outside.taken.empty());
}

TEST_F(Blast, WithoutADetonatorDamageIsDirectWithADetonatorItGoesThroughItsDealer)
{
    fwtest::DamageRecorder& target = recorder("Target", {2, 0, 0});
    Entity& thrower = attacker();
    int dealt = 0;
    thrower.DealDamage.AddListener({this, [&](const DamageInfo&, IDamageable* const&) { ++dealt; }});
    Explosion& e = explosion({0, 0, 0});
    frames(1);
    e.Explode(nullptr);
    ASSERT_EQ(target.taken.size(), 1u);
    EXPECT_FALSE(target.taken[0].Source);
    EXPECT_EQ(dealt, 0);
    // The same explosion can go off again: the target takes a second hit, now with the thrower as
    // its source and counted by the thrower's listener.
    e.Explode(&thrower);
    ASSERT_EQ(target.taken.size(), 2u);
    EXPECT_EQ(target.taken[1].Source.get(), &thrower);
    EXPECT_EQ(dealt, 1);
}

TEST_F(Blast, AWallDoesNotShieldWhatIsWithinTheRadius)
{
    // Everything in reach is hurt by its distance alone; the wall between is
    // no cover, and only what lies beyond the radius escapes.
    wall("Wall", {2, 1, 0}, {0.3f, 3, 6}, "Metal");
    fwtest::Dummy behind = dummy({4, 0, 0}, "BehindTheWall");
    fwtest::Dummy beyond = dummy({11, 0, 0}, "BeyondTheRadius");
    // Raised to 1.1 m to be level with the torso, so that its distance is the plain 4 m along x.
    // The torso hit alone leaves 16 health, and the other hitboxes lower it further.
    Explosion& e = explosion({0, 1.1f, 0}, 10.0f);
    sync();
    e.Explode(nullptr);
    // Torso 4 m off: 100 x (1 - 16/100); head and leg a little more; hits add up.
    EXPECT_LT(behind.health(), 100.0f - 84.0f + 1e-3f);
    EXPECT_EQ(behind.torso->HitsTaken(), 1);
    EXPECT_FLOAT_EQ(beyond.health(), 100.0f);
    EXPECT_EQ(beyond.torso->HitsTaken(), 0);
}

TEST_F(Blast, ItPushesBodiesAndAnnouncesTheShake)
{
    std::vector<ShakeEventData> shakes;
    ShakeManager::ShakeEvent().AddListener({this, [&](const ShakeEventData& s) { shakes.push_back(s); }});
    DestructibleObject& box = crate("Box", {3, 0, 0});
    box.m_InitialHealth = 1000.0f;
    box.gameObject().getComponent<hf::Rigidbody>()->useGravity = false;
    Explosion& e = explosion({0, 0, 0});
    e.m_Scale = 2.0f;
    frames(1);
    e.ActivateDamage(nullptr);
    frames(1);
    EXPECT_GT(box.gameObject().getComponent<hf::Rigidbody>()->velocity().x, 0.5f);
    // Removed before the first ASSERT, which could leave the function early: the event belongs to
    // no instance and outlasts the test, while the listener writes to the local shakes. The owner
    // pointer identifies the listener, so the function given here is empty.
    ShakeManager::ShakeEvent().RemoveListener({this, [](const ShakeEventData&) {}});
    ASSERT_EQ(shakes.size(), 1u);
    EXPECT_EQ(shakes[0].Position, hf::Vec3{});
    EXPECT_FLOAT_EQ(shakes[0].Radius, 10.0f);
    EXPECT_FLOAT_EQ(shakes[0].Scale, 2.0f);
}

struct Burning : ::testing::Test, fwtest::WorldRig
{
    Fire* fire = nullptr;
    Entity* dealer = nullptr;
    fwtest::DamageRecorder* inFire = nullptr;

    Burning()
    {
        wall("Ground", {0, -0.05f, 0}, {20, 0.1f, 20}, "Wood");
        hf::GameObject& o = object("Fire");
        // At this height the trigger box spans y from 1 to 3 and misses the recorder at 0.5. Once
        // the fire drops to the ground at y = 0, the box spans -1 to 1 and covers it.
        o.transform().setPosition({0, 2, 0});
        o.addComponent<hf::BoxCollider>([](hf::BoxCollider& b) {
            b.size = {2, 2, 2};
            b.isTrigger = true;
        });
        fire = &o.addComponent<Fire>();
        dealer = &attacker();
        inFire = &recorder("InFire", {0.5f, 0.5f, 0});
        frames(2);
    }
};

TEST_F(Burning, AFireSettlesAndTicksAtFullStrengthThenWeakensAndGoesOut)
{
    fire->ActivateDamage(dealer);
    EXPECT_NEAR(fire->transform().position().y, 0.0f, 1e-3f) << "settled on the ground below";
    EXPECT_LT(hf::Quat::angle(fire->transform().rotation(), hf::Quat::identity()), 1.5f) << "about as it was";
    ASSERT_EQ(inFire->taken.size(), 0u) << "nothing stands in it until the trigger reports";
    frames(2);
    ASSERT_EQ(fire->AffectedCount(), 1);
    frames(298); // 5 s from lighting
    // A reference, so ticks that land during the later frames show up in it too.
    const auto& taken = inFire->taken;
    ASSERT_GE(taken.size(), 19u);
    // The last tick is left out because the fire may already be weakening at 5 s. At least 19
    // ticks in that time means about one every quarter second.
    for (size_t i = 0; i + 1 < taken.size(); ++i)
        EXPECT_FLOAT_EQ(taken[i].Delta, -10.0f) << i;
    EXPECT_EQ(taken[0].DamageType, DamageType::Fire);
    EXPECT_EQ(taken[0].Source.get(), dealer);
    const size_t full = taken.size();
    frames(70); // dying down for 1 s, then out
    EXPECT_FALSE(fire->IsBurning());
    ASSERT_GT(taken.size(), full + 2);
    // Deltas are negative, so the smaller one is the stronger hit: the earlier tick must hurt more
    // than the last.
    EXPECT_LT(taken[full + 1].Delta, taken.back().Delta) << "ticks weaken";
    EXPECT_LT(taken[full + 1].Delta, 0.0f);
    const size_t atOut = taken.size();
    frames(60);
    EXPECT_EQ(taken.size(), atOut);
}

TEST_F(Burning, TheFirstTickLandsAtOnceAndOnlyOnThoseInside)
{
    // Entered by hand, because the trigger reports only once frames run, while the first tick
    // falls inside ActivateDamage itself.
    fire->onTriggerEnter(*inFire->gameObject().getComponent<hf::Collider>());
    fire->ActivateDamage(dealer);
    ASSERT_EQ(inFire->taken.size(), 1u);
    // In and out between two ticks: untouched.
    fwtest::DamageRecorder& passer = recorder("Passer", {5, 0.5f, 5});
    auto& passing = *passer.gameObject().getComponent<hf::Collider>();
    fire->onTriggerEnter(passing);
    fire->onTriggerExit(passing);
    // A third of a second is longer than the gap between ticks, so a passer still listed as inside
    // would have been hit.
    frames(20);
    EXPECT_TRUE(passer.taken.empty());
}

TEST_F(Burning, AFireLitForNobodyHurtsNoOne)
{
    fire->ActivateDamage(nullptr);
    frames(60);
    EXPECT_TRUE(fire->IsBurning());
    // Shows that the target was inside, so its empty record is due to the missing dealer and not
    // to a miss.
    EXPECT_EQ(fire->AffectedCount(), 1);
    EXPECT_TRUE(inFire->taken.empty());
}

struct Grenade : Blast
{
    Explosive* grenade = nullptr;
    Explosion* blast = nullptr;
    Entity* thrower = nullptr;

    Grenade()
    {
        hf::GameObject& o = object("Grenade");
        o.addComponent<hf::SphereCollider>([](hf::SphereCollider& s) { s.radius = 0.05f; });
        grenade = &o.addComponent<Explosive>();
        hf::GameObject& child = object("GrenadeBlast", &o);
        // The blast waits as an inactive child. It has to leave its parent when it goes off, or it
        // would be removed together with the grenade.
        child.setActive(false);
        blast = &child.addComponent<Explosion>();
        thrower = &attacker();
    }
};

TEST_F(Grenade, TheFuseRunsFromTheLaunchAndTheBlastOutlivesTheGrenade)
{
    fwtest::DamageRecorder& target = recorder("Target", {1, 0, 0});
    hf::Ref<Explosive> held(grenade);
    grenade->Launch(thrower);
    grenade->Launch(nullptr); // ignored: already launched
    // The fuse must end between frame 85 (1.42 s) and frame 95 (1.58 s), counted from the first
    // launch.
    frames(85);
    EXPECT_FALSE(blast->HasExploded());
    frames(10); // 1.58 s
    EXPECT_TRUE(blast->HasExploded());
    EXPECT_FALSE(held) << "the grenade is removed";
    frames(1);
    ASSERT_EQ(target.taken.size(), 1u);
    // The ignored second launch passed null, so this also shows that it did not replace the
    // thrower.
    EXPECT_EQ(target.taken[0].Source.get(), thrower);
    EXPECT_TRUE(blast->gameObject().activeInHierarchy());
}

TEST_F(Grenade, AnImpactGrenadeWaitsForAHitAndASecondBounceDoesNotBlowItTwice)
{
    grenade->m_DetonateOnImpact = true;
    grenade->onCollisionEnter({}); // before the launch: nothing
    grenade->Launch(thrower);
    // Two seconds outlast the timed fuse of the test above, so launching alone does not set off an
    // impact grenade.
    frames(120);
    EXPECT_FALSE(blast->HasExploded());
    int blasts = 0;
    // HasExploded cannot tell one blast from two, so detonations are counted through the event.
    grenade->m_OnExplosiveDetonate.push_back([&] { ++blasts; });
    grenade->onCollisionEnter({});
    frames(10);
    grenade->onCollisionEnter({});
    // Long enough for a second detonation to show up in the count if the later bounce had started
    // one.
    frames(100);
    EXPECT_EQ(blasts, 1);
    EXPECT_TRUE(blast->HasExploded());
}

} // namespace

/*
 * Checks what happens when damage reaches hitboxes, breakable props, loot containers, explosive
 * barrels and leaking barrels. The tests place objects through the rig, mostly run a frame, then
 * hand a shot to the receiver itself or to the shooter's dealer, so no ray or aim is involved.
 * Health, breakage and spawned loot change inside that call and are read at once, while movement
 * and the removal of a broken object take further frames. Settings such as initial health and
 * resistance are made before the first frame.
 */
#include "framework/world/LootContainer.h"
#include "framework/world/WaterBarrel.h"

#include "../items/ItemTestDatabase.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "WorldRig.h"

#include <gtest/gtest.h>

using namespace Travane;

namespace
{

struct Receivers : ::testing::Test, fwtest::WorldRig
{};

// The dummies all stand at the origin, which does not matter because the shot names its hitbox.
// From 100 health, a hit of 20 costs 40 on the head (x2), 20 on the torso (x1) and 10 on the leg
// (x0.5). A hit of 80 on the head would cost 160, and health stops at 0.
TEST_F(Receivers, AHitThroughTheDamagePathDealsTheHitboxMultiplier)
{
    Entity& shooter = attacker();
    frames(1);
    struct Case
    {
        const char* part;
        float delta;
        float health;
    };
    const Case cases[] = {
        {"Head", -20.0f, 60.0f}, {"Torso", -20.0f, 80.0f}, {"Leg", -20.0f, 90.0f}, {"Head", -80.0f, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.part);
        // The delta is part of the name because two cases hit the head: DummyHead-20 and
        // DummyHead-80 stay distinct.
        fwtest::Dummy d = dummy({0, 0, 0}, std::string("Dummy") + c.part + std::to_string(int(c.delta)));
        Hitbox* part = std::string(c.part) == "Head" ? d.head : std::string(c.part) == "Torso" ? d.torso : d.limb;
        // The hitscan way: the hit object alone, the target left for the dealer to find.
        EXPECT_TRUE(shooter.DealDamage.Try(fwtest::shot(c.delta, *part, &shooter), nullptr));
        EXPECT_FLOAT_EQ(d.health(), c.health);
        EXPECT_EQ(part->HitsTaken(), 1);
    }
}

TEST_F(Receivers, TheKillingBlowAndHitsOnTheDeadPushTheBodyPart)
{
    fwtest::Dummy d = dummy({0, 0, 0});
    d.torso->Rigidbody()->isKinematic = false; // a ragdoll part
    d.torso->Rigidbody()->setIsKinematic(false);
    // With gravity off, the velocities compared below come from the hits and not from falling.
    d.torso->Rigidbody()->setUseGravity(false);
    frames(1);
    std::vector<float> heard;
    d.torso->m_OnDamageEventSimple.push_back([&](float delta) { heard.push_back(delta); });

    // No frame runs between the three hits. The first leaves 70 health and no speed, the second
    // takes health to 0 and pushes, and the third adds speed to a body that is already dead.
    d.torso->TakeDamage(fwtest::shot(-30.0f, *d.torso, nullptr));
    EXPECT_FLOAT_EQ(d.health(), 70.0f);
    EXPECT_LT(d.torso->Rigidbody()->velocity().length(), 1e-4f) << "alive: no push";

    d.torso->TakeDamage(fwtest::shot(-70.0f, *d.torso, nullptr));
    EXPECT_FLOAT_EQ(d.health(), 0.0f);
    const float afterKill = d.torso->Rigidbody()->velocity().z;
    EXPECT_GT(afterKill, 0.5f) << "pushed along the hit direction";

    d.torso->TakeDamage(fwtest::shot(-30.0f, *d.torso, nullptr));
    EXPECT_FLOAT_EQ(d.health(), 0.0f) << "the dead take no damage";
    EXPECT_GT(d.torso->Rigidbody()->velocity().z, afterKill) << "but are still pushed";
    // Listeners hear the hit on the dead too, though it no longer changes health. The torso
    // multiplier is 1, so these figures are the same before and after multiplying.
    EXPECT_EQ(heard, (std::vector<float>{-30.0f, -70.0f, -30.0f}));
}

TEST_F(Receivers, ADisabledHitboxIgnoresHitsAndOneWithoutEntityOnlyTellsItsListeners)
{
    fwtest::Dummy d = dummy({0, 0, 0});
    d.head->setEnabled(false);
    d.head->TakeDamage(fwtest::shot(-50.0f, *d.head, nullptr));
    EXPECT_FLOAT_EQ(d.health(), 100.0f);
    // A dummy has a head, a torso and a limb hitbox, so two remain once the head is off. The list
    // shrinks at once, without a frame in between.
    EXPECT_EQ(d.entity->Hitboxes().size(), 2u) << "a disabled hitbox leaves its entity's list";

    hf::GameObject& loose = object("Loose");
    loose.addComponent<hf::SphereCollider>();
    auto& hitbox = loose.addComponent<Hitbox>();
    int told = 0;
    hitbox.m_OnDamageEvent.push_back([&](const DamageInfo&) { ++told; });
    // With no entity there is no health to lower, yet the listener still runs.
    hitbox.TakeDamage(fwtest::shot(-50.0f, hitbox, nullptr));
    EXPECT_EQ(told, 1);
}

// The loss is the size of the delta x (1 - resistance). With bullets at 0.5, a hit of 50 costs 25
// and leaves 75, then 150 costs exactly 75 and breaks the crate; 199.9 costs 99.95 and leaves
// 0.05. The generic +40 ends at 64, so its sign was ignored and 36 of it got through.
TEST_F(Receivers, ADestructibleBreaksExactlyWhenItsResistedHealthRunsOut)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<float, DamageType>> hits;
        bool destroyed;
        float health;
    };
    const Case cases[] = {
        // Bullets resisted by half: 200 in all, the last hit exactly what remained.
        {"bullets totalling 100 / 0.5", {{-50.0f, DamageType::Bullet}, {-150.0f, DamageType::Bullet}}, true, 0.0f},
        {"a hair short", {{-199.9f, DamageType::Bullet}}, false, 0.05f},
        {"explosions are not resisted", {{-100.0f, DamageType::Explosion}}, true, 0.0f},
        {"a healing delta damages too", {{40.0f, DamageType::Generic}}, false, 64.0f},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DestructibleObject& prop = crate("Crate" + std::to_string(n++), {0, 0.5f, 0});
        prop.m_DamageResistance.m_BulletResistance = 0.5f;
        frames(1);
        for (const auto& [delta, type] : c.hits)
            prop.TakeDamage(fwtest::shot(delta, prop, nullptr, type));
        // Both values are read before another frame runs, because a destroyed prop is removed in
        // the frame after the hit.
        EXPECT_EQ(prop.Destroyed(), c.destroyed);
        EXPECT_NEAR(prop.CurrentHealth(), c.health, 1e-3f);
    }
}

TEST_F(Receivers, ABrokenPropIsSwappedForItsPiecesThrownWithTheHit)
{
    DestructibleObject& prop = crate("Crate", {0, 0.5f, 0});
    hf::GameObject& broken = object("CrateBroken");
    broken.transform().setPosition({0, 0.5f, 0});
    // The broken version waits inactive at the prop's own position; breaking the prop is what
    // turns it on.
    broken.setActive(false);
    std::vector<hf::Rigidbody*> pieces;
    for (float x : {-0.3f, 0.3f})
    {
        hf::GameObject& piece = object("Piece", &broken);
        piece.transform().setLocalPosition({x, 0, 0});
        piece.addComponent<hf::BoxCollider>([](hf::BoxCollider& b) { b.size = {0.3f, 0.3f, 0.3f}; });
        pieces.push_back(&piece.addComponent<hf::Rigidbody>([](hf::Rigidbody& r) { r.useGravity = false; }));
    }
    // Both vectors given with each piece are zero, so the outward x speeds checked below must come
    // from where the piece sits, at -0.3 or 0.3.
    prop.m_DestroyedVersion = hf::Ref<hf::GameObject>(&broken);
    for (hf::Rigidbody* p : pieces)
        prop.m_DebrisFragments.emplace_back(hf::Ref<hf::Rigidbody>(p), hf::Vec3{}, hf::Vec3{});
    frames(1);
    prop.TakeDamage(fwtest::shot(-200.0f, prop, nullptr));
    EXPECT_TRUE(broken.activeInHierarchy());
    // (hit direction + down + offset) x impulse / 2: both along +z, each outwards in x.
    EXPECT_GT(pieces[0]->velocity().z, 0.1f);
    EXPECT_LT(pieces[0]->velocity().x, -0.01f);
    EXPECT_GT(pieces[1]->velocity().x, 0.01f);
    // Taken while the prop still exists: the reference turns false once the object is removed,
    // whereas using prop itself after that frame would be invalid.
    hf::Ref<DestructibleObject> gone(&prop);
    frames(1);
    EXPECT_FALSE(gone) << "the intact prop is removed";
}

// Joins the item database with the rig, so that generators can look items up by name while crates
// break in a scene. The log capture is a member and is therefore in place before a test body
// starts.
struct Loot : fwtest::ItemDatabaseFixture, fwtest::WorldRig
{
    hf::LogCapture log;
    std::vector<std::string> made;

    LootContainer& container(std::vector<ItemGenerator> loot, int amount)
    {
        hf::GameObject& o = object("LootCrate");
        // Turned 90 degrees about y, the crate's forward (+z) points along world +x. The local
        // offset (0, 0, 1) from x = 2 thus lands at x = 3; applied in world axes it would leave x
        // at 2.
        o.transform().setPositionAndRotation({2, 0.5f, 0}, hf::Quat::euler(0, 90, 0));
        o.addComponent<hf::BoxCollider>();
        return o.addComponent<LootContainer>([&](LootContainer& c) {
            c.m_PossibleLoot = std::move(loot);
            c.m_LootSpawnAmount = amount;
            c.m_LootSpawnOffset = {0, 0, 1};
            // Answers pickup lookups by name: null for the rifle, so that the path without a
            // template can be tested, and for other names a template that notes its name in made.
            c.m_PickupTemplates = [this](const std::string& name) -> hf::TemplateRef {
                if (name == "Pickup_Rifle")
                    return nullptr;
                return hf::makeTemplate(name, [this, name](hf::GameObject&) { made.push_back(name); });
            };
        });
    }
};

TEST_F(Loot, ABrokenContainerDropsItsLootWithoutRepeatingAGenerator)
{
    using M = ItemGenerator::Method;
    // Four draws from two generators without an immediate repeat must alternate, so each item
    // drops twice whichever is drawn first. The search for the medkit below therefore does not
    // depend on chance.
    LootContainer& c = container({{M::Specific, "", "Pistol"}, {M::Specific, "", "Medkit"}}, 4);
    frames(1);
    c.TakeDamage(fwtest::shot(-500.0f, c, nullptr));
    ASSERT_EQ(c.SpawnedLoot().size(), 4u);
    for (size_t i = 1; i < 4; ++i)
        EXPECT_NE(c.SpawnedLoot()[i], c.SpawnedLoot()[i - 1]);
    const hf::GameObject* pickup = scene().find("Pickup_Medkit");
    ASSERT_NE(pickup, nullptr);
    // One metre along the container's own forward (turned to +x).
    EXPECT_NEAR(pickup->transform().position().x, 3.0f, 1e-4f);
}

TEST_F(Loot, LootWithoutAnItemOrATemplateSpawnsNothing)
{
    using M = ItemGenerator::Method;
    // Two ways to get nothing: the first name matches no item, the second finds an item but no
    // template. Two draws without a repeat reach both, so the warning is expected in either order.
    // Failed drops do not keep the container from breaking.
    LootContainer& c = container({{M::Specific, "", "No Such Item"}, {M::Specific, "", "Rifle"}}, 2);
    frames(1);
    c.TakeDamage(fwtest::shot(-500.0f, c, nullptr));
    EXPECT_TRUE(c.SpawnedLoot().empty());
    EXPECT_TRUE(log.contains("No object template named 'Pickup_Rifle'"));
    EXPECT_TRUE(c.Destroyed());
}

TEST_F(Receivers, ABarrelExplodesOnceWhenItsHealthIsSpent)
{
    ExplosiveBarrel& b = barrel("Barrel", {0, 0.5f, 0});
    // Fetched before the blast, since the explosion is then detached from the barrel and checked
    // on its own.
    auto* explosion = b.m_Explosion.as<Explosion>().get();
    frames(1);
    // Health runs from 100 through 50, 70 and 1 to 0. A positive delta heals a barrel, unlike a
    // destructible crate, which loses health to either sign.
    b.TakeDamage(fwtest::shot(-50.0f, b, nullptr));
    b.TakeDamage(fwtest::shot(20.0f, b, nullptr)); // deltas add, whatever their sign
    b.TakeDamage(fwtest::shot(-69.0f, b, nullptr));
    EXPECT_FALSE(b.Exploded()) << "1 left";
    b.TakeDamage(fwtest::shot(-1.0f, b, nullptr));
    EXPECT_TRUE(b.Exploded()) << "at 0";
    EXPECT_TRUE(explosion->HasExploded());
    EXPECT_EQ(explosion->transform().parent(), nullptr) << "the blast stays when the barrel goes";
}

TEST_F(Receivers, ABarrelChainKillsTheDummyInReachAndPushesCrates)
{
    // Barrels 2 m apart with a 4 m reach: each blast deals the next 150.
    wall("Floor", {0, -0.05f, 0}, {60, 0.1f, 60}, "Wood");
    std::vector<ExplosiveBarrel*> row;
    for (int i = 0; i < 5; ++i)
        row.push_back(&barrel("Barrel" + std::to_string(i), {float(i) * 2.0f, 0.5f, 0}, 4.0f, 200.0f));
    fwtest::Dummy nearLast = dummy({8, 0, 1.5f}, "NearDummy");
    fwtest::Dummy farAway = dummy({8, 0, 8}, "FarDummy");
    DestructibleObject& pushed = crate("PushedCrate", {9.5f, 0.5f, -1.5f});
    // Set before the first frame, so that the crate, about 2.1 m from the last barrel, survives
    // the blast and its shift can be measured.
    pushed.m_InitialHealth = 1000.0f;
    DestructibleObject& beyond = crate("FarCrate", {20, 0.5f, 0});
    // Half a second lets the crates come to rest on the floor, so that the shift measured later is
    // due to the blast.
    frames(30);
    const hf::Vec3 crateAt = pushed.transform().position();

    // This one call sets off the whole row before any frame runs. At 2 m of a 4 m reach the loss
    // is 200 x (1 - 4/16) = 150, more than a barrel's 100. A barrel 4 m away gets 0 from the same
    // blast, so the row goes link by link.
    row[0]->TakeDamage(fwtest::shot(-100.0f, *row[0], nullptr));
    for (ExplosiveBarrel* b : row)
        EXPECT_TRUE(b->Exploded()) << b->gameObject().name();
    EXPECT_FLOAT_EQ(nearLast.health(), 0.0f);
    EXPECT_FLOAT_EQ(farAway.health(), 100.0f);
    frames(5);
    const hf::Vec3 moved = pushed.transform().position() - crateAt;
    EXPECT_GT(moved.x, 0.05f) << "away from the last barrel";
    EXPECT_LT(moved.z, -0.05f);
    EXPECT_NEAR(beyond.transform().position().x, 20.0f, 1e-3f);
    EXPECT_FALSE(pushed.Destroyed());
}

struct Water : Receivers
{
    // Hides the rig's barrel() inside these tests.
    WaterBarrel* barrel = nullptr;
    hf::Rigidbody* body = nullptr;

    Water()
    {
        hf::GameObject& o = object("WaterBarrel");
        o.transform().setPosition({0, 0.5f, 0});
        o.addComponent<hf::BoxCollider>();
        // Kinematic, so gravity and hits leave the barrel in place while its mass can still be
        // written as it drains. The 45 is the full barrel: 15 empty plus 30 of water.
        body = &o.addComponent<hf::Rigidbody>([](hf::Rigidbody& r) {
            r.mass = 45.0f;
            r.isKinematic = true;
        });
        barrel = &o.addComponent<WaterBarrel>([&](WaterBarrel& w) {
            w.m_Rigidbody = hf::Ref<hf::Rigidbody>(body);
            w.m_WaterFX = hf::makeTemplate("Leak", [](hf::GameObject& g) { g.addComponent<hf::ParticleSystem>(); });
        });
        frames(1);
    }
    // Varies the point and the direction alone, the two values that the tests below use to decide
    // whether a leak opens.
    DamageInfo hitAt(hf::Vec3 point, hf::Vec3 direction)
    {
        return DamageInfo(-10.0f, DamageType::Bullet, point, direction, 1.0f, {0, 0, -1}, nullptr, nullptr);
    }
};

// One leak would drain the 10 units in 10 s; three take 3.33 s, or 200 frames at 60 a second.
// After 100 frames half is left and the mass is 15 + 15 = 30. The next 110 frames run past the
// end, where quantity and mass must stop at exactly 0 and 15.
TEST_F(Water, ThreeLeaksEmptyTenUnitsInAThirdOfTenSecondsAsTheMassFalls)
{
    for (float y : {0.2f, 0.5f, 0.8f})
        barrel->TakeDamage(hitAt({0, y, -0.5f}, {0, 0, 1}));
    ASSERT_EQ(barrel->LeakCount(), 3);
    frames(100); // 1.67 s: half the water
    EXPECT_NEAR(barrel->CurrentWaterQuantity(), 5.0f, 0.1f);
    EXPECT_NEAR(body->mass, 15.0f + 0.5f * 30.0f, 0.5f);
    frames(110);
    EXPECT_FLOAT_EQ(barrel->CurrentWaterQuantity(), 0.0f);
    EXPECT_FLOAT_EQ(body->mass, 15.0f);
    barrel->TakeDamage(hitAt({0, 0.5f, -0.5f}, {0, 0, 1}));
    EXPECT_EQ(barrel->LeakCount(), 3) << "an empty barrel springs no leak";
}

// A zero vector counts as no point or no direction, so even a real hit at exactly the world origin
// would open no leak. A direction of length 1e-6 is treated as zero too.
TEST_F(Water, HitsWithoutAPointOrADirectionSpringNoLeak)
{
    barrel->TakeDamage(hitAt({}, {0, 0, 1}));
    barrel->TakeDamage(hitAt({0, 0.5f, -0.5f}, {}));
    barrel->TakeDamage(hitAt({0, 0.5f, -0.5f}, {0, 0, 1e-6f}));
    EXPECT_EQ(barrel->LeakCount(), 0);
}

} // namespace

/*
 * Fires a shafted projectile through a small physics scene and checks its arrival: sticking in
 * wood, glancing off metal, hurting a hitbox, pushing a body, and being picked up afterwards. A
 * test places its targets, makes an arrow whose velocity is already set, calls Launch with the
 * archer, and steps frames until the projectile reports that it is done. Impacts are gathered
 * through the projectile's event, so a test can look at them after the flight.
 */
#include "framework/world/ShaftedProjectile.h"
#include "framework/world/ProjectileRetrieval.h"

#include "../items/ItemTestDatabase.h"
#include "framework/core/Humanoid.h"
#include "framework/items/Inventory.h"
#include "platform/core/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "WorldRig.h"

#include <gtest/gtest.h>

using namespace Travane;

namespace
{

// Does not derive from ::testing::Test, so it can be joined to a fixture that already does; a
// second copy of that base would make its members ambiguous.
struct ArrowRig : fwtest::WorldRig
{
    Entity* archer = nullptr;
    std::vector<ImpactInfo> impacts;

    ArrowRig()
    {
        // Stands at z = -10, behind the arrows, which start at z = 0 and fly towards +z, and so
        // stays out of their path.
        archer = &attacker({0, 1, -10});
        frames(1);
    }

    // An arrow at `at` flying along +z at `speed`, that glances off metal.
    ShaftedProjectile& arrow(hf::Vec3 at, float speed = 40.0f, bool stick = true)
    {
        hf::GameObject& o = object("Arrow");
        o.transform().setPosition(at);
        o.addComponent<hf::CapsuleCollider>([](hf::CapsuleCollider& c) {
            c.radius = 0.02f;
            c.height = 0.7f;
            c.direction = 2;
        });
        auto* body = &o.addComponent<hf::Rigidbody>([](hf::Rigidbody& r) { r.mass = 0.1f; });
        auto& p = o.addComponent<ShaftedProjectile>([&](ShaftedProjectile& s) {
            s.m_AllowSticking = stick;
            s.m_GlanceSurfaces = {"Metal"};
            s.m_PenetrationEffect = SurfaceEffects::Stab;
        });
        // The speed is set before Launch, so a test that wants another speed passes it here.
        body->setVelocity({0, 0, speed});
        p.Impact.AddListener({this, [this](const ImpactInfo& i) { impacts.push_back(i); }});
        return p;
    }
    // Stops in the frame in which the projectile is done, so the checks see the state right after
    // the impact. An arrow that meets nothing ends the loop after `steps` frames, which is why
    // callers assert IsDone first.
    void fly(ShaftedProjectile& p, int steps = 60)
    {
        for (int i = 0; i < steps && !p.IsDone(); ++i)
            frames(1);
    }
};

struct Arrows : ::testing::Test, ArrowRig
{};

TEST_F(Arrows, DamageFollowsTheSpeedCurve)
{
    ShaftedProjectile& p = arrow({0, 1, 0});
    struct Case
    {
        float speed;
        float delta;
    };
    // Damage is a negative health change. It reaches its full 100 by 50 m/s and stays there at 80,
    // is half of that at 10, and nothing at rest.
    const Case cases[] = {{50.0f, -100.0f}, {80.0f, -100.0f}, {10.0f, -50.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(p.DamageAtSpeed(c.speed), c.delta, 1e-3f) << c.speed;
}

TEST_F(Arrows, AnArrowSticksInWoodPastTheHitPointAndNoLongerCollidesWithIt)
{
    hf::GameObject& target = wall("WoodTarget", {0, 1, 6}, {3, 3, 0.4f}, "Wood");
    ShaftedProjectile& p = arrow({0, 1, 0});
    p.Launch(archer);
    EXPECT_FALSE(p.gameObject().getComponent<hf::Collider>()->enabled()) << "no collider in flight";
    fly(p);
    ASSERT_TRUE(p.IsDone());
    EXPECT_TRUE(p.IsStuck());
    EXPECT_EQ(p.transform().parent(), &target.transform());
    // The wall is centred at z = 6 and 0.4 m deep, so its front face is at 5.8; the arrow's origin
    // ends 0.2 m further in, at 6.0.
    EXPECT_NEAR(p.transform().position().z, 5.8f + 0.2f, 1e-3f);
    auto* own = p.gameObject().getComponent<hf::Collider>();
    EXPECT_TRUE(own->enabled());
    EXPECT_TRUE(p.gameObject().getComponent<hf::Rigidbody>()->isKinematic);
    // The collider is switched back on while the shaft lies inside the wall, so this pair has to
    // be ignored or the two would be in constant contact.
    EXPECT_TRUE(own->world()->isIgnoringCollision(*own, *target.getComponent<hf::Collider>()));
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_FALSE(impacts[0].Hitbox);
    const hf::Vec3 stuckAt = p.transform().position();
    // Half a second or so at rest, to show that neither gravity nor the overlap moves a stuck
    // arrow.
    frames(30);
    EXPECT_NEAR((p.transform().position() - stuckAt).length(), 0.0f, 1e-4f);
}

TEST_F(Arrows, AnArrowGlancesOffMetalAndFalls)
{
    // The top of the floor is at y = -0.05 + 0.05 = 0, so an arrow lying on it has its origin just
    // above 0.
    wall("Floor", {0, -0.05f, 0}, {20, 0.1f, 30}, "Wood");
    wall("MetalPlate", {0, 1, 6}, {3, 3, 0.4f}, "Metal");
    ShaftedProjectile& p = arrow({0, 1, 0});
    p.Launch(archer);
    fly(p);
    ASSERT_TRUE(p.IsDone());
    EXPECT_FALSE(p.IsStuck());
    EXPECT_EQ(p.transform().parent(), nullptr);
    EXPECT_LT(p.transform().position().z, 5.8f + 1e-3f) << "it did not sink in";
    EXPECT_LT(p.gameObject().getComponent<hf::Rigidbody>()->velocity().z, 0.0f) << "bounced back";
    frames(120);
    EXPECT_NEAR(p.transform().position().y, 0.05f, 0.05f) << "lying on the floor";
}

TEST_F(Arrows, AHitOnAHitboxHurtsItsEntityByTheLauncherAndNamesTheHitbox)
{
    fwtest::Dummy d = dummy({0, 0, 6});
    // Aimed at 1.7 m, the height of the dummy's head sphere, at the speed where the curve gives
    // full damage.
    ShaftedProjectile& p = arrow({0, 1.7f, 0}, 50.0f);
    p.Launch(archer);
    fly(p);
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_EQ(impacts[0].Hitbox.get(), d.head);
    EXPECT_FLOAT_EQ(d.health(), 0.0f) << "100 at full speed, doubled on the head";
}

TEST_F(Arrows, NothingAheadMeansNoHitAndTriggersInTheMaskCount)
{
    ShaftedProjectile& p = arrow({0, 1, 0});
    p.Launch(archer);
    // Queries the path directly, without flying, so the later positive result can only come from
    // the zone.
    EXPECT_FALSE(p.CheckForSurfaces({0, 1, 0}, {0, 0, 1}));
    hf::GameObject& zone = wall("Zone", {0, 1, 1.5f}, {2, 2, 0.2f}, "Wood");
    zone.getComponent<hf::BoxCollider>()->setIsTrigger(true);
    // No frame runs between placing the zone and the query, so physics has to be told about it by
    // hand.
    sync();
    EXPECT_TRUE(p.CheckForSurfaces({0, 1, 0}, {0, 0, 1}));
    EXPECT_EQ(p.HitObjectName(), "Zone");
}

TEST_F(Arrows, ABodyHitIsPushedAlongTheArrow)
{
    DestructibleObject& box = crate("Box", {0, 1, 1.5f});
    // Far more than the 100 an arrow can take off, so the box outlasts the hit and its body can
    // still be read.
    box.m_InitialHealth = 1000.0f;
    // Without gravity the hit alone sets the box moving.
    box.gameObject().getComponent<hf::Rigidbody>()->useGravity = false;
    ShaftedProjectile& p = arrow({0, 1, 0}, 40.0f, false);
    p.Launch(archer);
    frames(1);
    ASSERT_TRUE(p.IsDone());
    EXPECT_GT(box.gameObject().getComponent<hf::Rigidbody>()->velocity().z, 0.5f);
    EXPECT_LT(box.CurrentHealth(), 1000.0f);
}

TEST_F(Arrows, ASecondLaunchIsIgnoredWithAWarning)
{
    hf::LogCapture log;
    ShaftedProjectile& p = arrow({0, 1, 0});
    p.Launch(archer);
    // The null launcher would show if the second call overwrote the first.
    p.Launch(nullptr);
    EXPECT_TRUE(log.contains("Already launched this projectile!"));
    EXPECT_EQ(p.Launcher(), archer);
}

struct Retrieval : fwtest::ItemDatabaseFixture, ArrowRig
{};

TEST_F(Retrieval, ASpentArrowCanBePickedBackIntoTheInventory)
{
    wall("WoodTarget", {0, 1, 3}, {3, 3, 0.4f}, "Wood");
    ShaftedProjectile& p = arrow({0, 1, 0});
    auto& pickBack =
        p.gameObject().addComponent<ProjectileRetrieval>([](ProjectileRetrieval& r) { r.m_ItemName = "9mm"; });
    hf::GameObject& who = object("Picker");
    auto& humanoid = who.addComponent<Humanoid>();
    auto& inventory = who.addComponent<Inventory>([](Inventory& i) {
        i.m_InitialContainers = {{"Backpack", ItemContainerFlags::Storage, 4, false, {}, {}}};
    });
    // The humanoid is what the interaction receives, so this reference is the only way from it to
    // the inventory.
    humanoid.m_Inventory = hf::Ref<Inventory>(&inventory);
    frames(1);
    EXPECT_FALSE(pickBack.InteractionEnabled()) << "not while it is unlaunched or flying";
    p.Launch(archer);
    fly(p);
    // The flight stops at the impact; one more frame lets the retrieval component notice that the
    // arrow is spent.
    frames(1);
    ASSERT_TRUE(pickBack.InteractionEnabled());
    // Reads as empty once the arrow is destroyed, where a plain reference would dangle. pickBack
    // sits on the same object, so it is last used before the next frame.
    hf::Ref<ShaftedProjectile> arrowRef(&p);
    pickBack.OnInteractionStart(&humanoid);
    EXPECT_EQ(pickBack.TimesRetrieved(), 1);
    frames(1);
    EXPECT_FALSE(arrowRef);
    EXPECT_EQ(inventory.GetContainerWithName("Backpack")->GetItemCount("9mm"), 1);
}

} // namespace

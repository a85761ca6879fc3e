/*
 * Sets bodies up in a fresh fixture, pushes, moves or filters them, usually runs some steps, and
 * then reads their transforms and velocities back. Expected values follow from the 0.02 s step, so
 * 25 steps are half a second of motion. The tests cover resting and sleeping, the force modes,
 * explosions, kinematic pushing, collision filters and child colliders. Tables of cases build a
 * new fixture for each row, so no motion carries over.
 */
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace hf;
using namespace hf::test;

TEST(Rigidbody, FallsAndComesToRestOnTheFloorMovingItsTransform)
{
    PhysicsFixture s;
    s.floor();
    Rigidbody& rb = s.dynamicBox("crate", {0, 3, 0});
    // Three seconds: the fall of 2.5 takes about 0.7 s, and the rest is time to settle and fall
    // asleep.
    s.steps(150);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(rb.velocity().length(), 0.0f, 0.05f);
    EXPECT_TRUE(rb.isSleeping());
}

TEST(Rigidbody, GravityDragAndKinematicChooseHowItMoves)
{
    PhysicsFixture s;
    // The four bodies stand 5 apart, so none touches another.
    Rigidbody& floating = s.dynamicBox("floating", {0, 10, 0});
    floating.setUseGravity(false);
    Rigidbody& dragged = s.dynamicBox("dragged", {5, 10, 0});
    dragged.setDrag(5.0f);
    Rigidbody& free = s.dynamicBox("free", {10, 10, 0});
    Rigidbody& kinematic = s.dynamicBox("kinematic", {15, 10, 0});
    kinematic.setIsKinematic(true);
    s.steps(25);
    EXPECT_NEAR(floating.transform().position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(kinematic.transform().position().y, 10.0f, 1e-4f);
    // Half a second of free fall gives about -4.9.
    EXPECT_NEAR(free.velocity().y, -9.81f * 0.5f, 0.1f);
    // Both velocities are negative, so greater means slower: drag must keep the body above roughly
    // -2.45, yet still falling.
    EXPECT_GT(dragged.velocity().y, free.velocity().y * 0.5f);
    EXPECT_LT(dragged.velocity().y, 0.0f);
}

TEST(Rigidbody, ForceModesChangeVelocityAsDocumented)
{
    struct Case
    {
        ForceMode mode;
        float expected; // velocity change along x after one 0.02 s step, mass 2, push 10
    };
    // Mass divides Force and Impulse, and the step time scales Force and Acceleration. The results
    // are 0.1, 0.2, 5 and 10.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.mode));
        PhysicsFixture s;
        Rigidbody& rb = s.dynamicBox("b", {0, 10, 0}, 2.0f);
        rb.setUseGravity(false);
        rb.addForce({10, 0, 0}, c.mode);
        s.steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-3f);
        // Forces last one step only.
        s.steps(1);
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-3f);
    }
}

TEST(Rigidbody, ForceOffCentreAndTorqueSpinIt)
{
    PhysicsFixture s;
    Rigidbody& rb = s.dynamicBox("b", {0, 10, 0});
    rb.setUseGravity(false);
    // Without angular drag, the spin set below survives the step undiminished.
    rb.setAngularDrag(0.0f);
    rb.addForceAtPosition({0, 0, 1}, {1, 10, 0}, ForceMode::Impulse);
    s.steps(1);
    // Pushing off centre adds spin but takes nothing from the linear change: impulse 1 on mass 1
    // still gives speed 1.
    EXPECT_NEAR(rb.velocity().z, 1.0f, 1e-3f);
    EXPECT_LT(rb.angularVelocity().y, -0.1f); // pushing +z at +x turns it about -y
    // Clears the spin left by the push, so the next check sees the torque alone.
    rb.setAngularVelocity({});
    rb.addTorque({0, 3, 0}, ForceMode::VelocityChange);
    s.steps(1);
    EXPECT_NEAR(rb.angularVelocity().y, 3.0f, 1e-3f);
}

TEST(Rigidbody, ExplosionPushesAwayWithLinearFalloff)
{
    struct Case
    {
        Vec3 position;
        float upwards;
        float expectedSpeed;
        Vec3 direction; // expected normalised direction; zero when no push
    };
    const float force = 10.0f, radius = 8.0f;
    // Speed falls linearly with distance: 10 * (1 - 2/8) = 7.5 at distance 2, 2.5 at 6, and
    // nothing at 9, beyond the radius. In the last row the upwards value lowers the source to y =
    // 8, which tilts the direction to (1, 1, 0), but the falloff still uses the distance of 2 from
    // the real centre.
    const Case cases[] = {
        {{2, 10, 0}, 0.0f, force * (1 - 2.0f / radius), {1, 0, 0}},
        {{-6, 10, 0}, 0.0f, force * (1 - 6.0f / radius), {-1, 0, 0}},
        {{0, 10, 9}, 0.0f, 0.0f, {}},
        {{2, 10, 0}, 2.0f, force * (1 - 2.0f / radius), Vec3{1, 1, 0}.normalized()},
    };
    for (const Case& c : cases)
    {
        PhysicsFixture s;
        Rigidbody& rb = s.dynamicBox("b", c.position);
        rb.setUseGravity(false);
        rb.addExplosionForce(force, {0, 10, 0}, radius, c.upwards, ForceMode::VelocityChange);
        // Read without a step, so the velocity change must show at once.
        Vec3 v = rb.velocity();
        EXPECT_NEAR(v.length(), c.expectedSpeed, 1e-3f);
        // A body that was not pushed has no direction to compare.
        if (c.expectedSpeed > 0)
        {
            EXPECT_NEAR(Vec3::dot(v.normalized(), c.direction), 1.0f, 1e-3f);
        }
    }
}

TEST(Rigidbody, KinematicBodyFollowsItsTransformAndPushesDynamicOnes)
{
    PhysicsFixture s;
    s.floor();
    Rigidbody& pusher = s.dynamicBox("pusher", {-2, 0.5f, 0});
    pusher.setIsKinematic(true);
    Rigidbody& crate = s.dynamicBox("crate", {0, 0.5f, 0});
    s.steps(5);
    // 50 moves of 0.04 bring the pusher from x = -2 to 0, at a speed of 2.
    for (int i = 0; i < 50; ++i)
    {
        pusher.transform().setPosition(pusher.transform().position() + Vec3{0.04f, 0, 0});
        s.steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 0.0f, 1e-3f);
    // The pusher's face ends at x = 0.5 and the crate is half a unit deep on that side, so its
    // centre should be near 1 or beyond.
    EXPECT_GT(crate.transform().position().x, 0.9f);
}

TEST(Rigidbody, HandMovedDynamicBodyTeleportsAndSleepWakes)
{
    PhysicsFixture s;
    Rigidbody& rb = s.dynamicBox("b", {0, 10, 0});
    rb.setUseGravity(false);
    rb.transform().setPosition({3, 4, 5});
    // The step must take over the position set by hand, not write the body's old one back to the
    // transform.
    s.steps(1);
    EXPECT_NEAR(Vec3::distance(rb.transform().position(), {3, 4, 5}), 0.0f, 1e-4f);
    rb.sleep();
    EXPECT_TRUE(rb.isSleeping());
    rb.addForce({0, 0, 1}, ForceMode::VelocityChange);
    // The push wakes the body at once, before any step.
    EXPECT_FALSE(rb.isSleeping());
}

TEST(Rigidbody, LayerMatrixAndIgnoredPairsLetBodiesPass)
{
    struct Case
    {
        const char* name;
        bool splitLayers;
        bool ignorePair;
        bool fallsThrough;
    };
    const Case cases[] = {
        {"colliding", false, false, false},
        {"layers that do not collide", true, false, true},
        {"ignored pair", false, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PhysicsFixture s;
        BoxCollider& floor = s.floor();
        Rigidbody& rb = s.dynamicBox("b", {0, 2, 0});
        if (c.splitLayers)
        {
            rb.gameObject().setLayer(9);
            // The floor stays on layer 0, so switching off the pair 0 and 9 affects just these two
            // objects.
            s.settings().setLayerCollision(0, 9, false);
        }
        if (c.ignorePair)
            s.world().ignoreCollision(*rb.gameObject().getComponent<Collider>(), floor);
        // 1.2 s of free fall covers about 7 units from y = 2, while a body that is stopped rests
        // at 0.5. The limit of -1, the slab's underside, separates the two clearly.
        s.steps(60);
        EXPECT_EQ(rb.transform().position().y < -1.0f, c.fallsThrough);
    }
}

TEST(Rigidbody, ChildCollidersBelongToTheParentsBody)
{
    PhysicsFixture s;
    s.floor();
    GameObject& root = s.object("cart", {0, 3, 0});
    Rigidbody& rb = root.addComponent<Rigidbody>();
    GameObject& wheel = s.scene().createObject("wheel", &root.transform());
    wheel.transform().setLocalPosition({0, -1, 0});
    BoxCollider& box = wheel.addComponent<BoxCollider>();
    // The root has no collider of its own; the child's box finds the body through its parent,
    // before any step.
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    RaycastHit hit;
    ASSERT_TRUE(s.world().raycast({0, 10, 0}, {0, -1, 0}, hit, 20));
    EXPECT_EQ(hit.collider.get(), &box);
    EXPECT_EQ(hit.rigidbody.get(), &rb);
    // The body falls until the child's box rests on the floor.
    s.steps(150);
    // The wheel hangs 1 below the root, so the root rests at 0.5 + 1 = 1.5.
    EXPECT_NEAR(root.transform().position().y, 1.5f, 0.05f);
    EXPECT_NEAR(wheel.transform().position().y, 0.5f, 0.05f);
    // Without the body the child is static where it is.
    rb.setEnabled(false);
    s.steps(20);
    EXPECT_NEAR(wheel.transform().position().y, 0.5f, 0.05f);
    ASSERT_TRUE(s.world().raycast({0, 10, 0}, {0, -1, 0}, hit, 20));
    EXPECT_EQ(hit.collider.get(), &box);
    EXPECT_FALSE(hit.rigidbody);
    // Back on, and losing its only collider, the body still falls.
    rb.setEnabled(true);
    box.setEnabled(false);
    s.steps(40);
    // With no collider left nothing stops the body: 0.8 s of falling takes it about 3 down from
    // 1.5.
    EXPECT_LT(root.transform().position().y, 0.0f);
}

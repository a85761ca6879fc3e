/*
 * Takes bodies out of the physics world, by deactivating the object or disabling its Rigidbody,
 * and checks what is left of them there and how they behave once back. The first test runs a table
 * of cases through one sequence: settle, push, disable, change something, step, enable, step,
 * check. The other two follow contacts, queries and the body count, and destroy an object or its
 * collider while it is out. Expected heights come from resting on the floor, so a 1 m crate ends
 * with its position at 0.5.
 */
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace hf;
using namespace hf::test;

namespace
{
// A crate resting on the floor, taken out and put back as a pool does, with
// something done to it while it is out.
struct DisableCase
{
    const char* name;
    bool wholeObject; // deactivate the object, or only disable its Rigidbody
    std::function<void(Rigidbody&)> whileDisabled;
    std::function<void(Rigidbody&)> check; // after enabling and `steps` steps
    int steps = 60;
};

void restsAt(const Rigidbody& rb, Vec3 at)
{
    EXPECT_NEAR(rb.transform().position().x, at.x, 0.05f);
    EXPECT_NEAR(rb.transform().position().y, at.y, 0.05f);
    EXPECT_NEAR(rb.transform().position().z, at.z, 0.05f);
}
} // namespace

TEST(DisabledBody, EnablingAgainStartsFromWhatWasDoneWhileOut)
{
    const DisableCase cases[] = {
        {"nothing changed", true, [](Rigidbody&) {},
         [](Rigidbody& rb) {
             restsAt(rb, {0, 0.5f, 0});
         }},
        {"moved while out", true,
         [](Rigidbody& rb) {
             rb.transform().setPosition({3, 0.5f, -2});
         },
         [](Rigidbody& rb) {
             restsAt(rb, {3, 0.5f, -2});
         }},
        {"lifted while out falls from there", true,
         [](Rigidbody& rb) {
             rb.transform().setPosition({0, 4, 0});
         },
         [](Rigidbody& rb) {
             // After 20 steps the crate must have dropped from 4 but not yet landed.
             EXPECT_GT(rb.transform().position().y, 2.0f);
             EXPECT_LT(rb.transform().position().y, 3.9f);
         },
         20},
        {"resized while out", true,
         [](Rigidbody& rb) {
             rb.gameObject().getComponent<BoxCollider>()->setSize({2, 2, 2});
         },
         [](Rigidbody& rb) {
             // Half of 2 m: the crate comes back 0.5 m deep in the floor and has to be pushed up
             // to this height.
             restsAt(rb, {0, 1.0f, 0});
         }},
        {"collider recentred while out", true,
         [](Rigidbody& rb) {
             rb.gameObject().getComponent<BoxCollider>()->setCenter({0, 1, 0});
         },
         [](Rigidbody& rb) {
             // The box's underside is now 1 - 0.5 = 0.5 m above the object's position, so that
             // position ends up 0.5 m below the floor.
             restsAt(rb, {0, -0.5f, 0});
         }},
        {"pushed before going out stands still after", true, [](Rigidbody&) {},
         [](Rigidbody& rb) { EXPECT_LT(rb.velocity().length(), 0.05f); }},
        {"only the body disabled", false,
         [](Rigidbody& rb) {
             rb.transform().setPosition({-3, 0.5f, 0});
         },
         [](Rigidbody& rb) {
             restsAt(rb, {-3, 0.5f, 0});
         }},
        {"made kinematic while out", true,
         [](Rigidbody& rb) {
             rb.setIsKinematic(true);
             rb.transform().setPosition({0, 3, 0});
         },
         [](Rigidbody& rb) {
             restsAt(rb, {0, 3, 0});
         },
         5},
    };
    for (const DisableCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        PhysicsFixture s;
        s.floor();
        Rigidbody& rb = s.dynamicBox("crate", {0, 0.5f, 0});
        s.steps(5);
        // Each case is pushed just before going out, so the loss of speed is checked in all of
        // them.
        rb.setVelocity({6, 0, 0});
        if (c.wholeObject)
            rb.gameObject().setActive(false);
        else
            rb.setEnabled(false);
        c.whileDisabled(rb);
        s.steps(3);
        if (c.wholeObject)
            rb.gameObject().setActive(true);
        else
            rb.setEnabled(true);
        // Read before any step after enabling, so friction on the floor cannot be what stopped the
        // crate.
        EXPECT_LT(rb.velocity().length(), 1e-4f);
        s.steps(c.steps);
        c.check(rb);
    }
}

TEST(DisabledBody, OutOfTheWorldItTouchesAndIsHitByNothing)
{
    PhysicsFixture s;
    s.listen(s.floor().gameObject());
    Rigidbody& rb = s.dynamicBox("crate", {0, 0.5f, 0});
    s.listen(rb.gameObject());
    s.steps(5);
    ASSERT_EQ(s.count("floor:collisionEnter:crate"), 1);

    rb.gameObject().setActive(false);
    // Leaving the world sends the exit at once, with no step in between.
    EXPECT_EQ(s.count("floor:collisionExit:crate"), 1);
    // The queries below run without a step, so the world is synchronised by hand first.
    s.world().syncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(s.world().raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "floor");
    // The sphere spans y = 0.3 to 0.7, where the crate was, and stays clear of the floor.
    EXPECT_TRUE(s.world().overlapSphere({0, 0.5f, 0}, 0.2f).empty());
    EXPECT_EQ(s.world().bodyCount(), 0);

    rb.gameObject().setActive(true);
    s.steps(3);
    EXPECT_EQ(s.count("floor:collisionEnter:crate"), 2);
    ASSERT_TRUE(s.world().raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->attachedRigidbody(), &rb);
    EXPECT_EQ(s.world().bodyCount(), 1);
}

TEST(DisabledBody, DestroyedWhileOutOrAfterItsColliderGoesFreesCleanly)
{
    PhysicsFixture s;
    s.floor();
    Rigidbody& first = s.dynamicBox("first", {0, 0.5f, 0});
    Rigidbody& second = s.dynamicBox("second", {2, 0.5f, 0});
    s.steps(3);
    first.gameObject().setActive(false);
    second.gameObject().setActive(false);
    s.scene().destroy(first.gameObject());
    // Its only collider replaced while out: enabling builds from the new one.
    s.scene().destroy(*second.gameObject().getComponent<BoxCollider>());
    s.steps(1);
    second.gameObject().addComponent<SphereCollider>([](SphereCollider& c) { c.radius = 1.0f; });
    second.gameObject().setActive(true);
    s.steps(60);
    // The new sphere's radius; the old 1 m box would have rested at 0.5.
    EXPECT_NEAR(second.transform().position().y, 1.0f, 0.05f);
    EXPECT_EQ(s.world().bodyCount(), 1);
}

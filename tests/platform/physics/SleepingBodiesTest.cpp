#include "PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace hf;
using namespace hf::test;

namespace
{

// A crate on the floor, stepped until it sleeps and a few steps more.
Rigidbody& restingCrate(PhysicsFixture& s, const std::string& name, Vec3 at)
{
    Rigidbody& rb = s.dynamicBox(name, at);
    for (int i = 0; i < 600 && !rb.isSleeping(); ++i)
        s.steps(1);
    s.steps(3);
    return rb;
}

} // namespace

// A sleeping body leaves the simulation until something wakes it; queries
// must still find it, and its touch with the floor goes on unbroken.
TEST(PhysicsSleepingBodies, AreStillHitByQueriesAndKeepTheirTouch)
{
    PhysicsFixture s;
    s.listen(s.floor().gameObject());
    Rigidbody& rb = restingCrate(s, "crate", {0, 0.6f, 0});
    ASSERT_TRUE(rb.isSleeping());
    RaycastHit hit;
    ASSERT_TRUE(s.world().raycast({0, 0.5f, -5}, {0, 0, 1}, hit, 10));
    EXPECT_EQ(hit.rigidbody.get(), &rb);
    EXPECT_TRUE(s.world().checkSphere({0, 0.5f, 0}, 0.2f));
    s.steps(20);
    EXPECT_EQ(s.count("floor:collisionEnter:crate"), 1);
    EXPECT_EQ(s.count("floor:collisionExit:crate"), 0);
}

// What wakes a sleeping body: a push by hand, a body falling onto it, a
// kinematic body or a controller coming into it, its transform moved.
TEST(PhysicsSleepingBodies, WakeWhenSomethingReachesThem)
{
    struct Case
    {
        const char* name;
        void (*reach)(PhysicsFixture&, Rigidbody& crate);
        bool movesIt;
    };
    const Case cases[] = {
        {"pushed", [](PhysicsFixture&, Rigidbody& rb) { rb.addForce({3, 0, 0}, ForceMode::VelocityChange); }, true},
        {"velocity set", [](PhysicsFixture&, Rigidbody& rb) { rb.setVelocity({3, 0, 0}); }, true},
        {"a box dropped on it", [](PhysicsFixture& s, Rigidbody&) { s.dynamicBox("falling", {0.3f, 3.0f, 0}); }, false},
        {"a kinematic body moved into it",
         [](PhysicsFixture& s, Rigidbody&) {
             Rigidbody& k = s.dynamicBox("pusher", {-3, 0.5f, 0});
             k.setIsKinematic(true);
             for (int i = 0; i < 40; ++i)
             {
                 k.transform().setPosition(k.transform().position() + Vec3{0.08f, 0, 0});
                 s.steps(1);
             }
         },
         true},
        {"a controller walking into it",
         [](PhysicsFixture& s, Rigidbody&) {
             CharacterController& c = s.controller({-3, 0, 0}, 1.8f, 0.4f);
             for (int i = 0; i < 40; ++i)
             {
                 c.move({0.08f, -0.01f, 0});
                 s.steps(1);
             }
         },
         false},
        {"its transform moved into the air",
         [](PhysicsFixture&, Rigidbody& rb) { rb.transform().setPosition({2, 2.0f, 0}); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PhysicsFixture s;
        s.floor();
        Rigidbody& rb = restingCrate(s, "crate", {0, 0.6f, 0});
        ASSERT_TRUE(rb.isSleeping());
        const Vec3 before = rb.transform().position();
        c.reach(s, rb);
        bool woke = !rb.isSleeping();
        for (int i = 0; i < 60; ++i)
        {
            s.steps(1);
            woke = woke || !rb.isSleeping();
        }
        EXPECT_TRUE(woke);
        if (c.movesIt)
        {
            EXPECT_GT(Vec3::distance(rb.transform().position(), before), 0.02f);
        }
        EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.1f) << "on the floor, not in the air nor through it";
    }
}

// Crates resting on each other: pushing the bottom one wakes the top one.
TEST(PhysicsSleepingBodies, AStackWakesTogether)
{
    PhysicsFixture s;
    s.floor();
    Rigidbody& bottom = restingCrate(s, "bottom", {0, 0.5f, 0});
    Rigidbody& top = restingCrate(s, "top", {0, 1.6f, 0});
    s.steps(200);
    ASSERT_TRUE(bottom.isSleeping());
    ASSERT_TRUE(top.isSleeping());
    const float topY = top.transform().position().y;
    bottom.addForce({6, 0, 0}, ForceMode::VelocityChange);
    s.steps(80);
    EXPECT_LT(top.transform().position().y, topY - 0.3f) << "the top crate fell once the bottom one was gone";
}

// Static colliders follow their objects however those move: by their
// parent, more than once between steps, several on one object.
TEST(PhysicsSleepingBodies, StaticCollidersFollowMovesMadeAnyWay)
{
    PhysicsFixture s;
    GameObject& parent = s.object("parent", {0, 0, 5});
    GameObject& child = s.scene().createObject("child", &parent.transform());
    child.addComponent<BoxCollider>([](BoxCollider& b) { b.size = {2, 2, 1}; });
    child.addComponent<BoxCollider>([](BoxCollider& b) {
        b.size = {2, 2, 1};
        b.center = {0, 0, 3};
    });
    EXPECT_TRUE(s.world().raycast({0, 0, 0}, {0, 0, 1}, 10));
    parent.transform().setPosition({10, 0, 5});
    s.steps(1);
    EXPECT_FALSE(s.world().raycast({0, 0, 0}, {0, 0, 1}, 10)) << "moved with its parent";
    EXPECT_TRUE(s.world().raycast({10, 0, 0}, {0, 0, 1}, 10));
    parent.transform().setPosition({20, 0, 5});
    parent.transform().setPosition({0, 0, 1});
    s.steps(1);
    RaycastHit hit;
    ASSERT_TRUE(s.world().raycast({0, 0, -5}, {0, 0, 1}, hit, 20)) << "the last of two moves counts";
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    child.setLayer(9);
    s.steps(1);
    EXPECT_FALSE(s.world().raycast({0, 0, -5}, {0, 0, 1}, 20, ~LayerMask::layerBit(9))) << "its new layer";
}

/*
 * Checks which enter and exit callbacks the world sends as bodies, controllers and colliders meet,
 * part, or are disabled or destroyed. A test puts a listener on an object with listen, steps the
 * world, then counts entries of the form listener:event:other. The counts are asked of the
 * fixture, so they can still be read after an object is gone. Breaker takes the listener's place
 * on the trigger where a callback has to remove one of the two objects itself.
 */
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace hf;
using namespace hf::test;

TEST(PhysicsContacts, CollisionEnterStayExitReachBothObjects)
{
    PhysicsFixture s;
    BoxCollider& floor = s.floor();
    s.listen(floor.gameObject());
    Rigidbody& rb = s.dynamicBox("crate", {0, 1.5f, 0});
    ContactLog& crateLog = s.listen(rb.gameObject());
    s.steps(60);
    EXPECT_EQ(s.count("crate:collisionEnter:floor"), 1);
    EXPECT_EQ(s.count("floor:collisionEnter:crate"), 1);
    const Collision& c = crateLog.lastEnter;
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-2f); // away from the floor
    EXPECT_GT(c.impulse.y, 0.0f);
    EXPECT_GT(c.relativeVelocity.y, 1.0f); // the floor comes up at the falling crate
    EXPECT_EQ(c.thisCollider->gameObject().name(), "crate");
    // Sent up at 8 m/s, the crate is still rising ten steps later, so there is one exit and no
    // second landing.
    rb.addForce({0, 8, 0}, ForceMode::VelocityChange);
    s.steps(10);
    EXPECT_EQ(s.count("crate:collisionExit:floor"), 1);
    EXPECT_EQ(s.count("floor:collisionExit:crate"), 1);
}

TEST(PhysicsContacts, ControllerPassingThroughATriggerEntersAndExitsOnce)
{
    PhysicsFixture s;
    s.floor();
    BoxCollider& gate = s.trigger("gate", {0, 1, 0}, {4, 2, 0.5f});
    s.listen(gate.gameObject());
    CharacterController& cc = s.controller({0, 0.02f, -3});
    s.listen(cc.gameObject());
    for (int i = 0; i < 60; ++i)
    {
        // Move and step alternate, so the world sees the capsule every 0.1 m; it overlaps the 0.5
        // m gate for about 15 frames, yet one enter is expected.
        cc.move({0, -0.01f, 0.1f});
        s.steps(1);
    }
    EXPECT_GT(cc.transform().position().z, 2.0f);
    EXPECT_EQ(s.count("gate:triggerEnter:player"), 1);
    EXPECT_EQ(s.count("player:triggerEnter:gate"), 1);
    EXPECT_EQ(s.count("gate:triggerExit:player"), 1);
    EXPECT_EQ(s.count("player:triggerExit:gate"), 1);
}

TEST(PhysicsContacts, KinematicBodyAndStaticTriggerMeet)
{
    PhysicsFixture s;
    BoxCollider& zone = s.trigger("zone", {0, 0, 0}, {2, 2, 2});
    s.listen(zone.gameObject());
    Rigidbody& rb = s.dynamicBox("platform", {0, 0, -3});
    rb.setIsKinematic(true);
    for (int i = 0; i < 60; ++i)
    {
        // Moving the transform 0.1 m a step carries the 1 m body from z = -3 to 3, right through
        // the zone that ends at 1.
        rb.transform().setPosition(rb.transform().position() + Vec3{0, 0, 0.1f});
        s.steps(1);
    }
    EXPECT_EQ(s.count("zone:triggerEnter:platform"), 1);
    EXPECT_EQ(s.count("zone:triggerExit:platform"), 1);
    // Two static colliders never report anything.
    s.box("rock", {0, 0, 0}, {1, 1, 1});
    s.steps(3);
    EXPECT_EQ(s.count("zone:triggerEnter:rock"), 0);
}

namespace
{
// Destroys (or deactivates) its own object, or the other one, on entering.
class Breaker : public Component
{
    HF_COMPONENT(Breaker)
public:
    bool destroyOther = false;
    bool deactivate = false;
    // Points at the test's own counter, so the count can be read after this component is
    // destroyed; it must be set before the first enter.
    int* enters = nullptr;
    void onTriggerEnter(Collider& other) override
    {
        // Counted first, since the target may be this component's own object.
        ++*enters;
        GameObject& target = destroyOther ? other.gameObject() : gameObject();
        if (deactivate)
            target.setActive(false);
        else
            scene().destroy(target);
    }
};
} // namespace

TEST(PhysicsContacts, CallbacksMayDestroyOrDeactivateEitherObject)
{
    struct Case
    {
        const char* name;
        bool destroyOther;
        bool deactivate;
        const char* exitHeard; // the exit the surviving side hears, if any
    };
    const Case cases[] = {
        {"trigger destroys itself", false, false, "player:triggerExit:coin"},
        {"trigger destroys the player", true, false, nullptr},
        {"trigger deactivates itself", false, true, "player:triggerExit:coin"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PhysicsFixture s;
        s.floor();
        BoxCollider& coin = s.trigger("coin", {0, 1, 0}, {1, 1, 1});
        int enters = 0;
        coin.gameObject().addComponent<Breaker>([&](Breaker& b) {
            b.enters = &enters;
            b.destroyOther = c.destroyOther;
            b.deactivate = c.deactivate;
        });
        CharacterController& cc = s.controller({0, 0.02f, 0});
        s.listen(cc.gameObject());
        s.steps(5);
        EXPECT_EQ(enters, 1);
        // Zero is accepted too, so the result does not hang on which side is told first.
        EXPECT_LE(s.count("player:triggerEnter:coin"), 1);
        if (c.exitHeard)
        {
            EXPECT_EQ(s.count(c.exitHeard), 1);
        }
        s.steps(5);
    }
}

TEST(PhysicsContacts, DisablingAColliderInsideATriggerSendsExit)
{
    PhysicsFixture s;
    BoxCollider& zone = s.trigger("zone", {0, 0, 0}, {4, 4, 4});
    s.listen(zone.gameObject());
    Rigidbody& rb = s.dynamicBox("crate", {0, 0, 0});
    rb.setUseGravity(false);
    s.steps(2);
    EXPECT_EQ(s.count("zone:triggerEnter:crate"), 1);
    rb.gameObject().getComponent<BoxCollider>()->setEnabled(false);
    // No step lies in between: disabling the collider has to send the exit at once.
    EXPECT_EQ(s.count("zone:triggerExit:crate"), 1);
    s.scene().destroy(zone.gameObject());
    s.steps(2);
    EXPECT_EQ(s.count("zone:triggerEnter:crate"), 1);
}

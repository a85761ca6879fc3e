#include "PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace hf;
using namespace hf::test;

namespace
{

struct StayCounter : Component
{
    int stays = 0;
    int exits = 0;
    void onCollisionStay(const Collision&) override { ++stays; }
    void onCollisionExit(const Collision&) override { ++exits; }
};

// A crate dropped on the floor and stepped until it sleeps.
Rigidbody& sleepingCrate(PhysicsFixture& s)
{
    Rigidbody& rb = s.dynamicBox("crate", {0, 0.6f, 0});
    rb.gameObject().addComponent<StayCounter>();
    for (int i = 0; i < 600 && !rb.isSleeping(); ++i)
        s.steps(1);
    return rb;
}

} // namespace

// A level full of props at rest would otherwise pay for a stay event per
// touch per step; sleeping bodies send none, and still leave with an exit.
TEST(PhysicsContacts, AsleepOnTheFloorSendsNoStayButStillExits)
{
    PhysicsFixture s;
    s.floor();
    Rigidbody& rb = sleepingCrate(s);
    StayCounter& crate = *rb.gameObject().getComponent<StayCounter>();
    ASSERT_TRUE(rb.isSleeping());
    s.steps(1);
    const int stays = crate.stays;
    EXPECT_GT(stays, 0) << "it stays while it settles";
    s.steps(30);
    EXPECT_EQ(crate.stays, stays);
    EXPECT_EQ(crate.exits, 0);

    rb.addForce({0, 8, 0}, ForceMode::VelocityChange);
    s.steps(10);
    EXPECT_EQ(crate.exits, 1);
}

// A resting touch is carried from step to step without being measured again;
// it must still end however the other side goes away, and a woken body that
// stays on the floor goes back to sending stays.
TEST(PhysicsContacts, RestingTouchEndsHoweverTheFloorGoes)
{
    struct Case
    {
        const char* name;
        void (*end)(PhysicsFixture&, BoxCollider& floor, Rigidbody& crate);
        int exits;
        bool staysResume;
    };
    const Case cases[] = {
        {"floor destroyed", [](PhysicsFixture& s, BoxCollider& f, Rigidbody&) { s.scene().destroy(f.gameObject()); }, 1,
         false},
        {"floor collider disabled", [](PhysicsFixture&, BoxCollider& f, Rigidbody&) { f.setEnabled(false); }, 1, false},
        {"crate woken in place", [](PhysicsFixture&, BoxCollider&, Rigidbody& rb) { rb.wakeUp(); }, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PhysicsFixture s;
        BoxCollider& floor = s.floor();
        Rigidbody& rb = sleepingCrate(s);
        StayCounter& crate = *rb.gameObject().getComponent<StayCounter>();
        ASSERT_TRUE(rb.isSleeping());
        s.steps(5);
        const int stays = crate.stays;
        c.end(s, floor, rb);
        s.steps(3);
        EXPECT_EQ(crate.exits, c.exits);
        EXPECT_EQ(crate.stays > stays, c.staysResume);
    }
}

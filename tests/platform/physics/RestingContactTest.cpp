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

} // namespace

// A level full of props at rest would otherwise pay for a stay event per
// touch per step; sleeping bodies send none, and still leave with an exit.
TEST(PhysicsContacts, AsleepOnTheFloorSendsNoStayButStillExits)
{
    PhysicsFixture s;
    s.floor();
    Rigidbody& rb = s.dynamicBox("crate", {0, 0.6f, 0});
    StayCounter& crate = rb.gameObject().addComponent<StayCounter>();
    for (int i = 0; i < 600 && !rb.isSleeping(); ++i)
        s.steps(1);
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

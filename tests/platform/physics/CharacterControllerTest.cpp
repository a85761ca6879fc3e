/*
 * Drives a CharacterController through small worlds of boxes, meshes and triggers and checks where
 * it ends up and what it reports. Many cases call walk, which alternates one move with one world
 * step, and then read the transform, the returned flags or the hits gathered by a HitLog on the
 * controller's object. The expected distances follow from the geometry: unless a test says
 * otherwise, the controller is taken to be 0.5 m in radius and 2 m tall, with its position at its
 * feet.
 */
#include "PhysicsFixture.h"

#include "platform/core/Log.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace hf;
using namespace hf::test;

namespace
{
// Sits on the controller's object and keeps a copy of each reported hit, in order, for inspection
// after the walk.
class HitLog : public Component
{
    HF_COMPONENT(HitLog)
public:
    std::vector<ControllerHit> hits;
    void onControllerColliderHit(const ControllerHit& hit) override { hits.push_back(hit); }
};

// Walks `frames` frames of `step` metres along `dir` with a little gravity.
CollisionFlags walk(PhysicsFixture& s, CharacterController& cc, Vec3 dir, float step, int frames)
{
    // Holds the flags of the latest move alone, so the caller learns what was touched in the final
    // frame, not during the whole walk.
    CollisionFlags last = CollisionNone;
    for (int i = 0; i < frames; ++i)
    {
        // The 5 cm downward part is not scaled by step, so it still acts when dir and step are
        // zero.
        last = cc.move(dir * step + Vec3{0, -0.05f, 0});
        s.steps(1);
    }
    return last;
}

// A ramp rising along +z from the floor at z = 2, `angle` degrees steep.
void ramp(PhysicsFixture& s, float angleDeg)
{
    float len = 8.0f, h = len * std::tan(angleDeg * Mathf::Deg2Rad);
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-3, 0, 2}, {3, 0, 2}, {3, h, 2 + len}, {-3, h, 2 + len}};
    // This winding makes (b - a) x (c - a) point up and towards -z in both triangles, facing the
    // approaching walker.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    s.object("ramp", {}).addComponent<MeshCollider>([&](MeshCollider& m) { m.mesh = mesh; });
}
} // namespace

TEST(CharacterController, SlidesAlongAWallItWalksInto)
{
    PhysicsFixture s;
    s.floor();
    s.box("wall", {2.5f, 2, 0}, {1, 4, 30});
    CharacterController& cc = s.controller({0, 0.01f, 0});
    HitLog& log = cc.gameObject().addComponent<HitLog>();
    // 0.1 m on the diagonal is about 0.071 m per axis, so 60 frames offer 4.24 m along z, while
    // the wall stops x after roughly 21 frames.
    CollisionFlags flags = walk(s, cc, Vec3{1, 0, 1}.normalized(), 0.1f, 60);
    Vec3 p = cc.transform().position();
    // The wall's near face is at 2.5 - 0.5 = 2.0 and the radius is 0.5, so the centre must stop at
    // 1.5 or at most 5 cm short of it.
    EXPECT_LE(p.x, 2.0f - 0.5f + 1e-3f);
    EXPECT_GT(p.x, 2.0f - 0.5f - 0.05f);
    EXPECT_GT(p.z, 3.5f); // kept moving along the wall
    EXPECT_TRUE(flags & CollisionSides);
    EXPECT_TRUE(flags & CollisionBelow);
    bool wallHit = false;
    for (auto& h : log.hits)
        if (h.collider && h.collider->gameObject().name() == "wall")
        {
            wallHit = true;
            EXPECT_NEAR(h.normal.x, -1.0f, 1e-2f);
            EXPECT_GT(h.moveDirection.x, 0.0f);
            EXPECT_GE(h.moveLength, 0.0f);
        }
    EXPECT_TRUE(wallHit);
}

TEST(CharacterController, ClimbsStepsUpToItsStepOffset)
{
    struct Case
    {
        float stepHeight;
        bool climbs;
    };
    const Case cases[] = {{0.15f, true}, {0.28f, true}, {0.35f, false}, {0.6f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stepHeight);
        PhysicsFixture s;
        s.floor();
        // Centred at half its height, the step stands on the floor with its front face at z = 5 -
        // 3 = 2.
        s.box("step", {0, c.stepHeight * 0.5f, 5}, {6, c.stepHeight, 6});
        CharacterController& cc = s.controller({0, 0.01f, 0});
        cc.stepOffset = 0.3f;
        walk(s, cc, {0, 0, 1}, 0.05f, 80);
        Vec3 p = cc.transform().position();
        if (c.climbs)
        {
            EXPECT_NEAR(p.y, c.stepHeight, 0.05f);
            EXPECT_GT(p.z, 3.0f);
        }
        else
        {
            EXPECT_NEAR(p.y, 0.0f, 0.05f);
            EXPECT_LT(p.z, 1.6f);
        }
    }
}

TEST(CharacterController, WalksUnderACeilingLowerThanItsStepLift)
{
    // Clearance above the head smaller than the step offset: the lifted
    // capsule would catch the ceiling's edge.
    for (float clearance : {0.1f, 0.2f, 0.3f})
    {
        SCOPED_TRACE(clearance);
        PhysicsFixture s;
        s.floor();
        // The underside is at 1.0 + clearance, from z = 4 to 8, above a controller 1 m tall; the
        // step offset of 0.35 exceeds all three clearances.
        s.box("slab", {0, 1.0f + clearance + 0.5f, 6}, {6, 1, 4});
        CharacterController& cc = s.controller({0, 0.01f, 0}, 1.0f, 0.35f);
        cc.stepOffset = 0.35f;
        walk(s, cc, {0, 0, 1}, 0.05f, 140);
        EXPECT_GT(cc.transform().position().z, 6.0f);
        EXPECT_NEAR(cc.transform().position().y, 0.0f, 0.05f);
    }
}

TEST(CharacterController, WalksUpSlopesUnderTheLimitOnly)
{
    struct Case
    {
        float angle;
        bool climbs;
    };
    const Case cases[] = {{20.0f, true}, {40.0f, true}, {55.0f, false}, {70.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.angle);
        PhysicsFixture s;
        s.floor();
        ramp(s, c.angle);
        CharacterController& cc = s.controller({0, 0.01f, 0});
        cc.slopeLimit = 45.0f;
        // 5 m of walking reaches about 3 m past the ramp's foot; at 20 degrees that is 3 x tan 20
        // = 1.09 m up, just over the bound of 1.0.
        walk(s, cc, {0, 0, 1}, 0.05f, 100);
        float y = cc.transform().position().y;
        if (c.climbs)
            EXPECT_GT(y, 1.0f);
        else
            EXPECT_LT(y, 0.5f);
    }
}

TEST(CharacterController, GroundedStateAndFlagsFollowWhatWasTouched)
{
    PhysicsFixture s;
    s.floor();
    s.box("ceiling", {5, 3.0f, 0}, {4, 0.5f, 4});
    CharacterController& falling = s.controller({-5, 3, 0});
    EXPECT_EQ(falling.move({0, -0.1f, 0}), CollisionNone);
    EXPECT_FALSE(falling.isGrounded());
    // The remaining fall of 2.9 m takes about 29 moves of 0.1 m; the cap of 60 ends the loop if
    // the ground is never reported.
    CollisionFlags f = CollisionNone;
    for (int i = 0; i < 60 && !(f & CollisionBelow); ++i)
        f = falling.move({0, -0.1f, 0});
    EXPECT_TRUE(falling.isGrounded());
    EXPECT_NEAR(falling.transform().position().y, 0.0f, 0.03f);

    CharacterController& jumper = s.controller({5, 0.01f, 0});
    // The head starts at 2.01 and the ceiling's underside is at 3 - 0.25 = 2.75, so about 0.74 of
    // the 1 m is available.
    f = jumper.move({0, 1.0f, 0});
    EXPECT_TRUE(f & CollisionAbove);
    EXPECT_FALSE(jumper.isGrounded());
    EXPECT_LT(jumper.transform().position().y + 2.0f, 2.75f + 1e-3f);
}

TEST(CharacterController, ReportsVelocityOfTheLastMove)
{
    PhysicsFixture s;
    s.floor();
    CharacterController& cc = s.controller({0, 0.0f, 0});
    s.steps(1); // dt of the frame is 0.02
    cc.move({0.1f, 0, 0});
    EXPECT_NEAR(cc.velocity().x, 5.0f, 1e-2f);
    EXPECT_NEAR(cc.velocity().y, 0.0f, 1e-2f);
}

TEST(CharacterController, ChangingHeightAndCentreAtRunTime)
{
    PhysicsFixture s;
    s.floor();
    s.box("bar", {0, 1.75f, 3}, {6, 0.5f, 1}); // a gap of 1.5 m under it
    CharacterController& cc = s.controller({0, 0.01f, 0});
    walk(s, cc, {0, 0, 1}, 0.05f, 80);
    EXPECT_LT(cc.transform().position().z, 2.5f);
    // Collapsed as on death: the capsule fits under the bar.
    cc.setHeight(1.0f);
    cc.setCenter({0, 0.5f, 0});
    walk(s, cc, {0, 0, 1}, 0.05f, 80);
    EXPECT_GT(cc.transform().position().z, 4.0f);
    // Down to a sphere: below twice the radius the capsule is a ball.
    cc.setHeight(0.2f);
    cc.setCenter({0, 0.1f, 0});
    walk(s, cc, {0, 0, 0}, 0.0f, 20);
    // The radius is still 0.5, so the ball around a centre 0.1 above the position reaches 0.4
    // below it.
    EXPECT_NEAR(cc.transform().position().y, 0.4f, 0.05f); // pushed out of the floor, resting on it
}

TEST(CharacterController, IgnoresTriggersAndIgnoredCollidersWhileMoving)
{
    PhysicsFixture s;
    s.floor();
    s.trigger("zone", {0, 1, 2}, {4, 2, 0.5f});
    BoxCollider& glass = s.box("glass", {0, 1, 4}, {4, 2, 0.5f});
    CharacterController& cc = s.controller({0, 0.01f, 0});
    s.world().ignoreCollision(cc, glass);
    // 6 m of travel crosses the trigger at z = 2 and the box at z = 4; stopping at either would
    // miss the bound of 5.
    walk(s, cc, {0, 0, 1}, 0.1f, 60);
    EXPECT_GT(cc.transform().position().z, 5.0f);
}

TEST(CharacterController, MoveOnADisabledControllerWarns)
{
    PhysicsFixture s;
    CharacterController& cc = s.controller({0, 0, 0});
    cc.setEnabled(false);
    LogCapture log;
    EXPECT_EQ(cc.move({1, 0, 0}), CollisionNone);
    EXPECT_EQ(log.warnings(), 1);
    EXPECT_EQ(cc.transform().position().x, 0.0f);
}

TEST(CharacterController, StopsAtADynamicBodyWithoutPushingIt)
{
    PhysicsFixture s;
    s.floor();
    Rigidbody& crate = s.dynamicBox("crate", {0, 0.5f, 2});
    s.steps(30);
    Vec3 rest = crate.transform().position();
    CharacterController& cc = s.controller({0, 0.01f, 0});
    HitLog& log = cc.gameObject().addComponent<HitLog>();
    walk(s, cc, {0, 0, 1}, 0.05f, 40);
    // The crate's near face is at 1.5, so the centre stops around 1.0 although the walk asks for 2
    // m.
    EXPECT_LT(cc.transform().position().z, 2.0f - 0.5f - 0.5f + 0.05f);
    EXPECT_LT(Vec3::distance(crate.transform().position(), rest), 0.02f);
    bool touched = false;
    for (auto& h : log.hits)
        touched = touched || h.rigidbody.get() == &crate;
    EXPECT_TRUE(touched);
}

#include "PhysicsFixture.h"

#include "platform/physics/HeightfieldCollider.h"

#include <gtest/gtest.h>

#include <functional>

using namespace hf;
using namespace hf::test;

namespace
{
// 40 x 40 m of flat ground at y = 0 in 4 m cells, as the sandbox terrain is
// built: one collider on its own object, corner at the origin.
void terrain(PhysicsFixture& s)
{
    GameObject& o = s.object("terrain", {-20, 0, -20});
    o.addComponent<HeightfieldCollider>([](HeightfieldCollider& h) {
        h.setGrid({11, 11, 40.0f, 40.0f, std::vector<float>(121, 0.0f)});
    });
}

// A 5 cm thick board lying flat at y = 0.
void thinBoard(PhysicsFixture& s) { s.box("board", {0, -0.025f, 0}, {6, 0.05f, 6}); }

struct Ground
{
    const char* name;
    std::function<void(PhysicsFixture&)> build;
};

struct Throw
{
    const char* name;
    Vec3 size;     // of the falling box
    Vec3 velocity; // when let go 1 m up
};
} // namespace

TEST(FastSmallBody, LandsOnTheTerrainAndOnAThinBoardInsteadOfPassingThrough)
{
    const Ground grounds[] = {{"terrain", terrain}, {"thin board", thinBoard}};
    const Throw throws[] = {
        {"casing dropped fast", {0.02f, 0.02f, 0.05f}, {0, -30, 0}},
        {"board splinter thrown down at a slant", {0.4f, 0.03f, 0.1f}, {8, -40, 3}},
        {"small crate hurled down", {0.15f, 0.15f, 0.15f}, {0, -60, 0}},
    };
    for (const Ground& g : grounds)
        for (const Throw& t : throws)
        {
            SCOPED_TRACE(std::string(g.name) + ": " + t.name);
            PhysicsFixture s;
            g.build(s);
            GameObject& o = s.object("bit", {0, 1, 0});
            o.addComponent<BoxCollider>([&](BoxCollider& b) { b.size = t.size; });
            Rigidbody& rb = o.addComponent<Rigidbody>([](Rigidbody& r) { r.mass = 0.05f; });
            rb.setVelocity(t.velocity);
            s.steps(150);
            EXPECT_GT(rb.transform().position().y, -0.01f);
            EXPECT_LT(rb.transform().position().y, 0.5f);
            EXPECT_LT(rb.velocity().length(), 0.5f);
        }
}

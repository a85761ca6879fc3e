/*
 * Records the lines that the physics and navigation worlds draw for debugging and checks their
 * number and extent against the geometry that was built.
 */
#include "PhysicsFixture.h"

#include "../navigation/MazeFixture.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/navigation/NavMeshSurface.h"

#include <gtest/gtest.h>

using namespace hf;
using namespace hf::test;

namespace
{
struct LineRecorder : DebugLineSink
{
    std::vector<std::pair<Vec3, Vec3>> lines;
    void line(Vec3 a, Vec3 b, Color) override { lines.push_back({a, b}); }
    ColliderBounds extent() const
    {
        // Starts inside out so that the first line sets both corners; with no lines it stays that
        // way.
        ColliderBounds out{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
        for (auto& [a, b] : lines)
        {
            out.min = Vec3::min(out.min, Vec3::min(a, b));
            out.max = Vec3::max(out.max, Vec3::max(a, b));
        }
        return out;
    }
};
} // namespace

TEST(DebugLines, CollidersAreOutlinedWhereTheyAre)
{
    PhysicsFixture s;
    s.box("crate", {3, 1, 0}, {2, 2, 2}, Quat::euler(0, 90, 0));
    LineRecorder rec;
    s.world().drawDebug(rec);
    EXPECT_EQ(rec.lines.size(), 36u); // 12 triangles, three edges each
    ColliderBounds b = rec.extent();
    // The 2 m cube at x = 3 spans 2 to 4, and the quarter turn leaves that unchanged.
    EXPECT_NEAR(b.min.x, 2.0f, 1e-4f);
    EXPECT_NEAR(b.max.y, 2.0f, 1e-4f);
}

TEST(DebugLines, TheNavigationMeshIsDrawnOnTheFloor)
{
    PhysicsFixture s;
    Maze maze = Maze::carve(2, 1);
    maze.build(s.scene(), 1);
    ASSERT_TRUE(s.scene().createObject("nav").addComponent<NavMeshSurface>().buildNavMesh());
    LineRecorder rec;
    s.scene().system<NavigationWorld>().drawDebug(rec);
    // Must come before the extent checks: the inside-out box of an empty recording would pass all
    // three.
    ASSERT_FALSE(rec.lines.empty());
    ColliderBounds b = rec.extent();
    EXPECT_LT(b.max.y, 0.3f);
    EXPECT_GT(b.min.x, 0.0f);
    EXPECT_LT(b.max.x, 20.0f);
}

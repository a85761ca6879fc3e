#include "platform/core/Runtime.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/HeightfieldCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace hf;

namespace
{
// A 40 m square with a 4 m ridge across it at z = 20: a cliff for x < 24,
// a gentle ramp (about 22 degrees) on each side for x > 30.
HeightGrid ridge()
{
    HeightGrid g{41, 41, 40.0f, 40.0f, {}};
    for (int j = 0; j <= 40; ++j)
        for (int i = 0; i <= 40; ++i)
        {
            float halfWidth = i < 24 ? 1.0f : i > 30 ? 10.0f : 1.0f + float(i - 24) * 1.5f;
            g.heights.push_back(4.0f * std::max(0.0f, 1.0f - std::fabs(float(j) - 20.0f) / halfWidth));
        }
    return g;
}
} // namespace

TEST(HeightfieldNavigation, PathGoesOverTheGentleSideOfAHill)
{
    Runtime rt;
    rt.scenes().registerScene({"terrain", -1, {}});
    rt.scenes().loadSceneNow("terrain");
    Scene& scene = *rt.scenes().activeScene();
    scene.createObject("terrain").addComponent<HeightfieldCollider>([](HeightfieldCollider& h) { h.setGrid(ridge()); });
    auto& surface = scene.createObject("navigation").addComponent<NavMeshSurface>();
    ASSERT_TRUE(surface.buildNavMesh());
    NavMeshPath path;
    ASSERT_TRUE(scene.system<NavigationWorld>().calculatePath({8, 0, 10}, {8, 0, 30}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // It crosses the crest where the ramp is, not over the cliff.
    float crossing = -1.0f;
    for (size_t k = 1; k < path.corners.size(); ++k)
    {
        Vec3 a = path.corners[k - 1], b = path.corners[k];
        if ((a.z - 20.0f) * (b.z - 20.0f) <= 0.0f && a.z != b.z)
            crossing = a.x + (b.x - a.x) * (20.0f - a.z) / (b.z - a.z);
    }
    EXPECT_GT(crossing, 24.0f);
    EXPECT_GT(path.length(), 2.0f * std::hypot(16.0f, 10.0f));
}

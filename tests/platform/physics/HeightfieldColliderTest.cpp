/*
 * Checks a HeightfieldCollider against the terrain data it was built from. sampleTerrain makes the
 * heights, gridOf turns them into the collider's grid in metres, and heightAt on the same data
 * supplies the expected values for rays and for a resting box. The last test feeds in malformed
 * grids and expects a logged message and no collision.
 */
#include "PhysicsFixture.h"

#include "platform/core/Log.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/render/TerrainData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace hf;
using namespace hf::test;

namespace
{
// 20 x 30 m over 11 x 16 samples (2 m cells): flat at 1 m for x < 8, a
// plane rising 0.5 m per metre of x beyond, plus a bump near the far corner.
TerrainData sampleTerrain()
{
    TerrainData d;
    d.size = {20.0f, 30.0f};
    d.heightScale = 2.0f;
    std::vector<float> s;
    // x runs fastest, so sample (i, j) is entry j * 11 + i.
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 11; ++i)
        {
            float x = float(i) * 2.0f;
            float h = 1.0f + std::max(0.0f, x - 8.0f) * 0.5f;
            if (i == 9 && j == 13)
                h += 3.0f;
            // Stored divided by the scale, so values may exceed 1: the bump at x = 18 is 1 + 5 + 3
            // = 9 m, kept as 4.5.
            s.push_back(h / d.heightScale);
        }
    d.setHeights(11, 16, std::move(s));
    return d;
}

// size.y is the length along z, and the heights go over in metres with the scale already applied.
HeightGrid gridOf(const TerrainData& d) { return {d.countX(), d.countZ(), d.size.x, d.size.y, d.heightsInMetres()}; }
} // namespace

TEST(HeightfieldCollider, RayDownHitsTheTerrainHeight)
{
    PhysicsFixture f;
    TerrainData d = sampleTerrain();
    // Away from the origin on all three axes, so a collider that ignored its object's position
    // would fail.
    Vec3 corner{-5.0f, 2.0f, 3.0f};
    auto& c = f.object("terrain", corner).addComponent<HeightfieldCollider>([&](HeightfieldCollider& h) {
        h.setGrid(gridOf(d));
    });
    struct Case
    {
        const char* what;
        float x, z; // local to the corner
    } cases[] = {
        {"near corner", 0.01f, 0.01f},         {"far corner", 19.99f, 29.99f}, {"near x edge", 0.01f, 17.3f},
        {"far x edge", 19.99f, 7.7f},          {"near z edge", 5.5f, 0.01f},   {"far z edge", 13.1f, 29.99f},
        {"flat middle", 3.3f, 12.9f},          {"on the slope", 12.7f, 9.1f},  {"slope foot", 8.0f, 4.4f},
        {"grid point on slope", 14.0f, 20.0f}, {"bump peak", 18.0f, 26.0f},    {"cell split line", 15.0f, 5.0f},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        RaycastHit hit;
        Vec3 from = corner + Vec3{k.x, 50.0f, k.z};
        ASSERT_TRUE(f.world().raycast(from, Vec3::down(), hit));
        EXPECT_EQ(hit.collider.get(), &c);
        // On the slope at x = 12.7 the ground is 1 + 4.7 x 0.5 = 3.35 above the corner, so the hit
        // is near y = 5.35.
        EXPECT_NEAR(hit.point.y, corner.y + d.heightAt(k.x, k.z), 0.01f);
    }
    // Just off the terrain nothing is hit.
    EXPECT_FALSE(f.world().raycast(corner + Vec3{-0.2f, 50.0f, 5.0f}, Vec3::down()));
    EXPECT_FALSE(f.world().raycast(corner + Vec3{5.0f, 50.0f, 30.2f}, Vec3::down()));
}

TEST(HeightfieldCollider, HoldsABoxOnTheSlopeSurface)
{
    PhysicsFixture f;
    TerrainData d = sampleTerrain();
    f.object("terrain", {}).addComponent<HeightfieldCollider>([&](HeightfieldCollider& h) { h.setGrid(gridOf(d)); });
    Rigidbody& box = f.dynamicBox("box", {4.0f, 5.0f, 10.0f});
    f.steps(150);
    // x = 4 lies on the flat part at 1 m, so the centre of the 1 m box rests at 1.5.
    EXPECT_NEAR(box.transform().position().y, d.heightAt(4.0f, 10.0f) + 0.5f, 0.05f);
}

TEST(HeightfieldCollider, WithoutAValidGridCollidesWithNothing)
{
    std::vector<float> withNan(4, 0.0f);
    withNan[2] = NAN;
    struct Case
    {
        const char* what;
        // Each entry breaks one rule, such as 8 heights where 3 x 3 needs 9.
        HeightGrid grid;
    } cases[] = {
        {"one column", {1, 5, 10.0f, 10.0f, std::vector<float>(5, 0.0f)}},
        {"too few heights", {3, 3, 10.0f, 10.0f, std::vector<float>(8, 0.0f)}},
        {"no size", {2, 2, 0.0f, 10.0f, std::vector<float>(4, 0.0f)}},
        {"a height not a number", {2, 2, 10.0f, 10.0f, withNan}},
    };
    for (const Case& k : cases)
    {
        SCOPED_TRACE(k.what);
        PhysicsFixture f;
        // Opened before the collider is added, so that a message logged while it is set up is
        // caught too.
        LogCapture log;
        f.object("terrain", {}).addComponent<HeightfieldCollider>([&](HeightfieldCollider& h) { h.setGrid(k.grid); });
        f.world().syncTransforms();
        EXPECT_FALSE(f.world().raycast({5, 10, 5}, Vec3::down()));
        EXPECT_TRUE(log.contains("HeightfieldCollider on 'terrain' has no valid grid; it collides with nothing"));
    }
}

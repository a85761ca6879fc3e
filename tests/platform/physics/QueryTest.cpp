/*
 * Checks what rays, line casts, sphere sweeps and overlap tests report, and how layer masks,
 * trigger handling and ignored callers narrow it. Several tests share QueryScene, whose three
 * slabs stand in a row along +z, and query it from the origin. Others build their own scene for
 * meshes, bodies with more than one collider, or colliders that move. After moving a collider the
 * tests step or call syncTransforms() before they query again. Layer names, masks and the layer
 * collision matrix are tested on a Physics object alone.
 */
#include "PhysicsFixture.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

using namespace hf;
using namespace hf::test;

namespace
{
// A wall at z = 5 (layer 0), a trigger slab at z = 3 and a wall on layer 8 at z = 4.
struct QueryScene : PhysicsFixture
{
    // The base fixture is built before these members, so the scene is already loaded here. A depth
    // of 1 around z = 5.5 puts this front face at 5; the layered wall spans 4 to 5 and the sensor
    // 2.9 to 3.1. A ray along +z thus meets sensor, layered and wall in that order.
    BoxCollider& wall = box("wall", {0, 0, 5.5f}, {4, 4, 1});
    BoxCollider& layered = box("layered", {0, 0, 4.5f}, {4, 4, 1});
    BoxCollider& sensor = trigger("sensor", {0, 0, 3}, {4, 4, 0.2f});
    QueryScene() { layered.gameObject().setLayer(8); }
};
} // namespace

TEST(PhysicsQuery, RaycastReportsTheNearestHitWithItsDetails)
{
    QueryScene s;
    RaycastHit hit;
    // Asserted, because the details below mean nothing without a hit. Ignoring triggers takes the
    // ray through the sensor to the layered wall.
    ASSERT_TRUE(
        s.world().raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::Everything, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider.get(), &s.layered);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
    // The normal points back against the ray.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.transform(), &s.layered.transform());
    // A collider without a body leaves this reference empty.
    EXPECT_FALSE(hit.rigidbody);
}

TEST(PhysicsQuery, LayerMaskAndTriggerHandlingChooseWhatIsHit)
{
    struct Case
    {
        const char* name;
        uint32_t mask;
        QueryTriggerInteraction triggers;
        // Matters only under UseGlobal: the Collide row hits the sensor with this off, and the
        // Ignore row skips it with this on.
        bool globalHitsTriggers;
        const char* expected; // nullptr: no hit
    };
    const Case cases[] = {
        {"everything, triggers by default", LayerMask::Everything, QueryTriggerInteraction::UseGlobal, true, "sensor"},
        {"global setting off", LayerMask::Everything, QueryTriggerInteraction::UseGlobal, false, "layered"},
        {"ignore triggers", LayerMask::Everything, QueryTriggerInteraction::Ignore, true, "layered"},
        {"collide overrides the setting", LayerMask::Everything, QueryTriggerInteraction::Collide, false, "sensor"},
        {"layer 8 left out", ~LayerMask::layerBit(8), QueryTriggerInteraction::Ignore, true, "wall"},
        {"only layer 8", LayerMask::layerBit(8), QueryTriggerInteraction::Collide, true, "layered"},
        {"nothing", LayerMask::Nothing, QueryTriggerInteraction::Collide, true, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new scene for each row keeps one row's trigger setting from reaching the next.
        QueryScene s;
        s.settings().setQueriesHitTriggers(c.globalHitsTriggers);
        RaycastHit hit;
        bool any = s.world().raycast({0, 0, 0}, {0, 0, 1}, hit, 100, c.mask, c.triggers);
        EXPECT_EQ(any, c.expected != nullptr);
        // The collider is read only after a hit, so an unexpected miss is reported above instead
        // of dereferencing an empty reference.
        if (any && c.expected)
        {
            EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
        }

        RaycastHit sphereHit;
        // The sweep must choose the same collider as the ray. At its start the sphere reaches only
        // z = 0.5, well short of the sensor.
        bool swept = s.world().sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, sphereHit, 100, c.mask, c.triggers);
        EXPECT_EQ(swept, c.expected != nullptr);
        if (swept && c.expected)
        {
            EXPECT_EQ(sphereHit.collider->gameObject().name(), c.expected);
        }
    }
}

TEST(PhysicsQuery, MaximumDistanceLineCastAndIgnoreRaycastLayer)
{
    QueryScene s;
    // The sensor's front is at z = 2.9, so a ray of 2.5 stops short while one of 3.5 reaches it
    // but not the layered wall at 4. The hit therefore also shows that triggers count by default.
    EXPECT_FALSE(s.world().raycast({0, 0, 0}, {0, 0, 1}, 2.5f));
    EXPECT_TRUE(s.world().raycast({0, 0, 0}, {0, 0, 1}, 3.5f));
    EXPECT_FALSE(s.world().linecast({0, 0, 0}, {0, 0, 2.5f}));
    RaycastHit hit;
    EXPECT_TRUE(s.world().linecast({0, 0, 0}, {0, 0, 10}, hit, LayerMask::Everything, QueryTriggerInteraction::Ignore));
    // The distance is a length along the line, not a fraction of it: 4, not 0.4 of the 10 units.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    // The default mask skips "Ignore Raycast".
    s.layered.gameObject().setLayer(LayerMask::IgnoreRaycastLayer);
    s.world().syncTransforms();
    EXPECT_TRUE(s.world().raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider.get(), &s.wall);
}

TEST(PhysicsQuery, RaycastAllIsSortedByDistance)
{
    QueryScene s;
    auto hits =
        s.world().raycastAll({0, 0, 0}, {0, 0, 1}, 100, LayerMask::Everything, QueryTriggerInteraction::Collide);
    // Each collider is expected once, at distances 2.9, 4 and 5. The size is asserted first
    // because the lines below index into the result.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider.get(), &s.sensor);
    EXPECT_EQ(hits[1].collider.get(), &s.layered);
    EXPECT_EQ(hits[2].collider.get(), &s.wall);
    EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST(PhysicsQuery, OverlapAndCheckSphereHonourMasksAndTriggers)
{
    QueryScene s;
    // Sorts the names so that the comparisons do not depend on the order in which overlaps are
    // returned.
    auto names = [](const std::vector<Ref<Collider>>& cs) {
        std::vector<std::string> out;
        for (auto& c : cs)
            out.push_back(c->gameObject().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    // A sphere at z = 4 of radius 1.2 reaches the trigger, the layered wall and the far wall.
    EXPECT_EQ(names(s.world().overlapSphere({0, 0, 4}, 1.2f, LayerMask::Everything, QueryTriggerInteraction::Collide)),
              (std::vector<std::string>{"layered", "sensor", "wall"}));
    EXPECT_EQ(names(s.world().overlapSphere({0, 0, 4}, 1.2f, LayerMask::Everything, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"layered", "wall"}));
    // Inverting the bit leaves every layer but 8 in the mask, which drops the layered wall while
    // the far wall, 0.2 inside the sphere, remains.
    EXPECT_EQ(names(s.world().overlapSphere({0, 0, 4}, 1.2f, ~LayerMask::layerBit(8), QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"wall"}));
    // This sphere spans z = 2.8 to 3.2 and touches nothing but the sensor, so the trigger argument
    // alone decides the result.
    EXPECT_TRUE(s.world().checkSphere({0, 0, 3}, 0.2f, LayerMask::Everything, QueryTriggerInteraction::Collide));
    EXPECT_FALSE(s.world().checkSphere({0, 0, 3}, 0.2f, LayerMask::Everything, QueryTriggerInteraction::Ignore));
    EXPECT_FALSE(s.world().checkSphere({0, 0, 0}, 0.5f));
}

TEST(PhysicsQuery, SphereCastSkipsWhatItStartsInside)
{
    QueryScene s;
    RaycastHit hit;
    // Starting inside the layered wall: the far wall is the first thing swept into.
    ASSERT_TRUE(s.world().sphereCast({0, 0, 4.5f}, 0.2f, {0, 0, 1}, hit, 100, LayerMask::Everything,
                                     QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider.get(), &s.wall);
    // The distance is how far the centre travels until the surface touches: 5 - 0.2 - 4.5 = 0.3.
    EXPECT_NEAR(hit.distance, 0.3f, 1e-2f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-2f);
}

TEST(PhysicsQuery, MeshHitsReportTheTriangle)
{
    PhysicsFixture s;
    auto mesh = std::make_shared<TriangleMesh>();
    // A flat square in the plane y = 0, cut along the diagonal x = z. Triangle 0 covers the half
    // where x > z and triangle 1 the other.
    mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    // The winding sets the normal: in both triangles, the edge to the second vertex crossed with
    // the edge to the third points to +y, the side the rays come from.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    s.object("ground", {0, 0, 0}).addComponent<MeshCollider>([&](MeshCollider& m) { m.mesh = mesh; });
    RaycastHit hit;
    ASSERT_TRUE(s.world().raycast({0.5f, 1, -0.5f}, {0, -1, 0}, hit, 5));
    // The index counts triangles, not entries of the index array: the second triangle is 1,
    // although its entries start at 3.
    EXPECT_EQ(hit.triangleIndex, 0);
    ASSERT_TRUE(s.world().raycast({-0.5f, 1, 0.5f}, {0, -1, 0}, hit, 5));
    EXPECT_EQ(hit.triangleIndex, 1);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, 1.0f, 1e-4f);
}

TEST(PhysicsQuery, BodyHitsNameTheirColliderAndBody)
{
    PhysicsFixture s;
    GameObject& o = s.object("crate", {0, 0, 5});
    // The box is shifted to z = 4, so its front at 3.5 lies nearer than the sphere around z = 5.
    // The hit has to name this collider and not just the body both belong to.
    auto& near = o.addComponent<BoxCollider>([](BoxCollider& b) { b.center = {0, 0, -1}; });
    o.addComponent<SphereCollider>();
    auto& rb = o.addComponent<Rigidbody>([](Rigidbody& r) { r.useGravity = false; });
    RaycastHit hit;
    // No step or sync has run yet, so colliders just added must already be visible to queries.
    ASSERT_TRUE(s.world().raycast({0, 0, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.collider.get(), &near);
    EXPECT_EQ(hit.rigidbody.get(), &rb);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

TEST(PhysicsQuery, MovedStaticCollidersAreSeenAfterAStepOrASync)
{
    PhysicsFixture s;
    BoxCollider& b = s.box("door", {0, 0, 5}, {2, 2, 1});
    EXPECT_TRUE(s.world().raycast({0, 0, 0}, {0, 0, 1}, 10));
    b.transform().setPosition({10, 0, 5});
    // A step brings the moved static collider up to date; the move back below uses
    // syncTransforms() instead, without advancing time.
    s.steps(1);
    EXPECT_FALSE(s.world().raycast({0, 0, 0}, {0, 0, 1}, 10));
    b.transform().setPosition({0, 0, 5});
    s.world().syncTransforms();
    EXPECT_TRUE(s.world().raycast({0, 0, 0}, {0, 0, 1}, 10));
    b.gameObject().setActive(false);
    // Switching the object or its collider off takes effect with neither a step nor a sync in
    // between.
    EXPECT_FALSE(s.world().raycast({0, 0, 0}, {0, 0, 1}, 10));
    b.gameObject().setActive(true);
    // The object is active again by now, so the next miss can only come from the disabled
    // collider.
    b.setEnabled(false);
    EXPECT_FALSE(s.world().raycast({0, 0, 0}, {0, 0, 1}, 10));
    b.setEnabled(true);
    // Scale reaches the shape too.
    b.transform().setLocalScale({1, 1, 4});
    s.world().syncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(s.world().raycast({0, 0, 0}, {0, 0, 1}, hit, 10));
    // Depth 1 scaled by 4 reaches 2 to each side of z = 5, which puts the front at 3.
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
}

TEST(PhysicsLayers, NamesAndMasks)
{
    Physics p;
    EXPECT_EQ(p.nameToLayer("Default"), 0);
    EXPECT_EQ(p.nameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(p.nameToLayer("Water"), 4);
    EXPECT_EQ(p.nameToLayer("UI"), 5);
    // A name that no layer carries gives -1.
    EXPECT_EQ(p.nameToLayer("Enemy"), -1);
    p.setLayerName(9, "Enemy");
    EXPECT_EQ(LayerMask::nameToLayer(p, "Enemy"), 9);
    // The mask is the union of one bit per name: 512 for layer 9 and 1 for layer 0, together 513.
    EXPECT_EQ(LayerMask::getMask(p, {"Enemy", "Default"}), (1u << 9) | 1u);
    LogCapture log;
    // An unknown name adds no bit and logs one warning, so the resulting mask matches nothing.
    EXPECT_EQ(p.getMask({"Nope"}), 0u);
    EXPECT_EQ(log.warnings(), 1);
    // The matrix is symmetric: set for 3 and 9, it reads the same for 9 and 3. Layer 3 still
    // collides with itself.
    p.setLayerCollision(3, 9, false);
    EXPECT_FALSE(p.getLayerCollision(9, 3));
    EXPECT_TRUE(p.getLayerCollision(3, 3));
}

// The caller in the way: a controller's capsule around the query origin, and
// a crate body (a box and a sphere) between it and a wall.
TEST(PhysicsQuery, QueriesLeaveOutTheCallersColliderOrBody)
{
    PhysicsFixture s;
    const Collider* wall = &s.box("wall", {0, 1, 5.5f}, {4, 4, 1});
    // With height 2 the capsule's centre is at y = 1, exactly the query origin. Rays and sweeps do
    // not report a collider they start inside, which is why the capsule is missing from the first
    // row's hits, but overlaps do.
    CharacterController& capsule = s.controller({0, 0, 0});
    GameObject& crateObject = s.object("crate", {0, 1, 3});
    auto& crateBox = crateObject.addComponent<BoxCollider>();
    auto& crateSphere = crateObject.addComponent<SphereCollider>([](SphereCollider& c) { c.center = {0, 0, 0.5f}; });
    auto& crate = crateObject.addComponent<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; });
    s.world().syncTransforms();

    struct Case
    {
        const char* name;
        // An empty value leaves nothing out. A collider leaves out that one shape, a body all the
        // colliders attached to it.
        QueryIgnore ignore;
        const Collider* first;             // nearest along the ray (and the sphere's sweep)
        std::vector<const Collider*> all;  // along the ray, nearest first
        std::vector<const Collider*> near; // overlapping the origin
    };
    // Along the ray the crate's box starts at z = 2.5, its sphere is centred at 3.5 and the wall
    // starts at 5. Ignoring just the box therefore uncovers the sphere of the same body, while
    // ignoring the body uncovers the wall.
    const Case cases[] = {
        {"nothing", {}, &crateBox, {&crateBox, &crateSphere, wall}, {&capsule}},
        {"the capsule", {.collider = &capsule}, &crateBox, {&crateBox, &crateSphere, wall}, {}},
        {"the crate's body", {.body = &crate}, wall, {wall}, {&capsule}},
        {"one of the crate's colliders", {.collider = &crateBox}, &crateSphere, {&crateSphere, wall}, {&capsule}},
    };
    const Vec3 origin{0, 1, 0};
    const Vec3 forward{0, 0, 1};
    const auto triggers = QueryTriggerInteraction::Ignore;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_TRUE(s.world().raycast(origin, forward, hit, 100, LayerMask::Everything, triggers, c.ignore));
        EXPECT_EQ(hit.collider.get(), c.first);
        std::vector<const Collider*> all;
        for (const RaycastHit& h :
             s.world().raycastAll(origin, forward, 100, LayerMask::Everything, triggers, c.ignore))
            all.push_back(h.collider.get());
        // Comparing whole vectors checks the order and also that nothing extra was hit.
        EXPECT_EQ(all, c.all);
        // The sweep starts inside the capsule either way; what it meets first does not change.
        ASSERT_TRUE(s.world().sphereCast(origin, 0.2f, forward, hit, 100, LayerMask::Everything, triggers, c.ignore));
        EXPECT_EQ(hit.collider.get(), c.first);
        // The line runs to z = 10, past the wall that no row ignores, so it is blocked in every
        // case.
        EXPECT_TRUE(s.world().linecast(origin, origin + forward * 10, LayerMask::Everything, triggers, c.ignore));

        std::vector<const Collider*> near;
        // A radius of 0.3 stays far from the crate, so the capsule is the only possible overlap.
        for (const Ref<Collider>& r : s.world().overlapSphere(origin, 0.3f, LayerMask::Everything, triggers, c.ignore))
            near.push_back(r.get());
        EXPECT_EQ(near, c.near);
        // checkSphere must agree with overlapSphere on whether anything is there.
        EXPECT_EQ(s.world().checkSphere(origin, 0.3f, LayerMask::Everything, triggers, c.ignore), !c.near.empty());
    }
}

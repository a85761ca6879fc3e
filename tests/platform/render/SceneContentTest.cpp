/*
 * Checks generated content by its data instead of by drawn pixels: meshes, textures, the jointed
 * figure with its poses, and trails. Tests that need a scene let the builder store pointers in
 * local variables while loadSceneNow runs, then read transforms and points through them. Where
 * time matters they step the runtime by fixed amounts, so the expected results follow from the
 * number of frames.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Humanoid.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"

#include <gtest/gtest.h>

namespace hf
{

TEST(Meshes, PrimitivesHaveConsistentArraysAndExpectedBounds)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        // Full extent on each axis, not half: a radius of 0.5 gives 1. A capsule's height of 2
        // includes its round ends.
        Vec3 size;
    };
    for (const Case& c :
         {Case{"box", Meshes::box({2, 1, 3}), {2, 1, 3}}, Case{"plane", Meshes::plane(4, 6, 3), {4, 0, 6}},
          Case{"quad", Meshes::quad(2, 1), {2, 1, 0}}, Case{"cylinder", Meshes::cylinder(0.5f, 2), {1, 2, 1}},
          Case{"sphere", Meshes::sphere(0.5f), {1, 1, 1}}, Case{"capsule", Meshes::capsule(0.5f, 2), {1, 2, 1}}})
    {
        const Mesh& m = *c.mesh;
        EXPECT_EQ(m.normals.size(), m.positions.size()) << c.name;
        EXPECT_EQ(m.uvs.size(), m.positions.size()) << c.name;
        // Asserts rather than expectations, because the winding check further down uses these
        // indices as subscripts.
        ASSERT_EQ(m.indices.size() % 3, 0u) << c.name;
        for (uint32_t i : m.indices)
            ASSERT_LT(i, m.positions.size()) << c.name;
        Vec3 size = m.bounds().size();
        // The tolerance leaves room for round shapes, whose flat facets can fall a little short of
        // the true radius.
        EXPECT_NEAR(size.x, c.size.x, 0.02f) << c.name;
        EXPECT_NEAR(size.y, c.size.y, 0.02f) << c.name;
        EXPECT_NEAR(size.z, c.size.z, 0.02f) << c.name;
        // Every triangle faces the way its vertex normals point.
        for (size_t t = 0; t < m.indices.size(); t += 3)
        {
            Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], d = m.positions[m.indices[t + 2]];
            // The cross product points to the side from which the triangle counts as front-facing,
            // and its length is twice the area. A near-zero length therefore means there is no
            // direction to compare.
            Vec3 n = Vec3::cross(b - a, d - a);
            if (n.sqrLength() < 1e-12f)
                continue; // degenerate at a pole
            // A positive dot product puts the face within 90 degrees of the normal of its first
            // vertex. A triangle wound the other way gives a negative one.
            ASSERT_GT(Vec3::dot(n, m.normals[m.indices[t]]), 0.0f) << c.name << " triangle " << t / 3;
        }
    }
}

TEST(ProceduralTextures, AreDeterministicAndTileAcrossTheirEdges)
{
    // The same size and seed must give the same bytes; the next seed must not.
    auto a = ProceduralTextures::concrete(64, 9), b = ProceduralTextures::concrete(64, 9);
    EXPECT_EQ(a->image().rgba, b->image().rgba);
    EXPECT_NE(ProceduralTextures::concrete(64, 10)->image().rgba, a->image().rgba);
    // The pattern repeats every 8 units, so x = 0 and x = 8 are the same point on the tile. A
    // difference there would show as a seam.
    for (float y : {0.1f, 0.37f, 0.8f})
        EXPECT_NEAR(tileableNoise(0.0f, y * 8, 8, 3), tileableNoise(8.0f, y * 8, 8, 3), 1e-5f);
    for (auto tex :
         {ProceduralTextures::noise(32, 1, Color::black(), Color::white()), ProceduralTextures::brick(32, 1),
          ProceduralTextures::tiles(32, 1), ProceduralTextures::paper(32, 1), ProceduralTextures::rust(32, 1)})
    {
        EXPECT_EQ(tex->width(), 32);
        EXPECT_FALSE(tex->image().empty());
    }
}

TEST(Humanoid, IsAssembledFromPartsWithSwingingLimbs)
{
    Runtime rt;
    GameObject* man = nullptr;
    rt.scenes().registerScene({"h", -1, [&](Scene& s) { man = &buildHumanoid(s, "Enemy", {}); }});
    rt.scenes().loadSceneNow("h");
    // Body parts are separate child objects with their own renderers, which is what allows limbs
    // to be turned one by one.
    EXPECT_GE(man->getComponentsInChildren<MeshRenderer>().size(), 8u);
    for (const char* limb : {"Body/Head", "Body/LeftArm", "Body/RightArm", "Body/LeftLeg", "Body/RightLeg"})
        EXPECT_TRUE(man->transform().find(limb)) << limb;
    // This finds the highest part centre, not the top of the mesh, so it stays below the figure's
    // full height.
    float top = 0;
    for (MeshRenderer* r : man->getComponentsInChildren<MeshRenderer>())
        top = std::max(top, r->transform().position().y);
    EXPECT_NEAR(top, 1.67f, 0.1f) << "head centre near the top of a 1.8 m figure";
    // A quarter of the way through the cycle at full strength. Two legs turned the same way would
    // have an angle of 0 between them, so 60 degrees needs them to swing apart.
    poseHumanoidWalk(*man, 0.25f, 1.0f);
    Quat left = man->transform().find("Body/LeftLeg")->localRotation();
    Quat right = man->transform().find("Body/RightLeg")->localRotation();
    EXPECT_GT(Quat::angle(left, right), 60.0f) << "legs swing opposite ways";
}

TEST(TrailRenderer, PointsExpireAfterTheirLifetime)
{
    Runtime rt;
    TrailRenderer* trail = nullptr;
    rt.scenes().registerScene({"t", -1, [&](Scene& s) {
                                   trail = &s.createObject("T").addComponent<TrailRenderer>(
                                       [](TrailRenderer& t) { t.time = 0.5f; });
                               }});
    rt.scenes().loadSceneNow("t");
    for (int i = 0; i < 10; ++i)
    {
        // Moving before the frame lets that frame record the new place, so the last point ends at
        // 10 * 0.1 = 1.
        trail->transform().translate({0.1f, 0, 0});
        rt.frame(0.1);
    }
    // With a life of 0.5 s and steps of 0.1 s, the points aged 0 to 0.5 remain, which makes six.
    // The margin of one covers rounding at the age limit.
    EXPECT_NEAR(double(trail->points().size()), 6.0, 1.0);
    EXPECT_NEAR(trail->points().back().position.x, 1.0f, 1e-4f);
    trail->emitting = false;
    // Six steps make 0.6 s, longer than any point lives, so nothing is left once no new points are
    // added.
    for (int i = 0; i < 6; ++i)
        rt.frame(0.1);
    EXPECT_TRUE(trail->points().empty());
    // The argument is an age in seconds: 0.25 of a 0.5 s life is halfway from the start width to
    // the end width.
    EXPECT_FLOAT_EQ(trail->widthAt(0.25f), Mathf::lerp(trail->startWidth, trail->endWidth, 0.5f));
}

} // namespace hf

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/render/HumanoidPoser.h"

namespace hf
{

TEST(HumanoidPoser, FollowsTheAnimatorStateShownOnTop)
{
    auto controller = std::make_shared<AnimatorController>();
    // States are added to the layer by this index. Idle comes first and is the state that plays
    // without a call to play.
    int layer = controller->addLayer("Base");
    for (const char* state : {"Idle", "Walk", "Kill"})
        controller->addState(layer, state, AnimationClip::make(state, 1.0f, true));
    Runtime rt;
    GameObject* man = nullptr;
    Animator* animator = nullptr;
    rt.scenes().registerScene({"h", -1, [&](Scene& s) {
                                   man = &buildHumanoid(s, "Enemy", {});
                                   animator =
                                       &man->addComponent<Animator>([&](Animator& a) { a.controller = controller; });
                                   // Added after the animator, so the animator is already on the
                                   // object when the poser arrives.
                                   man->addComponent<HumanoidPoser>();
                               }});
    rt.scenes().loadSceneNow("h");
    // The figure itself is never moved here, so a change in the hand's world z comes from the pose
    // alone.
    auto handZ = [&] { return man->transform().find("Body/RightArm/Hand")->position().z; };
    auto legAngle = [&] {
        return Quat::angle(man->transform().find("Body/LeftLeg")->localRotation(),
                           man->transform().find("Body/RightLeg")->localRotation());
    };
    for (int i = 0; i < 30; ++i)
        rt.frame(1.0 / 60);
    EXPECT_LT(legAngle(), 1.0f) << "idle stands";
    // Taken after half a second of idling, as the reference for the reach measured at the end.
    float restingHand = handZ();

    animator->play("Walk");
    for (int i = 0; i < 45; ++i) // three quarters of a cycle: legs far apart
        rt.frame(1.0 / 60);
    EXPECT_GT(legAngle(), 30.0f);

    animator->play("Kill");
    for (int i = 0; i < 60; ++i)
        rt.frame(1.0 / 60);
    EXPECT_GT(handZ(), restingHand + 0.4f) << "arms reach forward";
}

TEST(HumanoidPoser, PoseIsSymmetricAndScalesWithTheWeights)
{
    // With all weights at zero the legs hang straight, even at a phase where a walk would swing
    // them.
    HumanoidPose still = humanoidPose(0.25f, 0, 0, 0);
    EXPECT_FLOAT_EQ(still.leftLeg, 0.0f);
    // Both use the same phase, so differences between walk and run come from the weights and not
    // from the moment in the cycle.
    HumanoidPose walk = humanoidPose(0.25f, 1, 0, 0), run = humanoidPose(0.25f, 0, 1, 0);
    EXPECT_FLOAT_EQ(walk.leftLeg, -walk.rightLeg);
    EXPECT_FLOAT_EQ(walk.leftArm, -walk.leftLeg) << "arms swing against the legs";
    EXPECT_GT(run.leftLeg, walk.leftLeg);
    EXPECT_GT(run.lean, walk.lean);
}

} // namespace hf

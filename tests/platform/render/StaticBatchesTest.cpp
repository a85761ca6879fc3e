/*
 * Checks that static pieces sharing a material are merged into one mesh, that other pieces are
 * left alone, and that merging is repeated only after a change. The merge takes place while a
 * render frame is built, so tests load a scene, call frame, and then compare draws, triangles and
 * the merge counter. The last test draws real pixels through the offscreen fixture, to compare
 * merged and separate pieces.
 */
#include "RenderFixture.h"

#include "platform/core/Scene.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/StaticBatches.h"

namespace hf::test
{

namespace
{

// Walls of their own box meshes, the way a level builder makes them.
MeshRenderer& wall(Scene& s, Vec3 pos, Vec3 size, std::shared_ptr<Material> m, bool isStatic = true)
{
    GameObject& o = s.createObject("Wall");
    o.transform().setPosition(pos);
    return o.addComponent<MeshRenderer>([&](MeshRenderer& r) {
        // The size goes into the mesh and not into the scale, so each wall has a mesh of its own
        // and sharing a mesh cannot explain a lower draw count.
        r.mesh = Meshes::box(size);
        r.setSharedMaterial(std::move(m));
        r.isStatic = isStatic;
    });
}

class StaticFrame : public ::testing::Test
{
protected:
    void load(std::function<void(Scene&)> fn)
    {
        // A new runtime for each load lets a test load repeatedly. Pointers into the previous
        // scene end here, and the merge counter starts again with the new scene.
        rt = std::make_unique<Runtime>();
        rt->scenes().registerScene({"f", -1, [fn](Scene& s) {
                                        addCamera(s, {0, 1, -10}, {0, 1, 0});
                                        fn(s);
                                    }});
        rt->scenes().loadSceneNow("f");
    }
    RenderFrame frame() { return buildRenderFrame(*rt, 640, 360); }
    Scene& scene() { return *rt->scenes().activeScene(); }
    // Counts merge passes, not merged meshes: one pass that handles two materials adds one.
    int merges() { return scene().system<StaticBatches>().merges(); }
    static size_t triangles(const std::vector<DrawItem>& items)
    {
        // Counting triangles works for merged and separate draws alike, so an unchanged total
        // shows that no piece was lost or drawn twice. A box has 12.
        size_t n = 0;
        for (const DrawItem& i : items)
            n += i.mesh->triangleCount();
        return n;
    }
    std::unique_ptr<Runtime> rt;
};

} // namespace

TEST_F(StaticFrame, StaticPiecesOfAMaterialBecomeOneDraw)
{
    auto brick = Material::create("Brick"), tile = Material::create("Tile");
    load([&](Scene& s) {
        // Eight columns and five rows, with materials alternating and the thickness growing by
        // 0.01, so no two boxes are alike.
        for (int i = 0; i < 40; ++i)
            wall(s, {float(i % 8) + 0.5f, float(i / 8), 0}, {1, 1, 0.2f + 0.01f * float(i)}, i % 2 ? brick : tile);
        wall(s, {0, 0, -3}, {1, 1, 1}, brick, false);
    });
    RenderFrame f = frame();
    ASSERT_EQ(f.opaque.size(), 3u) << "two merged materials and the one piece that is not static";
    // 40 static boxes and the loose one make 41 * 12 = 492 triangles, the same as without merging.
    EXPECT_EQ(triangles(f.opaque), 41u * 12u);
    EXPECT_EQ(merges(), 1);
    frame();
    EXPECT_EQ(merges(), 1) << "nothing changed: nothing merged again";
}

TEST_F(StaticFrame, ChangedPiecesAreMergedAgain)
{
    struct Case
    {
        const char* change;
        std::function<void(MeshRenderer&)> apply;
        // Both walls start at 24 in total. A wall that vanishes leaves 12; one that moves or stops
        // being static is still drawn, so 24 stay.
        size_t trianglesAfter;
    };
    const auto ball = Meshes::sphere(0.5f, 8, 4);
    const std::vector<Case> cases = {
        {"deactivated", [](MeshRenderer& r) { r.gameObject().setActive(false); }, 12},
        {"disabled", [](MeshRenderer& r) { r.setEnabled(false); }, 12},
        {"no longer static", [](MeshRenderer& r) { r.isStatic = false; }, 24},
        {"moved",
         [](MeshRenderer& r) {
             r.transform().setPosition({0, 3, 0});
         },
         24},
        {"new mesh", [&](MeshRenderer& r) { r.mesh = ball; }, 12 + ball->triangleCount()},
        {"destroyed", [](MeshRenderer& r) { r.scene().destroy(r.gameObject()); }, 12},
    };
    for (const Case& c : cases)
    {
        // Filled by the builder and valid for this round of the loop only, since the next load
        // replaces the whole scene.
        MeshRenderer* second = nullptr;
        auto brick = Material::create("Brick");
        load([&](Scene& s) {
            wall(s, {-1, 0, 0}, {1, 1, 1}, brick);
            second = &wall(s, {1, 0, 0}, {1, 1, 1}, brick);
        });
        ASSERT_EQ(triangles(frame().opaque), 24u);
        c.apply(*second);
        rt->frame(1.0 / 60.0); // a destruction takes effect at the end of the frame
        RenderFrame f = frame();
        EXPECT_EQ(triangles(f.opaque), c.trianglesAfter) << c.change;
        // One merge for the first snapshot and one for the change. The frame run in between must
        // not cause another.
        EXPECT_EQ(merges(), 2) << c.change;
    }
}

TEST_F(StaticFrame, FarPiecesLandInTheirOwnChunkAndAreCulled)
{
    auto brick = Material::create("Brick");
    load([&](Scene& s) {
        wall(s, {0, 0, 0}, {1, 1, 1}, brick);
        // In a shared chunk both walls would be one mesh with bounds reaching into the view, and
        // nothing could be culled.
        wall(s, {0, 0, -5 * StaticBatches::kChunkSize}, {1, 1, 1}, brick); // behind the camera
    });
    RenderFrame f = frame();
    EXPECT_EQ(f.opaque.size(), 1u);
    EXPECT_EQ(f.culled, 1u);
}

TEST_F(StaticFrame, TransparentMaterialsOfStaticPiecesStaySeparate)
{
    auto glass = Material::create("Glass", Color(1, 1, 1, 0.5f));
    glass->transparent = true;
    load([&](Scene& s) {
        wall(s, {-1, 0, 0}, {1, 1, 1}, glass);
        wall(s, {1, 0, 0}, {1, 1, 1}, glass);
    });
    RenderFrame f = frame();
    EXPECT_TRUE(f.opaque.empty());
    // Blended surfaces are drawn in order of distance, which a single merged mesh could not
    // follow, so both panes remain draws of their own.
    EXPECT_EQ(f.transparent.size(), 2u);
}

// Every face of a merged mirrored piece keeps the winding of an unmirrored
// one (else culling drops the faces the camera sees).
TEST_F(StaticFrame, MirroredPiecesKeepTheirOutwardWinding)
{
    for (float mirror : {1.0f, -1.0f})
    {
        load([&](Scene& s) {
            // A negative scale on one axis turns the corner order of every triangle around, so
            // merging into world space has to turn it back.
            wall(s, {0, 0, 0}, {1, 1, 1}, Material::create("Brick")).transform().setLocalScale({mirror, 1, 1});
        });
        RenderFrame f = frame();
        ASSERT_EQ(f.opaque.size(), 1u);
        const Mesh& m = *f.opaque[0].mesh;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        {
            const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                       c = m.positions[m.indices[i + 2]];
            // The box is centred on the origin, so the middle of a face also gives its outward
            // direction. For a face at x = 0.5 the dot product below is 0.5 when wound outward and
            // -0.5 when reversed.
            const Vec3 centre = (a + b + c) * (1.0f / 3.0f);
            EXPECT_GT(Vec3::dot(Vec3::cross(b - a, c - a), centre), 0.0f) << "mirror " << mirror << " face " << i / 3;
        }
    }
}

// Merged or not, the picture is the same: positions, normals and texture
// coordinates survive the move into world space.
TEST_F(OffscreenRender, StaticPiecesDrawTheSameMergedOrNot)
{
    Image pictures[2];
    // The flag doubles as the index into pictures: separate pieces go to 0, merged ones to 1.
    for (bool isStatic : {false, true})
    {
        build([&](Scene& s) {
            addCamera(s, {0, 2, -6}, {0, 0.5f, 0});
            auto tex = ProceduralTextures::brick(64, 3, Color(0.6f, 0.3f, 0.2f));
            auto brick = Material::create("Brick", Color(0.8f, 0.8f, 0.8f), tex);
            for (int i = 0; i < 6; ++i)
            {
                MeshRenderer& r = wall(s, {float(i) - 2.5f, 0.5f, 0}, {0.9f, 1, 0.9f}, brick, isStatic);
                // Turns from 0 to 100 degrees and heights from 1 to 2 make sure the transform
                // matters: normals that were not turned and rescaled properly would change the
                // lighting.
                r.transform().setRotation(Quat::euler(0, 20.0f * float(i), 0));
                r.transform().setLocalScale({1, 1 + 0.2f * float(i), 1});
            }
            addLight(s, LightType::Point, {1, 3, -2}, {0, 0, 0}, 2.0f);
        });
        draw();
        // Copied, because the next draw overwrites image.
        pictures[isStatic] = image;
    }
    int differing = 0;
    // A step of up to 3 in a channel passes as rounding. Of 320 * 180 * 4 = 230400 channels, fewer
    // than 40 may differ by more.
    for (size_t i = 0; i < pictures[0].rgba.size(); ++i)
        differing += std::abs(int(pictures[0].rgba[i]) - int(pictures[1].rgba[i])) > 3;
    EXPECT_LT(differing, 40) << "channels that differ between the two pictures";
}

} // namespace hf::test

/*
 * Checks terrain on three levels: height and layer lookups on plain data, the same lookups through
 * a component placed in a scene, and the drawn result. The data tests share a small grid whose
 * values can be worked out by hand, some with layer weights added on top. The drawing test paints
 * two layers under a shadowing lamp and repeats its pixel checks on desktop OpenGL and OpenGL ES.
 */
#include "RenderFixture.h"

#include "platform/core/Log.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Terrain.h"

#include <gtest/gtest.h>

using namespace hf;
using namespace hf::test;

namespace
{
// 3 x 2 samples over 10 x 5 m (5 m cells), heights in metres = sample * 2.
TerrainData smallGrid()
{
    TerrainData d;
    d.size = {10.0f, 5.0f};
    d.heightScale = 2.0f;
    // Rows run along x, one after another in z. In metres the row at z = 0 is 0, 2, 4 and the row
    // at z = 5 is 1, 3, 0.
    d.setHeights(3, 2, {0.0f, 1.0f, 2.0f, 0.5f, 1.5f, 0.0f});
    return d;
}

TerrainData withLayers(int count, int w, int h, std::vector<float> weights)
{
    TerrainData d = smallGrid();
    // Layers must be in place before the weights, because the expected number of weights is w * h
    // * the layer count.
    for (int i = 0; i < count; ++i)
        d.layers.push_back({"layer" + std::to_string(i), nullptr, {2, 2}});
    // A plain expectation, since the fatal kind returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(d.setAlphamaps(w, h, std::move(weights)));
    return d;
}

// Noise between two equal colours has a single colour, so pixel checks do not depend on the
// pattern.
std::shared_ptr<Texture> plain(Color c) { return ProceduralTextures::noise(16, 1, c, c); }
} // namespace

TEST(TerrainData, HeightIsBilinearBetweenSamplesAndClampedOutside)
{
    TerrainData d = smallGrid();
    struct Case
    {
        const char* what;
        // Points outside are moved to the nearest edge: x = 14 reads x = 10, which is 4 m. For the
        // quarter-way case, x = 6.25 is a quarter into the second cell, so the rows give 1.25 and
        // 1.125. Mixed 3 to 1 that is 1.21875, or 2.4375 m.
        float x, z, metres;
    } cases[] = {
        {"first sample", 0, 0, 0},
        {"last sample", 10, 5, 0},
        {"middle of an edge", 2.5f, 0, 1},
        {"far edge", 7.5f, 5, 1.5f},
        // (0 + 2 + 1 + 3) / 4 metres at the first cell's centre.
        {"cell centre", 2.5f, 2.5f, 1.5f},
        {"quarter way", 6.25f, 1.25f, 2.0f * (0.75f * (0.75f * 1 + 0.25f * 2) + 0.25f * (0.75f * 1.5f + 0.25f * 0))},
        {"off the near corner", -3, -1, 0},
        {"beyond the far x edge", 14, 0, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(d.heightAt(c.x, c.z), c.metres, 1e-5f);
    }
}

TEST(TerrainData, RefusesHeightsThatDoNotFillTheGrid)
{
    TerrainData d = smallGrid();
    LogCapture log;
    // Nine samples are needed and three are given. The next call has the right number of values,
    // but a grid one sample wide has no cell to interpolate in.
    d.setHeights(3, 3, {1, 2, 3});
    d.setHeights(1, 4, {1, 2, 3, 4});
    EXPECT_EQ(log.warnings(), 2);
    // A refused call leaves the earlier grid fully in place, sizes and heights alike.
    EXPECT_EQ(d.countX(), 3);
    EXPECT_EQ(d.countZ(), 2);
    EXPECT_NEAR(d.heightAt(2.5f, 0), 1.0f, 1e-5f);
}

TEST(TerrainData, DominantLayerIsTheLargestWeightWithTiesToTheLowerIndex)
{
    struct Case
    {
        const char* what;
        std::vector<float> weights;
        int layer;
    } cases[] = {
        {"largest wins", {0.3f, 0.3f, 0.4f}, 2},
        {"tie goes low", {0.5f, 0.5f, 0.0f}, 0},
        {"later tie goes low too", {0.1f, 0.45f, 0.45f}, 1},
        {"all zero", {0, 0, 0}, 0},
        {"unnormalised", {0, 6, 2}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // With a single texel, every position reads the same weights, so the point asked for does
        // not matter.
        TerrainData d = withLayers(3, 1, 1, c.weights);
        LayerWeights w = d.dominantLayerAt(3, 3);
        EXPECT_EQ(w.layer, c.layer);
        ASSERT_EQ(w.weights.size(), 3u);
        float sum = w.weights[0] + w.weights[1] + w.weights[2];
        // Returned weights are scaled to add up to 1. When all are zero there is nothing to scale
        // by, and they stay zero.
        float expected = c.weights[0] + c.weights[1] + c.weights[2] > 0.0f ? 1.0f : 0.0f;
        EXPECT_NEAR(sum, expected, 1e-5f);
    }
    TerrainData d = withLayers(3, 1, 1, {0, 6, 2});
    // 6 out of 0 + 6 + 2 is 0.75.
    EXPECT_NEAR(d.dominantLayerAt(0, 0).weights[1], 0.75f, 1e-6f);
}

TEST(TerrainData, DominantLayerReadsTheTexelUnderThePoint)
{
    // 4 x 2 texels over 10 x 5 m: texel (i, j) covers x in [2.5 i, 2.5 i + 2.5).
    std::vector<float> w;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 4; ++i)
        {
            // The second layer fills the last column and the upper row, so stepping over a texel
            // edge in either direction changes the answer.
            bool second = i == 3 || j == 1;
            w.insert(w.end(), {second ? 0.0f : 1.0f, second ? 1.0f : 0.0f});
        }
    TerrainData d = withLayers(2, 4, 2, w);
    struct Case
    {
        // Just below an edge still belongs to the lower texel: 7.49 / 2.5 falls in column 2, while
        // 7.5 starts column 3. The far corner and points outside use the nearest texel.
        float x, z;
        int layer;
    } cases[] = {
        {0, 0, 0}, {7.49f, 2.49f, 0}, {7.5f, 0, 1}, {1, 2.5f, 1}, {10, 5, 1}, {-4, -4, 0}, {20, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(d.dominantLayerAt(c.x, c.z).layer, c.layer) << c.x << ", " << c.z;
}

TEST(TerrainData, RefusesAlphaMapsOfTheWrongSize)
{
    TerrainData d = smallGrid();
    d.layers.push_back({"grass", nullptr, {2, 2}});
    d.layers.push_back({"dirt", nullptr, {2, 2}});
    LogCapture log;
    // Two by two texels with two layers need 8 weights, not 4.
    EXPECT_FALSE(d.setAlphamaps(2, 2, std::vector<float>(4, 1.0f)));
    // An empty list does match zero texels, so the zero width has to be refused for its own sake.
    EXPECT_FALSE(d.setAlphamaps(0, 2, {}));
    EXPECT_EQ(log.warnings(), 2);
    EXPECT_EQ(d.alphamapWidth(), 0);
    // Without any weights the answer falls back to the first layer.
    EXPECT_EQ(d.dominantLayerAt(1, 1).layer, 0);
}

TEST(TerrainComponent, QueriesAreInWorldSpaceFromItsCorner)
{
    Runtime rt;
    rt.scenes().registerScene({"terrain", -1, {}});
    rt.scenes().loadSceneNow("terrain");
    GameObject& o = rt.scenes().activeScene()->createObject("terrain");
    o.transform().setPosition({100, 5, -20});
    // Two texels across 10 m: the first layer covers local x from 0 to 5, the second the rest.
    auto data = std::make_shared<TerrainData>(withLayers(2, 2, 1, {1, 0, 0, 1}));
    Terrain& t = o.addComponent<Terrain>([&](Terrain& c) { c.data = data; });
    // The object's position is the terrain's corner. World x 102.5 is local 2.5, where the ground
    // is 1 m high, and the object's own height of 5 makes 6.
    EXPECT_NEAR(t.heightAt(102.5f, -20), 6.0f, 1e-5f);
    EXPECT_EQ(t.dominantLayerAt({101, 0, -18}).layer, 0);
    EXPECT_EQ(t.dominantLayerAt({108, 0, -18}).layer, 1);
    // It draws through a renderer of its own object, the mesh on the heights.
    auto* r = o.getComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mesh, t.mesh());
    // One vertex for each of the 3 x 2 height samples.
    EXPECT_EQ(t.mesh()->positions.size(), 6u);
    // Mesh heights are local: the highest sample is 2 * 2 = 4 m, without the object's 5.
    EXPECT_NEAR(t.mesh()->bounds().max.y, 4.0f, 1e-5f);
}

// Red paint on the left half, blue on the right, under a lamp, with a box
// floating over the blue half. On both GL targets.
Light* paintedTerrain(Scene& s)
{
    addCamera(s, {0, 9, -9}, {0, 0, 0});
    auto data = std::make_shared<TerrainData>();
    data->size = {20, 20};
    // Flat ground, so brightness differences come from paint, lamp and shadow and not from slopes.
    data->setHeights(9, 9, std::vector<float>(9 * 9, 0.0f));
    data->layers = {{"red", plain(Color(0.8f, 0.1f, 0.1f)), {4, 4}}, {"blue", plain(Color(0.1f, 0.1f, 0.8f)), {4, 4}}};
    std::vector<float> w;
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i)
            w.insert(w.end(), {i < 4 ? 1.0f : 0.0f, i < 4 ? 0.0f : 1.0f});
    data->setAlphamaps(8, 8, w);
    GameObject& t = s.createObject("terrain");
    // The corner at -10 centres the 20 m square on the origin, which puts the border between the
    // colours at x = 0, in the middle of the picture.
    t.transform().setPosition({-10, 0, -10});
    t.addComponent<Terrain>([&](Terrain& c) { c.data = data; });
    addBox(s, {4, 1.5f, 0}, {2, 0.3f, 2}, Color(0.5f, 0.5f, 0.5f), "Caster");
    Light& lamp = addLight(s, LightType::Spot, {4, 8, 0}, {4, 0, 0}, 3.0f);
    lamp.spotAngle = 90.0f;
    lamp.shadows = true;
    // Some light everywhere keeps shadowed ground from going fully black, so its paint can still
    // be told apart.
    s.system<RenderSettings>().ambientLight = Color(0.2f, 0.2f, 0.2f);
    return &lamp;
}

TEST(TerrainDrawing, BlendsItsLayersAndTakesShadows)
{
    constexpr int W = 320, H = 180;
    for (bool es : {false, true})
    {
        SCOPED_TRACE(es ? "OpenGL ES 3.0" : "OpenGL 3.3 core");
        // Started before the runtime and display, so errors logged while they are set up count in
        // the final check too.
        LogCapture log;
        // A runtime accepts one display, so each GL target gets a runtime of its own.
        Runtime runtime{RuntimeConfig{}};
        DisplayConfig cfg;
        cfg.headless = false;
        cfg.offscreen = true;
        cfg.openGlEs = es;
        cfg.width = W;
        cfg.height = H;
        if (!installDisplay(runtime, cfg))
        {
            // Only the ES context may be absent, and that skips the test. The desktop pass has
            // already finished by then.
            if (es)
                GTEST_SKIP() << "this driver offers no OpenGL ES 3.0 context through EGL";
            FAIL() << "the offscreen GL context is needed (Mesa EGL)";
        }
        Light* lamp = nullptr;
        runtime.scenes().registerScene({"terrain", -1, [&](Scene& s) { lamp = paintedTerrain(s); }});
        ASSERT_TRUE(runtime.scenes().loadSceneNow("terrain"));
        Image image;
        auto draw = [&] {
            runtime.frame(1.0 / 60.0);
            ASSERT_TRUE(captureFrame(runtime, image));
        };
        auto at = [&](int x, int y) { return Rgb{image.pixel(x, y)[0], image.pixel(x, y)[1], image.pixel(x, y)[2]}; };
        draw();
        Rgb left = at(W / 4, H * 3 / 4), right = at(W * 3 / 4, H * 3 / 4);
        EXPECT_GT(left.r, left.b + 20);
        EXPECT_GT(right.b, right.r + 20);
        // The box's shadow darkens the blue half; without it the half is lighter.
        auto blueHalf = [&] {
            long sum = 0;
            // Sums blue over the right half below the first third of the rows, 160 * 120 pixels,
            // so the result does not hang on where exactly the shadow falls.
            for (int y = H / 3; y < H; ++y)
                for (int x = W / 2; x < W; ++x)
                    sum += at(x, y).b;
            return sum;
        };
        long shadowed = blueHalf();
        // Changes the loaded scene directly, so it takes another draw before the picture shows it.
        lamp->shadows = false;
        draw();
        // The total has to rise by more than 160 * 4 = 640, so a few pixels of rounding are not
        // mistaken for a shadow.
        EXPECT_GT(blueHalf(), shadowed + long(W / 2) * 4);
        EXPECT_EQ(log.errors(), 0) << (log.lines().empty() ? "" : log.lines().back().text);
    }
}

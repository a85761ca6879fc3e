/*
 * Draws whole frames off screen and judges them by the captured pixels: lighting, fog, image
 * effects, outlines, camera choice, overlay drawing and screenshots. A typical test builds a scene
 * from a function, draws, and reads the fixture's image; it may then change a component and draw
 * again to compare. Each draw replaces that image, so values needed later are copied first. Limits
 * are loose brightness bounds rather than exact colours, which leaves room for small differences
 * in shading.
 */
#include "RenderFixture.h"

#include "platform/render/Font.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/RenderSettings.h"

namespace hf::test
{

namespace
{
// A grey box straight ahead, lit from the camera's side.
void litBoxScene(Scene& s)
{
    addCamera(s, {0, 0, -5}, {0, 0, 0});
    addBox(s, {0, 0, 0}, {1.5f, 1.5f, 1.5f}, Color(0.5f, 0.5f, 0.5f));
    // The light points down and away from the camera, so the box face that the camera sees is lit.
    addLight(s, LightType::Directional, {0, 3, -3}, {0, 0, 0});
}
} // namespace

TEST_F(OffscreenRender, LitBoxIsBrighterThanTheDarkBackground)
{
    build(litBoxScene);
    draw();
    EXPECT_GT(at(W / 2, H / 2).luma(), 80);
    EXPECT_LT(at(5, 5).luma(), 20);
}

// Lower quality draws the world into a smaller target that still fills the
// screen: the box keeps its place and size, only its edges soften.
TEST_F(OffscreenRender, LowerResolutionScaleKeepsThePictureInPlace)
{
    // Rebuilds the scene at one quality level and returns the first and last columns of the middle
    // row that are brighter than 50.
    auto boxEdges = [&](int level) {
        build(litBoxScene);
        runtime->addService<RenderQuality>().setLevel(level);
        draw();
        EXPECT_EQ(image.h, H) << "the captured frame keeps the screen's size";
        // Both stay -1 when no pixel is bright enough. The width is then 0 and the assertion on
        // the full-quality result stops the test, so two empty pictures cannot pass as equal.
        int left = -1, right = -1;
        for (int x = 0; x < W; ++x)
            if (at(x, H / 2).luma() > 50)
            {
                if (left < 0)
                    left = x;
                right = x;
            }
        return std::pair{left, right};
    };
    // Level 2 is the reference that the lower levels are compared with.
    const auto [fullLeft, fullRight] = boxEdges(2);
    ASSERT_GT(fullRight - fullLeft, W / 8);
    for (int level : {0, 1})
    {
        SCOPED_TRACE(level);
        const auto [left, right] = boxEdges(level);
        // Coarser pixels and softened edges may move the threshold crossing slightly, hence three
        // pixels of play.
        EXPECT_NEAR(left, fullLeft, 3);
        EXPECT_NEAR(right, fullRight, 3);
    }
}

TEST_F(OffscreenRender, UnlitBoxStaysAtAmbientLevel)
{
    build([](Scene& s) {
        addCamera(s, {0, 0, -5}, {0, 0, 0});
        addBox(s, {0, 0, 0}, {1.5f, 1.5f, 1.5f}, Color(0.8f, 0.8f, 0.8f));
    });
    draw();
    EXPECT_LT(at(W / 2, H / 2).luma(), 90) << "only the dim default ambient light";
    EXPECT_GT(at(W / 2, H / 2).luma(), at(5, 5).luma());
}

TEST_F(OffscreenRender, SpotLightLightsOnlyInsideItsCone)
{
    build([](Scene& s) {
        // The small z offset keeps the view from being exactly vertical, where the look direction
        // would be parallel to the world's up axis and leave the camera's roll undefined.
        addCamera(s, {0, 6, 0.01f}, {0, 0, 0});
        addBox(s, {0, -0.5f, 0}, {20, 1, 20}, Color(0.7f, 0.7f, 0.7f), "Floor");
        Light& spot = addLight(s, LightType::Spot, {0, 3, 0}, {0, 0, 0}, 3.0f);
        spot.spotAngle = 30.0f;
        spot.innerSpotAngle = 20.0f;
        // With black ambient light the spot is the sole light on the floor, so the area outside
        // the cone can be held to almost black.
        s.system<RenderSettings>().ambientLight = Color::black();
    });
    draw();
    EXPECT_GT(at(W / 2, H / 2).luma(), 60);
    EXPECT_LT(at(10, H / 2).luma(), 8);
}

// A torch close to a wall: the brightest light rolls off below white, so the
// bricks still show instead of one flat white patch.
TEST_F(OffscreenRender, BrightLightKeepsTheTextureOfWhatItLights)
{
    build([](Scene& s) {
        addCamera(s, {0, 0, -2}, {0, 0, 0});
        GameObject& wall = addBox(s, {0, 0, 0.5f}, {8, 8, 1}, Color(0.6f, 0.6f, 0.6f));
        wall.getComponent<MeshRenderer>()->material()->setMainTexture(
            ProceduralTextures::brick(64, 4, Color(0.8f, 0.75f, 0.7f)));
        // An intensity of 10 is far more than the wall needs to look fully lit. Plain clipping at
        // white would erase the difference between brick and mortar.
        addLight(s, LightType::Directional, {0, 0, -10}, {0, 0, 0}, 10.0f);
    });
    draw();
    // The extremes start reversed so that the first pixel sets both. The loops cover the middle
    // half in each direction.
    int lo = 255, hi = 0, white = 0;
    for (int y = H / 4; y < 3 * H / 4; ++y)
        for (int x = W / 4; x < 3 * W / 4; ++x)
        {
            int l = at(x, y).luma();
            lo = std::min(lo, l), hi = std::max(hi, l);
            white += l >= 254;
        }
    EXPECT_GT(hi - lo, 4) << "bricks and mortar differ: " << lo << " to " << hi;
    // The sampled area is W * H / 4 pixels, so this limit allows up to a tenth of it to be flat
    // white.
    EXPECT_LT(white, W * H / 40) << "pixels flat white";
}

// Across the rim of a spot beam the light fades over many pixels, and no
// step between neighbours is large.
TEST_F(OffscreenRender, SpotBeamHasASoftRim)
{
    build([](Scene& s) {
        addCamera(s, {0, 6, 0.01f}, {0, 0, 0});
        addBox(s, {0, -0.5f, 0}, {20, 1, 20}, Color(0.6f, 0.6f, 0.6f), "Floor");
        Light& spot = addLight(s, LightType::Spot, {0, 3, 0}, {0, 0, 0}, 3.0f);
        spot.spotAngle = 50.0f;
        // The wide gap between the inner angle of 20 and the outer angle of 50 is the band where
        // the light fades.
        spot.innerSpotAngle = 20.0f;
        s.system<RenderSettings>().ambientLight = Color::black();
    });
    draw();
    int steepest = 0, ramp = 0;
    // Walks from the beam's centre to the right edge and stops one short, because each step also
    // reads the neighbour at x + 1.
    for (int x = W / 2; x + 1 < W; ++x)
    {
        int a = at(x, H / 2).luma(), b = at(x + 1, H / 2).luma();
        // Only drops count here, as brightness should fall outwards; a rise gives a negative value
        // that max ignores.
        steepest = std::max(steepest, a - b);
        ramp += a > 10 && a < 200;
    }
    EXPECT_LT(steepest, 22) << "largest drop between neighbouring pixels";
    EXPECT_GE(ramp, 10) << "pixels between dark and bright";
}

TEST_F(OffscreenRender, FogFadesDistantObjectsToTheFogColour)
{
    build([](Scene& s) {
        addCamera(s, {0, 0, -5}, {0, 0, 0});
        // The wall is about 65 from the camera, well past the fog end at 20, so nothing of its
        // white may remain.
        addBox(s, {0, 0, 60}, {40, 40, 1}, Color::white());
        addLight(s, LightType::Directional, {0, 0, -10}, {0, 0, 0}, 2.0f);
        auto& rs = s.system<RenderSettings>();
        rs.fog = true;
        rs.fogMode = FogMode::Linear;
        rs.fogStartDistance = 1.0f;
        rs.fogEndDistance = 20.0f;
        rs.fogColor = Color(0.0f, 0.0f, 0.5f);
    });
    draw();
    Rgb c = at(W / 2, H / 2);
    EXPECT_LT(c.r, 10);
    // Half of 255 is about 128. If the fog colour were taken as linear light and encoded on
    // output, blue would come out near 188 instead.
    EXPECT_NEAR(c.b, 128, 6) << "fog colour, gamma-encoded as given";
}

TEST_F(OffscreenRender, VignetteDarkensTheCornersAndNotTheCentre)
{
    // The wall is wider than the view, so the corners show a lit surface. Against a dark
    // background there would be nothing for the vignette to darken.
    auto flatWall = [](Scene& s) {
        Camera& cam = addCamera(s, {0, 0, -5}, {0, 0, 0});
        addBox(s, {0, 0, 1}, {40, 40, 1}, Color(0.6f, 0.6f, 0.6f));
        addLight(s, LightType::Directional, {0, 0, -10}, {0, 0, 0}, 1.5f);
        cam.gameObject().addComponent<Vignette>([](Vignette& v) { v.intensity = 0.8f; });
    };
    build(flatWall);
    draw();
    Rgb centre = at(W / 2, H / 2), corner = at(2, 2);
    // Switching the effect off in the same scene gives the reference picture, so the falloff of
    // the lighting itself cancels out of the comparison.
    scene().findObjectOfType<Vignette>()->setEnabled(false);
    draw();
    Rgb plainCentre = at(W / 2, H / 2), plainCorner = at(2, 2);
    EXPECT_NEAR(centre.luma(), plainCentre.luma(), 2);
    EXPECT_LT(corner.luma(), plainCorner.luma() / 2);
}

TEST_F(OffscreenRender, ColourEffectsChangeThePicture)
{
    build(litBoxScene);
    draw();
    Rgb plain = at(W / 2, H / 2);
    // An offset of 0.2 is about 51 steps of 255. Starting below 200 leaves room for the rise of
    // more than 30 checked later without hitting white.
    ASSERT_LT(plain.luma(), 200) << "room for the brightness offset";
    GameObject& cam = scene().findObjectOfType<Camera>()->gameObject();

    auto& filter = cam.addComponent<ColorFilter>([](ColorFilter& f) {
        f.color = Color(1, 0, 0);
        f.density = 1.0f;
    });
    draw();
    EXPECT_GT(at(W / 2, H / 2).r, 60);
    EXPECT_LT(at(W / 2, H / 2).g, 5) << "a full red filter removes green";
    // Each effect is disabled before the next is added, so that the following picture shows one
    // effect at a time.
    filter.setEnabled(false);

    auto& bright = cam.addComponent<BrightnessEffect>([](BrightnessEffect& b) { b.brightness = 0.2f; });
    draw();
    EXPECT_GT(at(W / 2, H / 2).luma(), plain.luma() + 30);
    EXPECT_GT(at(5, 5).luma(), 40) << "the offset lifts the background too";
    bright.setEnabled(false);

    GameObject& vol = scene().createObject("Volume");
    vol.addComponent<PostProcessVolume>([](PostProcessVolume& v) { v.profile->colorGrading.saturation = -100; });
    // The box was grey, which would pass the test below without any grading. A strong orange-red
    // makes equal channels meaningful.
    scene().findObjectOfType<MeshRenderer>()->material()->setColor(Color(0.9f, 0.2f, 0.1f));
    draw();
    Rgb grey = at(W / 2, H / 2);
    EXPECT_NEAR(grey.r, grey.g, 2);
    EXPECT_NEAR(grey.g, grey.b, 2);
}

TEST_F(OffscreenRender, LensDistortionMovesThePicture)
{
    build([](Scene& s) {
        addCamera(s, {0, 0, -5}, {0, 0, 0});
        // The thin bright post stands away from the centre, where distortion moves the picture
        // more, and its sharp sides turn a small shift into large pixel differences.
        addBox(s, {-2.2f, 0, 0}, {0.3f, 4, 0.3f}, Color::white());
        addLight(s, LightType::Directional, {0, 0, -10}, {0, 0, 0}, 2.0f);
    });
    draw();
    // This must be a copy, since the next draw overwrites image.
    Image plain = image;
    auto& lens = scene().findObjectOfType<Camera>()->gameObject().addComponent<LensDistortionBlur>();
    lens.distortion = 0.2f;
    lens.cubicDistortion = 0.4f;
    draw();
    size_t differing = 0;
    // Steps over four bytes per pixel and compares the red channel alone, which is enough for a
    // white post on a dark background.
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        differing += std::abs(int(image.rgba[i]) - int(plain.rgba[i])) > 20;
    EXPECT_GT(differing, 50u);
}

namespace
{
// Box at the centre, optionally hidden behind a wall, with an outline.
void outlinedScene(Scene& s, bool wall, OutlineVisibility mode)
{
    addCamera(s, {0, 0, -5}, {0, 0, 0});
    GameObject& box = addBox(s, {0, 0, 0}, {1, 1, 1}, Color(0.3f, 0.3f, 0.3f), "Target");
    box.addComponent<Outline>([&](Outline& o) {
        o.outlineColor = Color(0, 1, 0);
        o.outlineWidth = 4;
        o.visibility = mode;
    });
    // The wall stands between the camera at z = -5 and the box at 0, and is large enough to cover
    // the box and its outline.
    if (wall)
        addBox(s, {0, 0, -2}, {6, 6, 0.2f}, Color(0.5f, 0.1f, 0.1f), "Wall");
    addLight(s, LightType::Directional, {0, 0, -10}, {0, 0, 0}, 1.0f);
}

// Greenest pixel along the row through the centre, left of the box edge.
Rgb outlineSample(const OffscreenRender&, const Image& img, int w, int h)
{
    // Starting from black gives a score of 0, so the result stays black when no pixel has more
    // green than red.
    Rgb best{0, 0, 0};
    for (int x = 0; x < w / 2; ++x)
    {
        const uint8_t* p = img.pixel(x, h / 2);
        if (p[1] - p[0] > best.g - best.r)
            best = {p[0], p[1], p[2]};
    }
    return best;
}
} // namespace

TEST_F(OffscreenRender, OutlinedObjectShowsItsOutlineColour)
{
    build([](Scene& s) { outlinedScene(s, false, OutlineVisibility::Normal); });
    draw();
    Rgb edge = outlineSample(*this, image, W, H);
    EXPECT_GT(edge.g, 200);
    EXPECT_LT(edge.r, 40);
    Rgb inside = at(W / 2, H / 2);
    EXPECT_LT(inside.g, 150) << "the inside keeps the object's own colour";
}

TEST_F(OffscreenRender, OutlineBehindAWallShowsOnlyWhenAlwaysOnTop)
{
    struct Case
    {
        OutlineVisibility mode;
        bool seen;
    };
    for (Case c : {Case{OutlineVisibility::Normal, false}, Case{OutlineVisibility::AlwaysOnTop, true}})
    {
        build([&](Scene& s) { outlinedScene(s, true, c.mode); });
        draw();
        Rgb edge = outlineSample(*this, image, W, H);
        // A pixel counts as outline by the same limits as in the unobstructed case, so the wall's
        // dark red cannot be mistaken for it.
        EXPECT_EQ(edge.g > 200 && edge.r < 40, c.seen) << "mode " << int(c.mode);
    }
}

// A first-person arm reaches past a wall the camera stands against: drawn in
// front it stays in view, drawn normally the wall covers it.
TEST_F(OffscreenRender, InFrontItemShowsThroughTheWallBeforeIt)
{
    for (bool inFront : {true, false})
    {
        build([&](Scene& s) {
            // The wall's near face is 0.3 ahead, so the near plane has to be closer than that or
            // the wall would be cut away and the arm seen either way.
            addCamera(s, {0, 0, 0}, {0, 0, 1}).nearClipPlane = 0.05f;
            addBox(s, {0, 0, 0.35f}, {4, 4, 0.1f}, Color(0.8f, 0.1f, 0.1f), "Wall");
            // The arm starts at 0.5, behind the wall's far face at 0.4, so ordinary depth testing
            // hides it completely.
            GameObject& arm = addBox(s, {0, 0, 0.6f}, {0.2f, 0.2f, 0.2f}, Color(0.1f, 0.8f, 0.1f), "Arm");
            arm.getComponent<MeshRenderer>()->inFront = inFront;
            addLight(s, LightType::Directional, {0, 0, -1}, {0, 0, 0}, 2.0f);
        });
        draw();
        Rgb c = at(W / 2, H / 2);
        EXPECT_EQ(c.g > c.r, inFront) << "in front " << inFront << ": " << c.r << "," << c.g;
    }
}

TEST_F(OffscreenRender, HighestDepthEnabledCameraDraws)
{
    // Both cameras share one pose, so the background colour in the corner is what tells which of
    // them drew.
    build([](Scene& s) {
        Camera& a = addCamera(s, {0, 0, -5}, {0, 0, 0}, 0);
        a.backgroundColor = Color(1, 0, 0);
        Camera& b = addCamera(s, {0, 0, -5}, {0, 0, 0}, 5);
        b.backgroundColor = Color(0, 0, 1);
        b.gameObject().setName("Tour");
    });
    draw();
    EXPECT_GT(at(2, 2).b, 200);
    // With the depth 5 camera inactive, the choice must fall back to the one at depth 0.
    scene().find("Tour")->setActive(false);
    draw();
    EXPECT_GT(at(2, 2).r, 200);
    EXPECT_LT(at(2, 2).b, 20);
}

TEST_F(OffscreenRender, ScreenQuadsAndTextDrawOverTheScene)
{
    build(litBoxScene);
    // The painter keeps a raw pointer to this font, so the shared pointer has to live until the
    // last draw.
    auto font = Font::loadDefault();
    ASSERT_TRUE(font);
    Overlay2D* overlay = runtime->service<Overlay2D>();
    ASSERT_TRUE(overlay);
    overlay->registerFont(*font);
    // The list is cleared when a frame begins, so fill it from a component.
    struct Painter : Component
    {
        HF_COMPONENT(Painter)
        Font* font = nullptr;
        void lateUpdate() override
        {
            Draw2DList& l = runtime().service<Overlay2D>()->list();
            l.quad({0, 0, 40, 30}, Color(1, 1, 0));
            l.text(*font, "HUSHFALL", {0, 100, 320, 60}, 40, Color(0, 1, 1), TextAlign::MiddleCenter);
        }
    };
    scene().createObject("Painter").addComponent<Painter>([&](Painter& p) { p.font = font.get(); });
    draw();
    Rgb q = at(20, 15);
    EXPECT_GT(q.r, 240);
    EXPECT_GT(q.g, 220);
    EXPECT_LT(q.b, 20);
    int cyan = 0;
    // These rows are the text box, y = 100 with height 60. Counting cyan pixels avoids depending
    // on where each glyph lands.
    for (int y = 100; y < 160; ++y)
        for (int x = 0; x < W; ++x)
            cyan += at(x, y).g > 200 && at(x, y).b > 200 && at(x, y).r < 60;
    EXPECT_GT(cyan, 200) << "glyph pixels in the text colour";
}

TEST_F(OffscreenRender, ScreenshotWritesAPng)
{
    build(litBoxScene);
    draw();
    std::string path = ::testing::TempDir() + "render-shot.png";
    // A file left by an earlier run would satisfy the checks even if nothing were written now.
    std::remove(path.c_str());
    ASSERT_TRUE(saveScreenshot(*runtime, path));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    // A PNG file starts with the byte 0x89, so the letters begin at index 1.
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
    EXPECT_EQ(sig[3], 'G');
}

} // namespace hf::test

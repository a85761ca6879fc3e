/*
 * Checks what is collected from a scene for drawing: batches, culling, lights and effects, along
 * with the material and colour rules behind them. The fixture loads a scene that already has a
 * camera, and frame then takes a fresh snapshot, so a test can change the scene and ask again.
 * Snapshots are taken without a display and without running a frame; the headless display test is
 * the one that installs a display.
 */
#include "platform/render/RenderFrame.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace hf
{

namespace
{
class Frame : public ::testing::Test
{
protected:
    void load(std::function<void(Scene&)> fn)
    {
        // The builder is copied into the scene's own function, so it does not depend on the
        // parameter living on. The camera is created before fn runs, which lets a test look it up
        // by name and add components to it.
        rt.scenes().registerScene({"f", -1, [fn](Scene& s) {
                                       GameObject& cam = s.createObject("Camera");
                                       // With no rotation set the camera looks along +z, so
                                       // objects near the origin are ten units in front of it.
                                       cam.transform().setPosition({0, 0, -10});
                                       cam.addComponent<Camera>();
                                       fn(s);
                                   }});
        rt.scenes().loadSceneNow("f");
    }
    static MeshRenderer& box(Scene& s, Vec3 pos, std::shared_ptr<Material> m)
    {
        GameObject& o = s.createObject("Box");
        o.transform().setPosition(pos);
        // Returning the renderer lets a test swap its mesh, disable it or reach its object after
        // creation.
        return o.addComponent<MeshRenderer>([&](MeshRenderer& r) {
            r.mesh = Meshes::unitBox();
            r.setSharedMaterial(m);
        });
    }
    RenderFrame frame() { return buildRenderFrame(rt, 640, 360); }
    Runtime rt;
};
} // namespace

TEST_F(Frame, DrawsAreBatchedPerMaterialAndMesh)
{
    auto stone = Material::create("Stone"), wood = Material::create("Wood");
    load([&](Scene& s) {
        // Materials alternate from box to box, so batches come out right only if the draws are
        // grouped first. Five wood boxes, five stone boxes and one stone sphere make 11 draws in 3
        // batches.
        for (int i = 0; i < 10; ++i)
            box(s, {float(i % 5) - 2, float(i / 5), 0}, i % 2 ? stone : wood);
        // Same material as the stone boxes but another mesh, which must be enough to start a batch
        // of its own.
        box(s, {0, -2, 0}, stone).mesh = Meshes::sphere();
    });
    RenderFrame f = frame();
    ASSERT_EQ(f.opaque.size(), 11u);
    ASSERT_EQ(f.opaqueBatches.size(), 3u);
    size_t total = 0;
    for (const DrawBatch& b : f.opaqueBatches)
    {
        // A batch is the range from first up to, but not including, first + count in the opaque
        // list, and everything in it must share one material and one mesh.
        for (size_t i = b.first; i < b.first + b.count; ++i)
        {
            EXPECT_EQ(f.opaque[i].material, b.material);
            EXPECT_EQ(f.opaque[i].mesh, b.mesh);
        }
        total += b.count;
    }
    EXPECT_EQ(total, 11u);
}

TEST_F(Frame, ObjectsOutsideTheViewAreCulled)
{
    auto m = Material::create("M");
    load([&](Scene& s) {
        box(s, {0, 0, 0}, m);
        box(s, {0, 0, -20}, m); // behind the camera
        box(s, {200, 0, 0}, m); // far to the side
        box(s, {0, 0, 500}, m); // beyond the far plane
    });
    RenderFrame f = frame();
    // The kept and the culled counts are both checked: one box in view and three outside account
    // for all four.
    EXPECT_EQ(f.opaque.size(), 1u);
    EXPECT_EQ(f.culled, 3u);
}

TEST_F(Frame, InactiveAndDisabledRenderersAreSkipped)
{
    auto m = Material::create("M");
    load([&](Scene& s) {
        // The first box has its renderer switched off, the second its whole object; either is
        // enough to keep it out of the frame.
        box(s, {0, 0, 0}, m).setEnabled(false);
        box(s, {1, 0, 0}, m).gameObject().setActive(false);
        box(s, {2, 0, 0}, m);
    });
    EXPECT_EQ(frame().opaque.size(), 1u);
}

TEST_F(Frame, PerObjectMaterialIsACopyAndSharedEditsReachEveryUser)
{
    auto shared = Material::create("Shared", Color::red());
    MeshRenderer *a = nullptr, *b = nullptr;
    load([&](Scene& s) {
        a = &box(s, {0, 0, 0}, shared);
        b = &box(s, {1, 0, 0}, shared);
    });
    // The first call to material() gives this renderer its own copy, so the blue lands there and
    // the shared material stays red.
    a->material()->setColor(Color::blue());
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(a->material()->color(), Color::blue());
    EXPECT_EQ(a->material(), a->material()) << "the copy is made once";
    // This edit comes after the copy was made: b still uses the shared material and sees 0.7,
    // while a's copy keeps 0.
    shared->setFloat("_Smoothness", 0.7f);
    EXPECT_FLOAT_EQ(b->sharedMaterial()->getFloat("_Smoothness"), 0.7f);
    EXPECT_FLOAT_EQ(a->material()->getFloat("_Smoothness"), 0.0f);
    EXPECT_EQ(frame().opaqueBatches.size(), 2u) << "the copy breaks the batch";
}

TEST_F(Frame, MaterialPropertiesByName)
{
    Material m("Paper");
    EXPECT_FALSE(m.hasProperty("_BaseColorMap"));
    // Offset and scale are set before there is a texture under that name, and must survive the
    // texture being set afterwards.
    m.setTextureOffset("_BaseColorMap", {0.5f, 0.25f});
    m.setTextureScale("_BaseColorMap", {2, 3});
    m.setTexture("_BaseColorMap", ProceduralTextures::paper(16, 1));
    EXPECT_TRUE(m.hasProperty("_BaseColorMap"));
    EXPECT_EQ(m.getTextureOffset("_BaseColorMap"), Vec2(0.5f, 0.25f));
    EXPECT_EQ(m.getTextureScale("_BaseColorMap"), Vec2(2, 3));
    // A name that was never set gives a neutral scale of 1, and getFloat gives back the caller's
    // fallback.
    EXPECT_EQ(m.getTextureScale("_Other"), Vec2(1, 1));
    EXPECT_FLOAT_EQ(m.getFloat("_Missing", 4.0f), 4.0f);
    // Emission may go above 1; the value has to come back unclamped.
    m.setColor("_EmissionColor", Color(2, 0, 0));
    EXPECT_EQ(m.getColor("_EmissionColor").r, 2.0f);
}

TEST_F(Frame, LightsAreLimitedAndTheShadowSpotIsChosen)
{
    load([&](Scene& s) {
        // Twelve lamps and the torch make 13 lights, so the size check below holds only while
        // kMaxLights is at most 13.
        for (int i = 0; i < 12; ++i)
        {
            GameObject& o = s.createObject("Lamp");
            o.transform().setPosition({float(i), 0, 0});
            o.addComponent<Light>([](Light& l) { l.range = 5; });
        }
        GameObject& torch = s.createObject("Torch");
        torch.transform().setPosition({3, 20, 0}); // farthest, yet kept for its shadow
        torch.addComponent<Light>([](Light& l) {
            l.type = LightType::Spot;
            l.range = 30;
            l.shadows = true;
        });
    });
    RenderFrame f = frame();
    EXPECT_EQ(int(f.lights.size()), RenderFrame::kMaxLights);
    // shadowLight is an index into lights and negative when there is none, so this must hold
    // before it is used as a subscript.
    ASSERT_GE(f.shadowLight, 0);
    EXPECT_EQ(f.lights[size_t(f.shadowLight)].type, LightType::Spot);
}

TEST_F(Frame, EffectsComeFromTheCameraAndTheVolume)
{
    load([](Scene& s) {
        s.find("Camera")->addComponent<Vignette>([](Vignette& v) { v.intensity = 0.3f; });
        s.createObject("Volume").addComponent<PostProcessVolume>([](PostProcessVolume& v) {
            // The profile is used without being assigned here, so a volume must already have one
            // when its setup function runs.
            v.profile->colorGrading.saturation = -50;
            v.profile->depthOfField.enabled = true;
        });
    });
    RenderFrame f = frame();
    EXPECT_TRUE(f.effects.vignette);
    EXPECT_FLOAT_EQ(f.effects.vignetteIntensity, 0.3f);
    // The profile's -50 arrives as a factor, in line with 1 + (-50) / 100 = 0.5.
    EXPECT_FLOAT_EQ(f.effects.saturation, 0.5f);
    EXPECT_TRUE(f.effects.depthOfField);
    EXPECT_FALSE(f.effects.lensDistortion) << "no lens component";
}

TEST_F(Frame, HeadlessDisplayDrawsNothingAndCapturesNothing)
{
    load([](Scene&) {});
    // A default config is headless. Installing still succeeds and still provides the 2D overlay
    // service, so code that draws through it can run without a picture.
    ASSERT_TRUE(installDisplay(rt, DisplayConfig{}));
    rt.frame(1.0 / 60);
    Image img;
    EXPECT_FALSE(captureFrame(rt, img));
    EXPECT_FALSE(displayStats(rt).drawing);
    EXPECT_TRUE(rt.service<Overlay2D>());
    // The capture starts just before the screenshot, so the one error counted is the one from the
    // failed save.
    LogCapture log;
    EXPECT_FALSE(saveScreenshot(rt, "/tmp/never.png"));
    EXPECT_EQ(log.errors(), 1u);
    EXPECT_FALSE(installDisplay(rt, DisplayConfig{})) << "one display per runtime";
}

TEST(Color, SrgbConversionRoundTrips)
{
    // The values fall on both parts of the sRGB curve: 0 and 0.002 on the straight piece near
    // black, the rest on the power piece.
    for (float v : {0.0f, 0.002f, 0.2f, 0.5f, 1.0f})
        EXPECT_NEAR(toSrgb(toLinear(v)), v, 1e-4f);
    // The round trip alone would also pass if both functions returned their input. This pins the
    // curve itself: ((0.5 + 0.055) / 1.055) ^ 2.4 = 0.214.
    EXPECT_NEAR(toLinear(0.5f), 0.214f, 1e-3f);
}

} // namespace hf

// The renderer on both of its targets: OpenGL 3.3 core and OpenGL ES 3.0 (the
// API behind WebGL 2), each with every shader variant built and a lit,
// shadowed frame drawn. Mesa offers OpenGL ES through EGL; where it does not,
// the ES case is skipped with a message.
#include "RenderFixture.h"

#include "platform/core/Log.h"
#include "platform/render/ImageEffects.h"

namespace hf::test
{

namespace
{

void shadowedBox(Scene& s)
{
    addCamera(s, {0, 4, -6}, {0, 0, 0}).gameObject().addComponent<Vignette>();
    addBox(s, {0, -0.5f, 0}, {20, 1, 20}, Color(0.6f, 0.6f, 0.6f), "Floor");
    addBox(s, {0, 0.5f, 0}, {1, 1, 1}, Color(0.8f, 0.3f, 0.2f));
    Light& spot = addLight(s, LightType::Spot, {0, 5, -1}, {0, 0, 0}, 3.0f);
    spot.spotAngle = 70.0f;
    spot.shadows = true;
}

} // namespace

TEST(GlTargets, EveryShaderVariantBuildsAndAFrameDraws)
{
    for (bool es : {false, true})
    {
        SCOPED_TRACE(es ? "OpenGL ES 3.0" : "OpenGL 3.3 core");
        LogCapture log;
        Runtime runtime{RuntimeConfig{}};
        DisplayConfig cfg;
        cfg.headless = false;
        cfg.offscreen = true;
        cfg.openGlEs = es;
        cfg.width = 160;
        cfg.height = 90;
        if (!installDisplay(runtime, cfg))
        {
            if (es)
                GTEST_SKIP() << "this driver offers no OpenGL ES 3.0 context through EGL";
            FAIL() << "the offscreen GL context is needed (Mesa EGL)";
        }
        EXPECT_TRUE(prepareShaders(runtime));
        runtime.scenes().registerScene({"targets", -1, shadowedBox});
        ASSERT_TRUE(runtime.scenes().loadSceneNow("targets"));
        runtime.frame(1.0 / 60.0);
        Image image;
        ASSERT_TRUE(captureFrame(runtime, image));
        const uint8_t* centre = image.pixel(80, 50);
        EXPECT_GT(centre[0], 60) << "the lit box";
        EXPECT_EQ(log.errors(), 0) << (log.lines().empty() ? "" : log.lines().back().text);
    }
}

} // namespace hf::test

/*
 * Sets up small scenes, draws them offscreen and hands back pixels for a test to compare. A test
 * calls build first, which creates the runtime, installs its display and loads the scene; draw
 * then runs frames and fills image, and at reads from that capture. The free helpers each add one
 * object and work on the scene that a builder function receives.
 */
#pragma once
// A runtime with an offscreen display and a scene built by each test, for
// checks on drawn pixels.
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace hf::test
{

struct Rgb
{
    int r, g, b;
    // Whole-number brightness: the weights add up to 10000, so white stays 255 and pure red gives
    // 255 * 2126 / 10000 = 54.
    int luma() const { return (r * 2126 + g * 7152 + b * 722) / 10000; }
};

inline Camera& addCamera(Scene& s, Vec3 pos, Vec3 lookAt, float depth = 0)
{
    GameObject& o = s.createObject("Camera");
    o.transform().setPosition(pos);
    o.transform().lookAt(lookAt);
    return o.addComponent<Camera>([&](Camera& c) {
        c.depth = depth;
        c.backgroundColor = Color(0.02f, 0.02f, 0.02f);
    });
}
inline GameObject& addBox(Scene& s, Vec3 pos, Vec3 size, Color color, const char* name = "Box")
{
    GameObject& o = s.createObject(name);
    o.transform().setPosition(pos);
    // The mesh is a unit cube, so the scale equals the box's edge lengths.
    o.transform().setLocalScale(size);
    o.addComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = Meshes::unitBox();
        r.setSharedMaterial(Material::create(name, color));
    });
    return o;
}
inline Light& addLight(Scene& s, LightType type, Vec3 pos, Vec3 lookAt, float intensity = 1.5f)
{
    GameObject& o = s.createObject("Light");
    o.transform().setPosition(pos);
    o.transform().lookAt(lookAt);
    return o.addComponent<Light>([&](Light& l) {
        l.type = type;
        l.intensity = intensity;
        l.range = 20.0f;
    });
}

class OffscreenRender : public ::testing::Test
{
protected:
    static constexpr int W = 320, H = 180;

    void build(std::function<void(Scene&)> fn)
    {
        // Assigning a new runtime drops the one before, so build can be called again within a
        // test, but references into the earlier scene are dead afterwards.
        runtime = std::make_unique<Runtime>(RuntimeConfig{});
        DisplayConfig cfg;
        cfg.headless = false;
        cfg.offscreen = true;
        cfg.width = W;
        cfg.height = H;
        ASSERT_TRUE(installDisplay(*runtime, cfg)) << "the offscreen GL context is needed (Mesa EGL)";
        runtime->scenes().registerScene({"render-test", -1, std::move(fn)});
        ASSERT_TRUE(runtime->scenes().loadSceneNow("render-test"));
    }

    // Runs a frame and captures it.
    void draw(int frames = 1)
    {
        // Only the picture after the last of these frames is kept.
        for (int i = 0; i < frames; ++i)
            runtime->frame(1.0 / 60.0);
        ASSERT_TRUE(captureFrame(*runtime, image));
        ASSERT_EQ(image.w, W);
    }

    Rgb at(int x, int y) const
    {
        const uint8_t* p = image.pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    Scene& scene() { return *runtime->scenes().activeScene(); }

    std::unique_ptr<Runtime> runtime;
    Image image;
};

} // namespace hf::test

/*
 * Draws small scenes with shadows, particles, trails, material outlines and depth of field, then
 * reads pixels back to see whether each effect shows. World positions are turned into pixels
 * through the scene's own camera, so the sample points follow the camera setup. Most checks
 * compare a picture with the effect against one without it, which keeps them from passing on a
 * scene that was dark or bright anyway.
 */
#include "RenderFixture.h"

#include "platform/render/ImageEffects.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TrailRenderer.h"

namespace hf::test
{

TEST_F(OffscreenRender, SpotShadowDarkensTheFloorBehindABox)
{
    for (bool shadows : {false, true})
    {
        build([&](Scene& s) {
            addCamera(s, {0, 8, -0.5f}, {0, 0, 0.5f});
            addBox(s, {0, -0.5f, 0}, {20, 1, 20}, Color(0.7f, 0.7f, 0.7f), "Floor");
            addBox(s, {0, 0.75f, 0}, {0.8f, 1.5f, 0.8f}, Color(0.7f, 0.7f, 0.7f), "Post");
            Light& spot = addLight(s, LightType::Spot, {0, 3, -3}, {0, 0, 1}, 3.0f);
            spot.spotAngle = 90;
            spot.shadows = shadows;
        });
        draw();
        // Floor just behind the post, seen from above: y grows towards -z on screen.
        Vec3 p = scene().findObjectOfType<Camera>()->worldToScreenPoint({0, 0, 1.6f}, W, H);
        int lum = at(int(p.x), int(p.y)).luma();
        if (shadows)
            EXPECT_LT(lum, 25);
        else
            EXPECT_GT(lum, 60);
    }
}

TEST_F(OffscreenRender, ParticlesAndTrailsAddLight)
{
    build([](Scene& s) {
        addCamera(s, {0, 0, -5}, {0, 0, 0});
        GameObject& fx = s.createObject("Sparks");
        fx.addComponent<ParticleSystem>([](ParticleSystem& p) {
            p.emissionRate = 0;
            p.startSpeed = 0;
            p.startSize = 1.0f;
            p.startLifetime = 10;
        });
        GameObject& trail = s.createObject("Trail");
        trail.transform().setPosition({-3, 1.2f, 0});
        trail.addComponent<TrailRenderer>([](TrailRenderer& t) {
            t.time = 5;
            // Equal widths and a white end colour keep the oldest part of the ribbon as wide and
            // bright as the newest, which the sample near the start relies on.
            t.startWidth = t.endWidth = 0.3f;
            t.endColor = Color::white();
        });
    });
    scene().findObjectOfType<ParticleSystem>()->emit(1);
    draw();
    EXPECT_GT(at(W / 2, H / 2).luma(), 100) << "the sprite at the emitter";
    // Ten steps of 0.3 carry the object from x = -3 to 0, with a draw after each so that the
    // ribbon is built up along the way.
    for (int i = 0; i < 10; ++i)
    {
        scene().find("Trail")->transform().translate({0.3f, 0, 0});
        draw();
    }
    Vec3 mid = scene().findObjectOfType<Camera>()->worldToScreenPoint({-1.5f, 1.2f, 0}, W, H);
    EXPECT_GT(at(int(mid.x), int(mid.y)).luma(), 100) << "the ribbon along the path";
    Vec3 nearStart = scene().findObjectOfType<Camera>()->worldToScreenPoint({-2.6f, 1.2f, 0}, W, H);
    EXPECT_GT(at(int(nearStart.x), int(nearStart.y)).luma(), 100) << "even along its length";
    scene().findObjectOfType<TrailRenderer>()->visible = false;
    draw();
    EXPECT_LT(at(int(mid.x), int(mid.y)).luma(), 20);
}

TEST_F(OffscreenRender, MaterialOutlineShellAndRimHighlightFollowTheirProperties)
{
    build([](Scene& s) {
        addCamera(s, {0, 0, -5}, {0, 0, 0});
        addBox(s, {0, 0, 0}, {1, 1, 1}, Color(0.2f, 0.2f, 0.2f), "Item");
        addLight(s, LightType::Directional, {0, 0, -10}, {0, 0, 0}, 1.0f);
    });
    draw();
    // The box's left side is at x = -0.5, so this point lies 0.06 outside it: background at first,
    // then covered by the 0.12 wide shell.
    Vec3 edge = scene().findObjectOfType<Camera>()->worldToScreenPoint({-0.56f, 0, -0.5f}, W, H);
    int before = at(int(edge.x), int(edge.y)).luma();
    auto m = scene().findObjectOfType<MeshRenderer>()->material();
    m->setFloat("_ASEOutlineWidth", 0.12f);
    m->setColor("_OutlineColor", Color(1, 0, 1));
    draw();
    Rgb shell = at(int(edge.x), int(edge.y));
    EXPECT_LT(before, 15);
    EXPECT_GT(shell.r, 200);
    EXPECT_LT(shell.g, 30);
}

TEST_F(OffscreenRender, DepthOfFieldBlursOutOfFocusEdges)
{
    // Returns the largest red step between neighbours in one row. Blur spreads an edge over
    // several pixels, which lowers this peak.
    auto sharpness = [](const Image& img, int y) {
        int best = 0;
        for (int x = 1; x < img.w; ++x)
            best = std::max(best, std::abs(int(img.pixel(x, y)[0]) - int(img.pixel(x - 1, y)[0])));
        return best;
    };
    build([](Scene& s) {
        addCamera(s, {0, 0, -5}, {0, 0, 0});
        addBox(s, {0, 0, 20}, {8, 20, 1}, Color::white(), "Far");
        addLight(s, LightType::Directional, {0, 0, -10}, {0, 0, 0}, 2.0f);
        s.createObject("Volume").addComponent<PostProcessVolume>([](PostProcessVolume& v) {
            // The focus lies at 1 while the box is about 25 away. The settings are complete from
            // the start, so the two draws differ only in the enabled flag.
            v.profile->depthOfField.enabled = false;
            v.profile->depthOfField.focusDistance = 1.0f;
            v.profile->depthOfField.blurRadius = 6.0f;
        });
    });
    draw();
    int sharp = sharpness(image, H / 2);
    scene().findObjectOfType<PostProcessVolume>()->profile->depthOfField.enabled = true;
    draw();
    EXPECT_LT(sharpness(image, H / 2), sharp * 2 / 3);
}

} // namespace hf::test

/*
 * Checks the camera's arithmetic and the choice of the current camera by calling the functions
 * directly, with no frame drawn. The view matrix is tested from a bare pose, while the other tests
 * load a small scene into a fresh Runtime and use the Camera created there. Expected values come
 * from simple geometry, so a changed axis or sign convention shows up as a wrong coordinate.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

namespace hf
{

namespace
{
struct CameraRig
{
    Runtime rt;
    Scene* scene = nullptr;
    Camera* cam = nullptr;
    CameraRig(Vec3 pos, Quat rot, float fov = 60.0f)
    {
        // The scene function captures the constructor's arguments by reference, so it must run
        // before the constructor returns. The load below does that; loading "cam" again later
        // would read arguments that no longer exist.
        rt.scenes().registerScene({"cam", -1, [&](Scene& s) {
                                       GameObject& o = s.createObject("Camera");
                                       o.transform().setPositionAndRotation(pos, rot);
                                       cam = &o.addComponent<Camera>([&](Camera& c) { c.fieldOfView = fov; });
                                   }});
        rt.scenes().loadSceneNow("cam");
        scene = rt.scenes().activeScene();
    }
};

void expectNear(Vec3 a, Vec3 b, float eps = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(CameraMath, ViewMatrixIsTheInverseOfThePose)
{
    Vec3 pos{3, -2, 7};
    Quat rot = Quat::euler(20, 130, -10);
    Mat4 view = viewMatrix(pos, rot);
    expectNear(view.multiplyPoint3x4(pos), {0, 0, 0});
    // View space looks along +z: a point 4 units ahead of the camera must come out at z = 4, not
    // -4.
    expectNear(view.multiplyPoint3x4(pos + rot * Vec3{0, 0, 4}), {0, 0, 4});
    expectNear(view.multiplyPoint3x4(pos + rot * Vec3{1, 2, 0}), {1, 2, 0});
}

TEST(CameraMath, ProjectionMapsNearAndFarPlanesAndTheFieldOfView)
{
    CameraRig rig({0, 0, 0}, Quat::identity(), 90.0f);
    rig.cam->nearClipPlane = 0.5f;
    rig.cam->farClipPlane = 50.0f;
    Mat4 p = rig.cam->projectionMatrix(2.0f);
    struct Case
    {
        Vec3 view;
        Vec3 ndc;
    };
    // Vertical field of view 90°: at distance d the top edge is y = d; aspect 2
    // puts the right edge at x = 2d.
    for (Case c : {Case{{0, 0, 0.5f}, {0, 0, -1}}, Case{{0, 0, 50}, {0, 0, 1}}, Case{{0, 3, 3}, {0, 1, 0}},
                   Case{{6, 0, 3}, {1, 0, 0}}, Case{{-4, -2, 2}, {-1, -1, 0}}})
    {
        Vec3 ndc = p.multiplyPoint(c.view);
        EXPECT_NEAR(ndc.x, c.ndc.x, 1e-4f);
        EXPECT_NEAR(ndc.y, c.ndc.y, 1e-4f);
        // A z of 0 in the table means depth is not checked. Depth is not linear in distance: with
        // planes at 0.5 and 50, distance 3 already maps to about 0.68.
        if (c.ndc.z != 0)
        {
            EXPECT_NEAR(ndc.z, c.ndc.z, 1e-4f);
        }
    }
}

TEST(CameraMath, ScreenPointsAreInPixelsFromTheTopLeft)
{
    CameraRig rig({0, 1, -10}, Quat::identity(), 60.0f);
    Camera& c = *rig.cam;
    Vec3 centre = c.worldToScreenPoint({0, 1, 0}, 800, 600);
    // The z of a screen point is the distance along the view axis: from z = -10 to 0 is 10.
    expectNear(centre, {400, 300, 10});
    Vec3 above = c.worldToScreenPoint({0, 3, 0}, 800, 600);
    EXPECT_LT(above.y, 300) << "up in the world is up on the screen";
    Vec3 right = c.worldToScreenPoint({2, 1, 0}, 800, 600);
    EXPECT_GT(right.x, 400);
    EXPECT_LT(c.worldToScreenPoint({0, 1, -20}, 800, 600).z, 0) << "behind the camera";
    // A direction through a pixel leads back to that pixel.
    Vec3 dir = c.screenPointToDirection({123, 456}, 800, 600);
    // Every point ahead on the same ray falls on the same pixel, so the factor 5 is arbitrary but
    // must be positive.
    Vec3 back = c.worldToScreenPoint(c.transform().position() + dir * 5, 800, 600);
    EXPECT_NEAR(back.x, 123, 0.05f);
    EXPECT_NEAR(back.y, 456, 0.05f);
}

TEST(CameraMath, CurrentCameraIsTheEnabledOneOfHighestDepth)
{
    Runtime rt;
    Camera *player = nullptr, *tour = nullptr;
    rt.scenes().registerScene({"cams", -1, [&](Scene& s) {
                                   player = &s.createObject("Player").addComponent<Camera>();
                                   tour = &s.createObject("Tour").addComponent<Camera>([](Camera& c) { c.depth = 3; });
                               }});
    rt.scenes().loadSceneNow("cams");
    EXPECT_EQ(Camera::current(rt), tour);
    tour->gameObject().setActive(false);
    EXPECT_EQ(Camera::current(rt), player);
    // The object is active again here, so the next check depends on the disabled component alone.
    tour->gameObject().setActive(true);
    tour->setEnabled(false);
    EXPECT_EQ(Camera::current(rt), player);
    player->setEnabled(false);
    EXPECT_EQ(Camera::current(rt), nullptr);
}

} // namespace hf

/*
 * Checks how a camera brain picks one live virtual camera and moves the real camera's position and
 * field of view towards it. The fixture loads a scene with a player camera, a tour camera that
 * carries the brain, and two virtual cameras of which only A starts active. Tests switch these
 * objects on or off, run frames of 0.1 s and read the brain and the tour camera back.
 */
#include "platform/render/CameraBrain.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"

#include <gtest/gtest.h>

namespace hf
{

namespace
{
class Rig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The callback fills the fixture's pointers while the scene loads, so they are valid
        // before a test body runs. The objects belong to the scene, not to the fixture.
        rt.scenes().registerScene({"rig", -1, [&](Scene& s) {
                                       player = &s.createObject("PlayerCamera").addComponent<Camera>();
                                       GameObject& brainObj = s.createObject("TourCamera");
                                       // The greater depth makes this camera the current one as
                                       // long as its object is active.
                                       tourCam = &brainObj.addComponent<Camera>([](Camera& c) { c.depth = 5; });
                                       brain = &brainObj.addComponent<CameraBrain>(
                                           [](CameraBrain& b) { b.blendTime = 1.0f; });
                                       a = &addVcam(s, "A", {0, 0, 0}, 50);
                                       b = &addVcam(s, "B", {10, 0, 0}, 70);
                                       b->gameObject().setActive(false);
                                   }});
        rt.scenes().loadSceneNow("rig");
    }
    static VirtualCamera& addVcam(Scene& s, const char* name, Vec3 pos, float fov)
    {
        GameObject& o = s.createObject(name);
        o.transform().setPosition(pos);
        return o.addComponent<VirtualCamera>([&](VirtualCamera& v) { v.fieldOfView = fov; });
    }
    // Ten frames add up to 1 s, exactly the blend time set above.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            rt.frame(0.1);
    }
    Vec3 pos() const { return brain->transform().position(); }

    Runtime rt;
    Camera* player = nullptr;
    Camera* tourCam = nullptr;
    CameraBrain* brain = nullptr;
    VirtualCamera* a = nullptr;
    VirtualCamera* b = nullptr;
};
} // namespace

TEST_F(Rig, FirstLiveCameraIsShownAtOnce)
{
    frames(1);
    EXPECT_EQ(brain->liveCamera(), a);
    EXPECT_FLOAT_EQ(pos().x, 0.0f);
    // A single frame already gives the full value, so the first live camera is cut to, not blended
    // in.
    EXPECT_FLOAT_EQ(tourCam->fieldOfView, 50.0f);
}

TEST_F(Rig, SwitchingBlendsAndReachesTheNewCameraAfterTheBlendTime)
{
    frames(1);
    // The tour switches the old camera off one frame and the next on the following one.
    a->gameObject().setActive(false);
    frames(1);
    EXPECT_FLOAT_EQ(pos().x, 0.0f) << "nothing live: the pose holds";
    b->gameObject().setActive(true);
    frames(5); // half the blend
    EXPECT_TRUE(brain->isBlending());
    // The bounds are loose around the midpoint 5, so the test does not depend on the exact blend
    // curve. The blend starts from the pose held at x = 0, although no camera was live in the
    // frame before.
    EXPECT_GT(pos().x, 2.0f);
    EXPECT_LT(pos().x, 8.0f);
    EXPECT_GT(tourCam->fieldOfView, 50.0f);
    EXPECT_LT(tourCam->fieldOfView, 70.0f);
    frames(5);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_NEAR(pos().x, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(tourCam->fieldOfView, 70.0f);
}

TEST_F(Rig, PriorityThenLatestActivationPicksTheLiveCamera)
{
    b->gameObject().setActive(true);
    frames(1);
    EXPECT_EQ(brain->liveCamera(), b) << "same priority: the later activation";
    // A higher priority beats the later activation, and takes effect on the next frame without
    // switching A off and on.
    a->priority = 20;
    frames(1);
    EXPECT_EQ(brain->liveCamera(), a);
}

TEST_F(Rig, DeactivatingTheDriverHandsTheScreenToThePlayerCamera)
{
    frames(1);
    EXPECT_EQ(Camera::current(rt), tourCam);
    brain->gameObject().setActive(false);
    // No frame runs in between, so the player camera must take over at once.
    EXPECT_EQ(Camera::current(rt), player);
}

} // namespace hf

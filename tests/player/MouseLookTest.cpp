/*
 * Checks how MouseLook turns drags into yaw on a body and pitch on its camera child. The Rig tests
 * hand pixel deltas straight to LookRotation, while the cursor and desktop tests send events
 * through PlayerFixture's input service and run whole frames. The sensitivities and the canLook
 * gate are static, so each Rig test sets them before its first drag.
 */
#include "PlayerFixture.h"

#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace hf;
using namespace hf::test;

namespace
{

// Brings an angle into the signed half turn, so an Euler reading of 350 compares as -10.
float signedDegrees(float d) { return Mathf::deltaAngle(0.0f, d); }
float yawOf(const Transform& t) { return signedDegrees(t.localEulerAngles().y); }
// Up positive.
float pitchOf(const Transform& t) { return -signedDegrees(t.localEulerAngles().x); }

// A body and a camera child, looked at with a MouseLook of their own.
struct Rig
{
    Runtime rt;
    Scene* scene = nullptr;
    Transform* body = nullptr;
    Transform* camera = nullptr;
    MouseLook look;
    Rig()
    {
        rt.scenes().registerScene({"rig", -1, [this](Scene& s) {
                                       scene = &s;
                                       body = &s.createObject("Body").transform();
                                       camera = &s.createObject("Camera", body).transform();
                                   }});
        // Loading runs the callback above, which fills body and camera; Init dereferences both, so
        // it has to come after.
        rt.scenes().loadSceneNow("rig");
        look.isMobile = true;
        look.lockCursor = false;
        look.Init(*body, *camera);
    }
    void drag(Vec2 pixels, float dt = 1.0f / 60.0f)
    {
        look.lookAxies = pixels;
        look.LookRotation(*body, *camera, nullptr, dt);
    }
};

} // namespace

TEST(MouseLook, ClampHoldsThePitchWithinTheLimits)
{
    struct Case
    {
        float pitchDeg; // about x, down positive
        float expected;
    };
    MouseLook look;
    for (Case c : {Case{30, 30}, Case{-45, -45}, Case{89, 89}, Case{120, 90}, Case{-135, -90}, Case{170, 90}})
    {
        const Quat q = look.ClampRotationAroundXAxis(Quat::angleAxis(c.pitchDeg, Vec3::right()));
        // The clamped quaternion is not unit length: w is 1 and x is the tangent of half the
        // pitch. An input of 120 is held at 90, so x is tan 45 = 1, and twice its arctangent gives
        // the 90 back.
        EXPECT_FLOAT_EQ(q.w, 1.0f);
        EXPECT_NEAR(2.0f * Mathf::Rad2Deg * std::atan(q.x), c.expected, 1e-3f) << c.pitchDeg;
    }
}

TEST(MouseLook, TouchDragTurnsBySensitivityInDegreesPerPixel)
{
    MouseLook::canLook = true;
    MouseLook::xSensOption = MouseLook::ySensOption = 0.2f;
    Rig r;
    r.drag({100, 0});
    EXPECT_NEAR(yawOf(*r.body), 20.0f, 1e-3f); // to the right
    r.drag({0, 50});
    EXPECT_NEAR(pitchOf(*r.camera), 10.0f, 1e-3f); // dragging up looks up
    EXPECT_NEAR(yawOf(*r.camera), 0.0f, 1e-3f);    // the camera only pitches
    // The pitch stops at the limits however far the drag goes; the yaw does not.
    for (int i = 0; i < 20; ++i)
        r.drag({200, 300});
    EXPECT_NEAR(pitchOf(*r.camera), 90.0f, 0.01f);
    for (int i = 0; i < 20; ++i)
        r.drag({0, -300});
    // The way down equals the way up, 20 drags of 60 degrees. Had the excess beyond the upper
    // limit been stored, the pitch would be back at 10 instead of at the lower limit.
    EXPECT_NEAR(pitchOf(*r.camera), -90.0f, 0.01f);
    // 20 + 20 * 40 = 820 degrees, which wraps to 100. The purely vertical drags add no yaw.
    EXPECT_NEAR(r.look.characterTargetRot().normalized().eulerAngles().y, std::fmod(20.0f + 20 * 40.0f, 360.0f), 0.05f);
}

TEST(MouseLook, NothingTurnsWithoutSensitivityOrWithTheGateClosed)
{
    struct Case
    {
        float sensitivity;
        bool canLook;
    };
    for (Case c : {Case{0.0f, true}, Case{0.2f, false}})
    {
        MouseLook::xSensOption = MouseLook::ySensOption = c.sensitivity;
        MouseLook::canLook = c.canLook;
        Rig r;
        r.drag({100, 100});
        // Compared exactly: a blocked drag must leave the rotation untouched, not merely close.
        EXPECT_EQ(r.body->localRotation(), Quat::identity());
        EXPECT_EQ(r.camera->localRotation(), Quat::identity());
    }
    MouseLook::canLook = true;
}

TEST(MouseLook, SmoothingCoversItsRateTimesTheFrameOfTheRemainingTurn)
{
    MouseLook::canLook = true;
    MouseLook::xSensOption = MouseLook::ySensOption = 0.2f;
    Rig r;
    r.look.smooth = true;
    r.look.smoothTime = 5.0f;
    const float dt = 1.0f / 60.0f;
    r.drag({200, 0}, dt); // target 40 degrees
    // A rate of 5 over a 60th of a second covers a twelfth of the turn: 40 / 12 is about 3.33
    // degrees.
    EXPECT_NEAR(yawOf(*r.body), 40.0f * 5.0f * dt, 0.05f);
    const float before = yawOf(*r.body);
    // An empty drag leaves the target at 40, so the body goes on turning towards it, by a twelfth
    // of the remaining 36.67, about 3.06 degrees.
    r.drag({0, 0}, dt);
    EXPECT_NEAR(yawOf(*r.body) - before, (40.0f - before) * 5.0f * dt, 0.05f);
}

TEST(MouseLook, EscapeFreesTheCursorAndAClickLocksIt)
{
    PlayerFixture f;
    f.push(InputEventType::MouseMove, 3, 0);
    f.frame();
    EXPECT_EQ(f.input->cursorLockState(), CursorLockMode::Locked);
    EXPECT_FALSE(f.input->cursorVisible());
    f.tap("Escape");
    EXPECT_EQ(f.input->cursorLockState(), CursorLockMode::None);
    EXPECT_TRUE(f.input->cursorVisible());
    f.push(InputEventType::MouseDown);
    f.frame();
    f.push(InputEventType::MouseUp);
    f.frame();
    EXPECT_EQ(f.input->cursorLockState(), CursorLockMode::Locked);
}

TEST(MouseLook, DesktopMouseTurnsThePlayer)
{
    PlayerFixture f;
    // "Mouse X" is a tenth of the pixels: 100 px at 0.2 is 2 degrees.
    f.push(InputEventType::MouseMove, 100, 0);
    f.frame();
    EXPECT_NEAR(yawOf(f.root()), 2.0f, 1e-3f);
}

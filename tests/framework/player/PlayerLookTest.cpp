/*
 * Drives a small player hierarchy frame by frame to check look, field of view, view height and
 * easing. The tests write inputs and start or stop activities on Player, step the scene, then read
 * angles, offsets and camera values back from the components. The shared fixture lets the
 * sensitivity settle before a test begins, so full input turns the view by a steady 5 degrees a
 * frame. Several expectations follow a state change with no frame between, which pins down what
 * must happen inside the call itself.
 */
#include "framework/player/CameraFOVHandler.h"
#include "framework/player/Easing.h"
#include "framework/player/PlayerCamera.h"
#include "framework/player/RootHeightHandler.h"

#include "framework/core/Player.h"
#include "framework/SceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Travane;

namespace
{

// Body (yaw) -> view root at 1.6 m (height) -> look root (pitch, PlayerCamera) -> camera.
struct LookRig : ::testing::Test, fwtest::SceneFixture
{
    Player* player = nullptr;
    PlayerCamera* look = nullptr;
    RootHeightHandler* height = nullptr;
    CameraFOVHandler* fov = nullptr;
    hf::Camera* camera = nullptr;

    LookRig()
    {
        hf::GameObject& body = object("Body");
        player = &body.addComponent<Player>();
        hf::GameObject& view = object("ViewRoot", &body);
        view.transform().setLocalPosition({0, 1.6f, 0});
        height = &view.addComponent<RootHeightHandler>([](RootHeightHandler& h) {
            // Offsets count from the 1.6 m rest height, so crouching ends at 1.6 - 0.6 = 1.0 and
            // prone at 1.6 - 1.2 = 0.4.
            h.m_CrouchState = {-0.6f, {Easing::Function::Linear, 0.3f}};
            h.m_ProneState = {-1.2f, {Easing::Function::Linear, 0.5f}};
        });
        hf::GameObject& lookRoot = object("LookRoot", &view);
        camera = &object("Camera", &lookRoot).addComponent<hf::Camera>();
        look = &lookRoot.addComponent<PlayerCamera>([&](PlayerCamera& c) {
            c.m_LookRoot = hf::Ref<hf::Transform>(lookRoot.transform());
            c.m_PlayerRoot = hf::Ref<hf::Transform>(body.transform());
            c.m_WorldCamera = hf::Ref<hf::Camera>(camera);
            c.m_Raw = true;
        });
        player->m_PlayerCamera = hf::Ref<PlayerCamera>(look);
        fov = &body.addComponent<CameraFOVHandler>();
        frames(60); // the sensitivity blends in
    }

    // Clears the input without running another frame, so the result of the last frame with input
    // can still be read afterwards, as the LastMovement check does.
    void lookFor(hf::Vec2 input, int n)
    {
        player->LookInput.Set(input);
        frames(n);
        player->LookInput.Set({});
    }
    void seconds(float s) { frames(int(s * 60.0f + 0.5f)); }
    float viewHeight() { return height->transform().localPosition().y; }
};

} // namespace

TEST_F(LookRig, PitchStaysWithinItsLimitsAndInvertFlipsIt)
{
    EXPECT_NEAR(look->CurrentSensitivity(), 5.0f, 0.01f);
    // At 5 degrees a frame, 200 frames ask for 1000 degrees, far past either limit, so the clamp
    // decides the result.
    lookFor({0, 1}, 200); // up
    EXPECT_FLOAT_EQ(look->LookAngles().x, -60.0f);
    lookFor({0, -1}, 200);
    EXPECT_FLOAT_EQ(look->LookAngles().x, 90.0f);

    look->m_Invert = true;
    // The pitch already rests on its 90 degree limit, so here it can only stay; the opposite input
    // below shows that the direction really flipped.
    lookFor({0, 1}, 2);
    EXPECT_NEAR(look->LookAngles().x, 90.0f, 1e-3f) << "inverted, up pitches down";
    lookFor({0, -1}, 2);
    EXPECT_LT(look->LookAngles().x, 90.0f);
}

TEST_F(LookRig, YawTurnsTheBodyAndTheViewDirectionFollows)
{
    lookFor({1, 0}, 18); // 18 frames at 5 degrees
    EXPECT_NEAR(look->LookAngles().y, 90.0f, 0.1f);
    EXPECT_NEAR(player->transform().forward().x, 1.0f, 1e-3f);
    EXPECT_NEAR(player->LookDirection.Get().x, 1.0f, 1e-3f);
    EXPECT_NEAR(look->LastMovement.y, 5.0f, 0.01f);
    frames(1);
    EXPECT_EQ(look->LastMovement, hf::Vec2{}) << "no input in the last frame";
}

TEST_F(LookRig, AirborneSensitivityBlendsInWithinAnEighthOfASecond)
{
    player->IsGrounded.Set(false);
    // An eighth of a second is the blend's time constant: about 1/e is left.
    frames(8);
    // The gap is 5.0 - 1.5 = 3.5. Eight frames that each keep 1 - 8/60 = 0.867 of it leave about
    // 0.32, so roughly 2.62 is expected.
    EXPECT_NEAR(look->CurrentSensitivity(), 1.5f + 3.5f * 0.32f, 0.1f);
    frames(52);
    EXPECT_NEAR(look->CurrentSensitivity(), 1.5f, 0.01f);
}

TEST_F(LookRig, PausedTheViewHoldsButTheSensitivityBlends)
{
    player->Pause.ForceStart();
    player->IsGrounded.Set(false);
    lookFor({1, 1}, 30);
    EXPECT_EQ(look->LookAngles(), hf::Vec2{});
    // Thirty frames leave about 1.4 % of the 3.5 gap, near 0.048, hence a wider tolerance than
    // after a full second.
    EXPECT_NEAR(look->CurrentSensitivity(), 1.5f, 0.05f);
}

TEST_F(LookRig, SmoothedLookStartsFromZero)
{
    look->m_Raw = false;
    player->LookInput.Set({1, 0});
    frames(1);
    // Compared exactly: the first smoothed frame must not move the view at all, and the second
    // must.
    EXPECT_EQ(look->LookAngles().y, 0.0f);
    frames(1);
    EXPECT_GT(look->LookAngles().y, 0.0f);
}

TEST(LookSetup, AMissingLookRootIsReportedAndTheLookStaysOff)
{
    fwtest::SceneFixture f;
    // Created before the frame that produces the message, otherwise there would be nothing to
    // search.
    hf::LogCapture log;
    hf::GameObject& body = f.object("Body");
    body.addComponent<Player>();
    PlayerCamera& look = f.object("LookRoot", &body).addComponent<PlayerCamera>();
    f.frames(1);
    EXPECT_TRUE(log.contains("Assign the view root in the inspector!"));
    EXPECT_FALSE(look.enabled());
}

TEST_F(LookRig, FieldOfViewEasesToTheStateTargetAtTheAspectRatio)
{
    // Twice the arctangent of tan(45°) · 9/16 = 0.5625 gives 58.72 degrees.
    EXPECT_NEAR(CameraFOVHandler::VerticalFOV(90.0f, 16.0f / 9.0f), 58.72f, 0.01f);
    seconds(1.0f);
    EXPECT_NEAR(camera->fieldOfView, 58.72f, 0.01f) << "idle: 90 horizontal";

    fov->m_RunCameraFOV = {30.0f, 100.0f};
    // This rig has no movement motor to approve a run, so the test supplies the approval itself.
    player->Run.SetStartTryer({this, [] { return true; }});
    ASSERT_TRUE(player->Run.TryStart());
    // Read before a frame runs: the target state switches as the activity starts, and only the
    // camera value eases.
    EXPECT_EQ(fov->CurrentFOVState(), &fov->m_RunCameraFOV);
    frames(6); // 30 degrees per second
    // Six frames are 0.1 s, so 3 of the roughly 9 degrees up to the run target (about 67.7
    // vertical) are covered.
    EXPECT_NEAR(camera->fieldOfView, 58.72f + 3.0f, 0.6f);
    seconds(2.0f);
    EXPECT_NEAR(camera->fieldOfView, CameraFOVHandler::VerticalFOV(100.0f, 16.0f / 9.0f), 0.01f);
    player->Run.ForceStop();
    EXPECT_EQ(fov->CurrentFOVState(), &fov->m_IdleCameraFOV);
}

TEST_F(LookRig, ViewHeightEasesDownAndFromProneToCrouchOverTheDifference)
{
    player->Crouch.ForceStart();
    seconds(0.5f);
    EXPECT_NEAR(viewHeight(), 1.0f, 1e-4f);
    player->Crouch.ForceStop();
    seconds(0.5f);
    EXPECT_NEAR(viewHeight(), 1.6f, 1e-4f);

    player->Prone.ForceStart();
    seconds(0.6f);
    EXPECT_NEAR(viewHeight(), 0.4f, 1e-4f);
    // Prone (0.5 s) to crouch (0.3 s): the 0.6 m left take 0.2 s.
    player->Crouch.ForceStart();
    // Half of the 0.2 s should bring the offset from -1.2 to about -0.9, the middle of the window
    // checked here.
    frames(6);
    EXPECT_GT(height->CurrentOffset(), -1.0f);
    EXPECT_LT(height->CurrentOffset(), -0.7f);
    frames(6);
    EXPECT_NEAR(viewHeight(), 1.0f, 1e-4f);
}

TEST(ViewHeight, EqualDurationsSwitchAtOnce)
{
    fwtest::SceneFixture f;
    hf::GameObject& body = f.object("Body");
    Player& player = body.addComponent<Player>();
    hf::GameObject& view = f.object("ViewRoot", &body);
    view.transform().setLocalPosition({0, 1.6f, 0});
    RootHeightHandler& h = view.addComponent<RootHeightHandler>([](RootHeightHandler& r) {
        r.m_CrouchState = {-0.6f, {Easing::Function::QuadraticEaseOut, 0.4f}};
        r.m_ProneState = {-1.2f, {Easing::Function::Linear, 0.4f}};
    });
    f.frames(2);
    player.Prone.ForceStart();
    f.frames(30);
    ASSERT_NEAR(h.CurrentOffset(), -1.2f, 1e-4f);
    // Crouch starts while prone is still the current state: no time left to ease.
    player.Crouch.ForceStart();
    // The durations differ by 0.4 - 0.4 = 0, so the offset and the transform must both be final
    // when ForceStart returns, without a frame.
    EXPECT_NEAR(h.CurrentOffset(), -0.6f, 1e-4f);
    EXPECT_NEAR(view.transform().localPosition().y, 1.0f, 1e-4f);
}

TEST(EasingCurves, EndPointsAndKnownMidpoints)
{
    using F = Easing::Function;
    struct Case
    {
        F function;
        float p;
        float value;
    };
    // Midpoints come from the curve formulas: cubic in-out at 0.25 is 4 · 0.25³ = 0.0625, and
    // quintic in-out at 0.75 is 1 - 16 · 0.25⁵ = 0.984375. The exponential end points matter
    // because the bare power 2^-10 is about 0.001, outside the 1e-4 tolerance.
    const Case cases[] = {
        {F::Linear, 0.25f, 0.25f},
        {F::QuadraticEaseIn, 0.5f, 0.25f},
        {F::QuadraticEaseOut, 0.5f, 0.75f},
        {F::CubicEaseInOut, 0.25f, 0.0625f},
        {F::QuarticEaseOut, 0.5f, 0.9375f},
        {F::QuinticEaseInOut, 0.75f, 0.984375f},
        {F::SineEaseInOut, 0.5f, 0.5f},
        {F::CircularEaseOut, 1.0f, 1.0f},
        {F::ExponentialEaseIn, 0.0f, 0.0f},
        {F::ExponentialEaseOut, 1.0f, 1.0f},
        {F::ExponentialEaseInOut, 0.5f, 0.5f},
        {F::BackEaseIn, 1.0f, 1.0f},
        {F::BounceEaseOut, 1.0f, 1.0f},
        {F::BounceEaseIn, 0.0f, 0.0f},
        {F::BounceEaseInOut, 0.5f, 0.5f},
        {F::ElasticEaseOut, 0.0f, 0.0f},
        {static_cast<F>(99), 0.3f, 0.3f}, // unknown: linear
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.function));
        EXPECT_NEAR(Easing::Evaluate(c.function, c.p), c.value, 1e-4f);
    }
}

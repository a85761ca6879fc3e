/*
 * Plays finger events through the whole player, from the input service over the touch panel's
 * controls to the controller and the transforms. Most checks need frames between an event and its
 * effect, since a pushed event is only taken up when a frame runs. Each test builds its own
 * PlayerFixture, in touch mode except where the switch into that mode is what is checked.
 */
#include "PlayerFixture.h"

#include "platform/core/GameObject.h"
#include "player/FixedButton.h"
#include "player/FixedTouchField.h"
#include "player/PlayerMobileInput.h"

#include <gtest/gtest.h>

using namespace hf;
using namespace hf::test;

namespace
{

float yawOf(const Transform& t) { return Mathf::deltaAngle(0.0f, t.localEulerAngles().y); }

// A point of the look area clear of the joystick and the buttons.
constexpr Vec2 kLookPoint{700, 450};

// Looked up by name in the loaded scene; the reference is good only while the fixture lives.
FixedTouchField& lookArea(PlayerFixture& f) { return *f.scene->find("LookArea")->getComponent<FixedTouchField>(); }

} // namespace

TEST(TouchInput, ADragOnTheLookAreaTurnsTheBody)
{
    PlayerFixture f(true);
    f.touchDown(0, kLookPoint);
    f.frame();
    f.touchMove(0, kLookPoint + Vec2{100, 0});
    f.frames(3);
    // 100 px at 0.2 is 20 degrees. Three frames ran after the single move, so the delta was
    // applied once and not again while the finger rested.
    EXPECT_NEAR(yawOf(f.root()), 20.0f, 1e-3f);
    f.touchUp(0);
    f.frames(2);
    EXPECT_EQ(lookArea(f).TouchDist, Vec2{});
    EXPECT_NEAR(yawOf(f.root()), 20.0f, 1e-3f);
}

TEST(TouchInput, TheLookDeltaMeasuresFromThePressAndStopsAtTheRelease)
{
    PlayerFixture f(true);
    FixedTouchField& field = lookArea(f);
    f.touchDown(0, kLookPoint);
    f.frames(2);
    EXPECT_TRUE(field.Pressed);
    EXPECT_EQ(field.TouchDist, Vec2{}); // pressed, not moved
    f.touchMove(0, kLookPoint + Vec2{30, -10});
    f.frame();
    // TouchDist is the movement of one frame, y up: -10 is a finger moving down the screen. The
    // next frame, with no new move, reads zero.
    EXPECT_EQ(field.TouchDist, (Vec2{30, -10}));
    f.frame();
    EXPECT_EQ(field.TouchDist, Vec2{});
    f.touchUp(0);
    f.frame();
    f.frame();
    EXPECT_FALSE(field.Pressed);
    EXPECT_EQ(field.TouchDist, Vec2{});
}

TEST(TouchInput, TheLookAreaFollowsItsFingerByIdAndTheMouseForMousePointers)
{
    struct Case
    {
        int pointerId;
        Vec2 delta;
    };
    // Finger 7 is the only touch (ids need not start at 0 or repeat); the
    // mouse is at (400, 300); the press is at (50, 50).
    const Case cases[] = {
        {7, {50, 50}},    // its finger
        {0, {0, 0}},      // a finger that is not down: nothing moves
        {-1, {350, 250}}, // the mouse
    };
    for (Case c : cases)
    {
        PlayerFixture f(true);
        FixedTouchField& field = lookArea(f);
        f.touchDown(7, {100, 100});
        f.push(InputEventType::MouseMoveTo, 400, 300);
        // Lets the input take in finger 7 and the mouse position before the press refers to them.
        f.frame();
        PointerEventData press;
        press.pointerId = c.pointerId;
        press.position = {50, 50};
        // Called directly so that the pointer id and the press position can differ from any real
        // touch. The next frame then measures from (50, 50) to where that pointer is: (100, 100)
        // for finger 7 gives (50, 50).
        field.onPointerDown(press);
        f.frame();
        EXPECT_EQ(field.TouchDist, c.delta) << c.pointerId;
    }
}

TEST(TouchInput, LiftingTheJoystickFingerWhileLookingKeepsTheLookSteady)
{
    PlayerFixture f(true);
    f.touchDown(0, f.centreOf("Joystick"));
    f.frame();
    f.touchDown(1, kLookPoint);
    f.frame();
    f.touchMove(1, kLookPoint + Vec2{50, 0});
    f.frame();
    // The look finger is now first in the frame's touch list.
    f.touchUp(0);
    f.frame();
    f.touchMove(1, kLookPoint + Vec2{100, 0});
    f.frame();
    // Only the last 50 px count. A field that followed its finger by place in the list instead of
    // by id would lose it or jump here.
    EXPECT_EQ(lookArea(f).TouchDist, (Vec2{50, 0}));
    f.frames(2);
    // The two moves of 50 px add up to 100 px, or 20 degrees, with nothing gained or lost at the
    // lift.
    EXPECT_NEAR(yawOf(f.root()), 20.0f, 1e-3f);
}

TEST(TouchInput, HoldingTheCrouchButtonCrouchesOnceAndTheNextPressStands)
{
    PlayerFixture f(true);
    const Vec2 button = f.centreOf("CrouchButton");
    f.touchDown(1, button);
    // Held for many frames, so a toggle that fired on each of them would keep flipping between
    // crouched and standing.
    f.frames(20);
    EXPECT_TRUE(f.fpc().isCrouch);
    EXPECT_TRUE(f.fpc().isCrouching);
    // Half the standing height of 1.75; the camera comes down with it, from 0.8 to 0.239.
    EXPECT_FLOAT_EQ(f.player.characterController->height, 0.875f);
    EXPECT_FLOAT_EQ(f.camera().localPosition().y, 0.239f);
    f.touchUp(1);
    f.frames(3);
    // Letting go does not stand the player up; that takes the second press below.
    EXPECT_TRUE(f.fpc().isCrouching);
    f.touchDown(1, button);
    f.frames(3);
    EXPECT_FALSE(f.fpc().isCrouching);
    EXPECT_FLOAT_EQ(f.player.characterController->height, 1.75f);
    EXPECT_FLOAT_EQ(f.camera().localPosition().y, 0.8f);
}

TEST(TouchInput, HoldingJumpIsCopiedEveryFrameAndTheJoystickWalks)
{
    PlayerFixture f(true);
    f.touchDown(2, f.centreOf("JumpButton"));
    for (int i = 0; i < 10; ++i)
    {
        f.frame();
        // The first frame goes unchecked, as the press may need one more to reach the controller.
        if (i > 0)
        {
            EXPECT_TRUE(f.fpc().isJump) << i;
        }
    }
    f.touchUp(2);
    f.frames(2);
    EXPECT_FALSE(f.fpc().isJump);
    f.frames(60); // land

    const Vec2 stick = f.centreOf("Joystick");
    const Vec3 start = f.position();
    f.touchDown(3, stick);
    f.frame();
    f.touchMove(3, stick + Vec2{0, 200}); // full forward
    f.seconds(1.0f);
    EXPECT_NEAR(f.fpc().walkAxies.y, 1.0f, 1e-3f);
    // One second at full stick covers about 8 m along z.
    EXPECT_NEAR(f.position().z - start.z, 8.0f, 0.5f);
    f.touchUp(3);
    f.frames(2);
    EXPECT_EQ(f.fpc().walkAxies, Vec2{});
}

TEST(TouchInput, TheControlsShowOnlyInTouchMode)
{
    PlayerFixture f;
    GameObject* controls = f.player.mobileInput->controls.get();
    // Stops the test here on null, since the next line dereferences the pointer.
    ASSERT_NE(controls, nullptr);
    EXPECT_FALSE(controls->activeSelf());
    // The fixture asks for the controls to be shown, yet they stay inactive until this key
    // switches to touch mode.
    f.tap("P");
    f.frame();
    EXPECT_TRUE(controls->activeSelf());
}

TEST(TouchInput, AButtonHiddenWhileHeldIsReleased)
{
    PlayerFixture f(true);
    f.touchDown(1, f.centreOf("JumpButton"));
    f.frames(2);
    FixedButton& jump = *f.scene->find("JumpButton")->getComponent<FixedButton>();
    EXPECT_TRUE(jump.Pressed);
    f.player.playerUI->setActive(false);
    // Checked with no touchUp and no frame in between, so hiding the panel must itself clear the
    // press.
    EXPECT_FALSE(jump.Pressed);
}

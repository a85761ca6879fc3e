/*
 * Feeds raw key, mouse, touch and gamepad events into the input layer and checks the state that
 * game code reads. Events are queued first and become visible at the next frame(), so each check
 * follows the frame that should show it. Pressed and released states last for one frame, held
 * states until the release. The last test follows a scripted click through the user interface to a
 * component's registered operation.
 */
#include "../ui/UiFixture.h"

#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScriptedClick.h"

#include <string>
#include <vector>

namespace hf::test
{
namespace
{

class InputLayer : public UiFixture
{};

TEST_F(InputLayer, KeysArePressedForOneFrameHeldAndReleased)
{
    load();
    key(true, "Left Shift");
    frame();
    EXPECT_TRUE(input_->getKeyDown(KeyCode::LeftShift));
    // Keys can be asked for by name as well as by code, and the case of the name does not matter.
    EXPECT_TRUE(input_->getKey("left shift"));
    EXPECT_TRUE(input_->anyKeyDown());
    frame();
    EXPECT_FALSE(input_->getKeyDown(KeyCode::LeftShift));
    EXPECT_TRUE(input_->getKey(KeyCode::LeftShift));
    EXPECT_FALSE(input_->anyKeyDown());
    EXPECT_TRUE(input_->anyKey());
    key(false, "Left Shift");
    frame();
    EXPECT_TRUE(input_->getKeyUp(KeyCode::LeftShift));
    EXPECT_FALSE(input_->getKey(KeyCode::LeftShift));

    // A tap inside one frame: pressed in this frame, released in the next.
    key(true, "Space");
    key(false, "Space");
    frame();
    EXPECT_TRUE(input_->getButtonDown("Jump"));
    // Both events arrived before the same frame, yet the release is held back so that the press
    // can be seen on its own.
    EXPECT_FALSE(input_->getKeyUp(KeyCode::Space));
    frame();
    EXPECT_TRUE(input_->getKeyUp(KeyCode::Space));
    EXPECT_FALSE(input_->getKey(KeyCode::Space));

    // The capture has to exist before the message is logged, so it is created ahead of the event.
    LogCapture capture;
    key(true, "NoSuchKey");
    frame();
    EXPECT_TRUE(capture.contains("unknown key 'NoSuchKey'"));
}

TEST_F(InputLayer, AxesFromKeys)
{
    load();
    struct Case
    {
        std::vector<const char*> held;
        float horizontal, vertical;
    };
    const Case cases[] = {
        {{}, 0, 0},          {{"D"}, 1, 0}, {{"A"}, -1, 0}, {{"W", "Left"}, -1, 1}, {{"S", "Right"}, 1, -1},
        {{"A", "D"}, 0, 0},  // opposite keys cancel
        {{"Up", "W"}, 0, 1}, // both keys of a direction count once
    };
    for (const Case& c : cases)
    {
        for (const char* k : c.held)
            key(true, k);
        frame();
        EXPECT_FLOAT_EQ(input_->getAxisRaw("Horizontal"), c.horizontal);
        EXPECT_FLOAT_EQ(input_->getAxisRaw("Vertical"), c.vertical);
        // The keys are let go and a frame is run so that no held key leaks into the next case.
        for (const char* k : c.held)
            key(false, k);
        frame();
    }

    // The smoothed axis climbs at its sensitivity and falls back at its gravity.
    key(true, "D");
    frame();
    // The axis climbs by 3 per second, so one frame gives 3/60 = 0.05 and full deflection takes 20
    // frames. The 30 frames that follow show that it stops at 1.
    EXPECT_NEAR(input_->getAxis("Horizontal"), 3.0f / 60, 1e-4f);
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_FLOAT_EQ(input_->getAxis("Horizontal"), 1.0f);
    key(false, "D");
    frame();
    EXPECT_NEAR(input_->getAxis("Horizontal"), 1.0f - 3.0f / 60, 1e-4f);

    LogCapture capture;
    // Unknown names give a neutral value and one warning per query, hence two in all.
    EXPECT_FLOAT_EQ(input_->getAxisRaw("Nope"), 0.0f);
    EXPECT_FALSE(input_->getButton("Nope"));
    EXPECT_EQ(capture.warnings(), 2);
}

TEST_F(InputLayer, MouseMovementWheelAndButtons)
{
    load();
    mouseTo(100, 100);
    push(InputEventType::MouseMove, 30, 20); // window y down: 20 px down the screen
    push(InputEventType::MouseWheel, 0, 2);
    mouseDown(1);
    frame();
    // Window y grows downwards but the reported position grows upwards, so moving 20 px down the
    // screen takes y from 100 to 80.
    EXPECT_EQ(input_->mousePosition(), (Vec2{130, 80}));
    EXPECT_EQ(input_->mouseDelta(), (Vec2{30, -20}));
    // Mouse axes scale pixels by 0.1, so 30 px reads as 3. The wheel uses the same factor: 2 steps
    // read as 0.2.
    EXPECT_FLOAT_EQ(input_->getAxisRaw("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(input_->getAxisRaw("Mouse Y"), -2.0f);
    EXPECT_FLOAT_EQ(input_->getAxisRaw("Mouse ScrollWheel"), 0.2f);
    EXPECT_TRUE(input_->getButtonDown("Fire2"));
    EXPECT_FALSE(input_->getButton("Fire1"));
    frame();
    // Movement belongs to one frame and returns to zero without a new event, whereas the button
    // stays held until it is released.
    EXPECT_FLOAT_EQ(input_->getAxisRaw("Mouse X"), 0.0f);
    EXPECT_TRUE(input_->getButton("Fire2"));
    EXPECT_FALSE(input_->getButtonDown("Fire2"));
}

TEST_F(InputLayer, TouchesHaveIdsPositionsAndPhases)
{
    load();
    touchDown(4, 10, 20);
    frame();
    ASSERT_EQ(input_->touchCount(), 1);
    // getTouch takes an index into the current touches, and the finger's own id is separate: index
    // 0 holds finger 4.
    EXPECT_EQ(input_->getTouch(0).fingerId, 4);
    EXPECT_EQ(input_->getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input_->getTouch(0).position, (Vec2{10, 20}));
    EXPECT_TRUE(input_->anyKeyDown());
    frame();
    EXPECT_EQ(input_->getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(input_->anyKeyDown());
    touchMove(4, 15, 20);
    frame();
    EXPECT_EQ(input_->getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input_->getTouch(0).deltaPosition, (Vec2{5, 0}));
    touchUp(4);
    frame();
    // A lifted finger stays listed for one more frame with phase Ended, so that game code can see
    // it, and is gone in the next.
    EXPECT_EQ(input_->getTouch(0).phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(input_->touchCount(), 0);
}

TEST_F(InputLayer, TouchesPastTenFingersAreDroppedWithOneWarning)
{
    load();
    LogCapture log;
    // Before, every one was kept and each new touch scanned them all.
    for (int id = 0; id < 5000; ++id)
        touchDown(id, float(id % 100), 20);
    frame();
    ASSERT_EQ(input_->touchCount(), 10);
    EXPECT_EQ(input_->getTouch(9).fingerId, 9);
    EXPECT_EQ(log.warnings(), 1);
    EXPECT_TRUE(log.contains("fingers down at once"));

    touchMove(4000, 1, 1); // never down: nothing to move
    // Lifting finger 3 makes room, so finger 77 is accepted, is added at the end, and the count is
    // ten again.
    touchUp(3);
    frame();
    touchDown(77, 5, 5);
    frame();
    ASSERT_EQ(input_->touchCount(), 10);
    EXPECT_EQ(input_->touches().back().fingerId, 77);
    EXPECT_EQ(input_->touches().back().phase, TouchPhase::Began);
}

// Passes true to the fixture to switch on touch mode, in which mouse events are reported as finger
// 0.
class TouchModeInput : public UiFixture
{
protected:
    TouchModeInput() : UiFixture(true) {}
};

TEST_F(TouchModeInput, MouseActsAsFingerZero)
{
    load();
    mouseTo(200, 300);
    mouseDown();
    frame();
    ASSERT_EQ(input_->touchCount(), 1);
    EXPECT_EQ(input_->getTouch(0).fingerId, 0);
    EXPECT_EQ(input_->getTouch(0).position, (Vec2{200, 300}));
    mouseTo(210, 300);
    frame();
    EXPECT_EQ(input_->getTouch(0).phase, TouchPhase::Moved);
    // The user interface sees a finger, not a mouse pointer.
    for (const auto& p : input_->pointers())
        EXPECT_GE(p.id, 0);
    mouseUp();
    frame();
    EXPECT_EQ(input_->getTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputLayer, GameControllerFeedsTheSameAxesAndButtons)
{
    load();
    GamepadState pad;
    pad.connected = true;
    pad.axes[size_t(GamepadAxis::LeftX)] = 0.6f;
    pad.axes[size_t(GamepadAxis::LeftY)] = -0.1f;  // inside the dead zone
    pad.axes[size_t(GamepadAxis::RightY)] = -0.5f; // stick up
    pad.buttons[size_t(GamepadButton::South)] = true;
    input_->setGamepad(0, pad);
    frame();
    // The stick value passes through unscaled, and the smoothed axis takes it at once, without the
    // ramp that keys have.
    EXPECT_FLOAT_EQ(input_->getAxisRaw("Horizontal"), 0.6f);
    EXPECT_FLOAT_EQ(input_->getAxis("Horizontal"), 0.6f);
    EXPECT_FLOAT_EQ(input_->getAxisRaw("Vertical"), 0.0f);
    // The stick reports up as negative and the axis reports up as positive, so -0.5 arrives as
    // 0.5.
    EXPECT_FLOAT_EQ(input_->getAxisRaw("Mouse Y"), 0.5f);
    EXPECT_TRUE(input_->getButtonDown("Jump"));
    EXPECT_TRUE(input_->anyKeyDown());
    frame();
    EXPECT_FALSE(input_->getButtonDown("Jump"));
    EXPECT_TRUE(input_->getButton("Jump"));
    pad.buttons[size_t(GamepadButton::South)] = false;
    pad.axes[size_t(GamepadAxis::TriggerRight)] = 0.9f;
    // The changed state is handed over again before the frame that should see it.
    input_->setGamepad(0, pad);
    frame();
    EXPECT_TRUE(input_->getButtonUp("Jump"));
    // The trigger is an analogue axis, but pulled to 0.9 it counts as a held button.
    EXPECT_TRUE(input_->getButton("UseEquipment"));
}

TEST_F(InputLayer, CursorLockAndVisibilityReachTheWindow)
{
    load();
    std::vector<std::pair<CursorLockMode, bool>> seen;
    input_->setCursorHandler([&](CursorLockMode m, bool visible) { seen.push_back({m, visible}); });
    input_->setCursorLockState(CursorLockMode::Locked);
    input_->setCursorLockState(CursorLockMode::Locked); // unchanged: not sent again
    input_->setCursorVisible(false);
    // Installing the handler already reports the current state once. The lock and the visibility
    // change add one call each, which makes three, with no frame needed in between.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], (std::pair{CursorLockMode::Locked, true}));
    EXPECT_EQ(seen[2], (std::pair{CursorLockMode::Locked, false}));
}

// Registers its operation by name in awake, so that the button's binding to the menu object can
// find it.
class Counter : public Component
{
    HF_COMPONENT(Counter)
public:
    int plays = 0;
    void awake() override
    {
        registerMethod("PlayGame", [this] { ++plays; });
    }
};

TEST_F(InputLayer, ScriptedClickOnANamedButtonRunsItsOperation)
{
    load();
    GameObject& menu = scene_->createObject("Menu");
    Counter& counter = menu.addComponent<Counter>();
    RectTransform& panel = element("Panel", nullptr, 0, 0, 1280, 720, false);
    RectTransform& play = element("PlayButton", &panel.transform(), 600, 300, 100, 50);
    play.gameObject().addComponent<Button>().onClick.bind(menu, "PlayGame");
    frame();

    EXPECT_TRUE(pushScriptedClick(rt_, *input_, "Canvas/Panel/PlayButton"));
    frame();
    EXPECT_EQ(counter.plays, 0); // pressed; the release comes next frame
    EXPECT_TRUE(input_->getMouseButtonDown(0));
    frame();
    EXPECT_EQ(counter.plays, 1);

    EXPECT_TRUE(pushScriptedClick(rt_, *input_, "PlayButton")); // by object name
    frame();
    frame();
    EXPECT_EQ(counter.plays, 2);

    LogCapture capture;
    EXPECT_FALSE(pushScriptedClick(rt_, *input_, "NoSuchButton"));
    frame();
    frame();
    // Two frames are as long as a real click needs to press and release, so an unchanged count
    // shows that nothing was queued.
    EXPECT_EQ(counter.plays, 2);
    EXPECT_TRUE(capture.contains("click on 'NoSuchButton'"));
}

} // namespace
} // namespace hf::test

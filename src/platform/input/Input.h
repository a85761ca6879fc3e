#pragma once
// The input service: keyboard, mouse, touches, game controllers and the named
// axes and buttons built on them.
//
// Events (from the window backend and from input scripts) are queued by
// push() and applied when the next frame begins, so "pressed this frame"
// holds for exactly one frame. A release that arrives in the same batch as
// its press is held back to the following frame, so a quick tap is never
// lost.
//
// Coordinates. Events carry window pixels with the origin at the top left
// and y down, as the window system and screenshots give them. Everything this
// class reports is in screen pixels with the origin at the bottom left and y
// up: moving the mouse up gives positive "Mouse Y", a touch near the top of
// the screen has a large y.
//
// Touch mode (RuntimeConfig::touchMode or setTouchMode): the mouse acts as
// finger 0 and is no longer a mouse pointer for the user interface.
#include "platform/core/InputEvent.h"
#include "platform/core/Math.h"
#include "platform/core/Runtime.h"
#include "platform/input/InputMap.h"
#include "platform/input/KeyCode.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hf
{

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled,
};

struct Touch
{
    int fingerId = 0;
    Vec2 position;      // screen pixels, y up
    Vec2 deltaPosition; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// One controller's state, as the controller layer reads it each frame.
struct GamepadState
{
    bool connected = false;
    std::array<float, size_t(GamepadAxis::Count)> axes{}; // sticks -1..1 (y down), triggers 0..1
    std::array<bool, size_t(GamepadButton::Count)> buttons{};
};

// What the user interface needs of one pointer this frame.
struct PointerSample
{
    int id = -1;           // mouse: -1 left, -2 right, -3 middle; touches: finger id
    int button = 0;        // 0 left / touch, 1 right, 2 middle
    Vec2 position;         // screen pixels, y up
    bool down = false;     // held now
    bool pressed = false;  // went down this frame
    bool released = false; // went up this frame
    bool hovers = false;   // sends enter/exit while up (the mouse's left pointer)
    bool removed = false;  // gone after this frame (a lifted finger)
};

enum class CursorLockMode
{
    None,
    Locked,
};

class Input : public RuntimeService, public InputSink
{
public:
    explicit Input(Runtime& runtime);

    // InputSink.
    void push(const InputEvent& event) override;
    // RuntimeService: applies the queued events.
    void beginFrame() override;

    // --- Keys ---
    bool getKey(KeyCode key) const;
    bool getKeyDown(KeyCode key) const;
    bool getKeyUp(KeyCode key) const;
    // By name; an unknown name logs a warning once and reads false.
    bool getKey(std::string_view name) const;
    bool getKeyDown(std::string_view name) const;
    bool getKeyUp(std::string_view name) const;
    // Any key, mouse button, controller button or touch held / begun this frame.
    bool anyKey() const;
    bool anyKeyDown() const;

    // --- Mouse ---
    bool getMouseButton(int button) const;
    bool getMouseButtonDown(int button) const;
    bool getMouseButtonUp(int button) const;
    Vec2 mousePosition() const { return mousePosition_; }
    Vec2 mouseDelta() const { return mouseDelta_; }
    float mouseScrollDelta() const { return wheel_; }

    // --- Named axes and buttons ---
    // Raw: keys give -1, 0 or 1, mouse axes this frame's movement times the
    // axis scale, controller sticks their value past the dead zone.
    float getAxisRaw(std::string_view name) const;
    // Keys smoothed by the axis' sensitivity and gravity; otherwise raw.
    float getAxis(std::string_view name) const;
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    InputMap& map() { return map_; }
    const InputMap& map() const { return map_; }

    // --- Touches ---
    // At most ten fingers are down at once; further touches are dropped
    // (with one warning) until one lifts.
    int touchCount() const { return int(touches_.size()); }
    const Touch& getTouch(int index) const { return touches_.at(size_t(index)); }
    const std::vector<Touch>& touches() const { return touches_; }
    bool touchMode() const { return touchMode_; }
    void setTouchMode(bool on);

    // --- Game controllers ---
    // Called by the controller layer (or tests) once per frame before use.
    void setGamepad(int index, const GamepadState& state);
    const GamepadState* gamepad(int index) const;
    // Runs first thing in every beginFrame (the SDL controller layer).
    void setGamepadPoller(std::function<void(Input&)> poller) { gamepadPoller_ = std::move(poller); }
    // Shakes the connected controllers (motor strengths 0..1) for a while;
    // false where no controller can (none plugged in, or no controller layer).
    bool rumble(float lowFrequency, float highFrequency, int milliseconds)
    {
        return rumbler_ && rumbler_(lowFrequency, highFrequency, milliseconds);
    }
    void setRumbler(std::function<bool(float, float, int)> rumbler) { rumbler_ = std::move(rumbler); }

    // --- Cursor ---
    CursorLockMode cursorLockState() const { return lockMode_; }
    void setCursorLockState(CursorLockMode mode);
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool visible);
    // The window backend applies lock and visibility when they change.
    void setCursorHandler(std::function<void(CursorLockMode, bool visible)> handler);

    // --- Screen ---
    // From the runtime's ScreenSize (the display's 2D layer) when there is
    // one, else 1280 x 720.
    Vec2 screenSize() const;

    // --- For the user interface ---
    const std::vector<PointerSample>& pointers() const { return pointers_; }

private:
    struct MouseButtons
    {
        bool held[3] = {false, false, false};
        bool down[3] = {false, false, false};
        bool up[3] = {false, false, false};
    };
    struct FingerState
    {
        int id;
        Vec2 position;
        Vec2 lastPosition;
        bool began;
        bool ended;
        bool moved;
    };

    void clearFrameState();
    bool apply(const InputEvent& e); // false: hold this event back to the next frame
    void pointerDown(int button);
    void pointerUp(int button);
    void pointerMoveTo(Vec2 screen);
    void fingerDown(int id, Vec2 screen);
    void fingerMove(int id, Vec2 screen);
    void fingerUp(int id);
    void buildTouches();
    void buildPointers();
    void updateSmoothedAxes();
    Vec2 toScreen(float windowX, float windowY) const;
    float keyAxis(const AxisBinding& a) const;
    float gamepadAxis(const AxisBinding& a) const;
    bool buttonState(const ButtonBinding& b, int which) const; // 0 held, 1 down, 2 up
    KeyCode namedKey(std::string_view name) const;
    void warnOnce(std::string_view kind, const std::string& message, std::string_view name) const;

    Runtime& runtime_;
    InputMap map_;
    std::vector<InputEvent> queue_;

    std::array<bool, size_t(KeyCode::Count)> held_{};
    std::array<bool, size_t(KeyCode::Count)> down_{};
    std::array<bool, size_t(KeyCode::Count)> up_{};
    MouseButtons mouse_;
    Vec2 mousePosition_;
    Vec2 mouseDelta_;
    float wheel_ = 0;
    bool touchBeganThisFrame_ = false;

    std::vector<FingerState> fingers_;
    std::vector<Touch> touches_;
    std::vector<PointerSample> pointers_;
    bool touchMode_ = false;

    std::vector<GamepadState> gamepads_;
    std::function<void(Input&)> gamepadPoller_;
    std::function<bool(float, float, int)> rumbler_;
    GamepadState previousPad_; // merged state of the last frame, for "down" and "up"
    GamepadState currentPad_;

    struct Smoothed
    {
        std::string name;
        float value;
    };
    std::vector<Smoothed> smoothed_;

    CursorLockMode lockMode_ = CursorLockMode::None;
    bool cursorVisible_ = true;
    std::function<void(CursorLockMode, bool)> cursorHandler_;
    mutable std::vector<std::string> warnedNames_;
    bool warnedTooManyFingers_ = false;
};

// Adds the input service (and, with a window, the controller layer) to the
// runtime, or returns the one already there.
Input& installInput(Runtime& runtime);

} // namespace hf

#pragma once
// Named axes and buttons and what stands behind each. defaultInputMap() is
// the one table of the desktop (and game controller) mapping; a game may
// replace entries at run time through Input::map().
#include "platform/input/KeyCode.h"

#include <string>
#include <vector>

namespace hf
{

// Game controller controls, in the layout of a common twin-stick pad.
enum class GamepadAxis : int
{
    None = -1,
    LeftX,
    LeftY,
    RightX,
    RightY,
    TriggerLeft,
    TriggerRight,
    Count
};

enum class GamepadButton : int
{
    None = -1,
    South, // A / cross
    East,  // B / circle
    West,  // X / square
    North, // Y / triangle
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

enum class MouseAxis
{
    None,
    X,     // movement this frame, right positive
    Y,     // movement this frame, up positive
    Wheel, // wheel steps this frame, away from the user positive
};

struct AxisBinding
{
    std::string name;
    KeyCode negative = KeyCode::None;
    KeyCode positive = KeyCode::None;
    KeyCode altNegative = KeyCode::None;
    KeyCode altPositive = KeyCode::None;
    MouseAxis mouse = MouseAxis::None;
    GamepadAxis gamepad = GamepadAxis::None;
    bool invertGamepad = false;
    // Mouse movement is multiplied by this (pixels to axis units).
    float scale = 1.0f;
    // Below this magnitude a controller stick reads 0.
    float deadZone = 0.19f;
    // The smoothed value (Input::axis) moves towards the raw one at
    // `sensitivity` units per second, and back to 0 at `gravity`; `snap` jumps
    // to 0 when the direction reverses. Mouse axes are never smoothed.
    float sensitivity = 3.0f;
    float gravity = 3.0f;
    bool snap = true;
};

struct ButtonBinding
{
    std::string name;
    KeyCode key = KeyCode::None;
    KeyCode altKey = KeyCode::None;
    int mouseButton = -1; // 0 left, 1 right, 2 middle; -1 none
    GamepadButton gamepad = GamepadButton::None;
    // A trigger pulled past half way counts as this button held.
    GamepadAxis gamepadTrigger = GamepadAxis::None;
};

struct InputMap
{
    std::vector<AxisBinding> axes;
    std::vector<ButtonBinding> buttons;

    const AxisBinding* findAxis(std::string_view name) const;
    const ButtonBinding* findButton(std::string_view name) const;
    AxisBinding* findAxis(std::string_view name);
    ButtonBinding* findButton(std::string_view name);
};

InputMap defaultInputMap();

} // namespace hf

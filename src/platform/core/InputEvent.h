#pragma once
// Device-neutral input events. The window backend and input scripts both
// produce them; the input service consumes them at the start of a frame.
#include <string>

namespace hf
{

enum class InputEventType
{
    KeyDown,
    KeyUp,
    MouseMove,   // relative motion dx, dy in pixels
    MouseMoveTo, // absolute position x, y in pixels
    MouseDown,
    MouseUp,
    MouseWheel,
    TouchDown,
    TouchMove,
    TouchUp,
    Click, // a script's `click PATH`; the runner turns it into pointer events (ui/ScriptedClick.h)
    TextInput,
};

struct InputEvent
{
    InputEventType type = InputEventType::KeyDown;
    std::string key; // SDL key name for keys; UI path for Click; text for TextInput
    int button = 0;  // mouse button: 0 left, 1 right, 2 middle
    int id = 0;      // touch finger id
    float x = 0, y = 0;
};

// Implemented by the input service.
class InputSink
{
public:
    virtual ~InputSink() = default;
    virtual void push(const InputEvent& event) = 0;
};

} // namespace hf

/*
 * Turns queued input events into per-frame state for keys, mouse, touches, pointers, gamepads and
 * named axes and buttons. push only queues; beginFrame, meant to run once a frame, polls the
 * gamepads, clears the one-frame flags, applies the events in order and then rebuilds the touches,
 * pointers and smoothed axes. An event that would hide a press or release made earlier in the same
 * frame is held back with everything behind it until the next frame. In touch mode the left mouse
 * button also drives finger 0.
 */
#include "platform/input/Input.h"

#include "platform/core/Log.h"
#include "platform/core/ScreenSize.h"
#include "platform/input/SdlGamepads.h"

#include <algorithm>
#include <cmath>

namespace hf
{

namespace
{

constexpr size_t kMouseButtons = 3;
// Touch screens report ten fingers at most; a script or a broken device may
// send any number, and every touch event scans the fingers down.
constexpr size_t kMaxFingers = 10;

bool validButton(int b) { return b >= 0 && b < int(kMouseButtons); }

} // namespace

Input::Input(Runtime& runtime) : runtime_(runtime), map_(defaultInputMap()), touchMode_(runtime.config().touchMode)
{
    Vec2 size = screenSize();
    // The mouse starts at the centre until an event moves it; with the 1280 by 720 fallback that
    // is (640, 360).
    mousePosition_ = size * 0.5f;
}

void Input::push(const InputEvent& event) { queue_.push_back(event); }

void Input::beginFrame()
{
    // Runs first, so that pad state it stores is merged by clearFrameState in this same frame.
    if (gamepadPoller_)
        gamepadPoller_(*this);
    clearFrameState();

    std::vector<InputEvent> batch;
    // Emptying the queue first lets an event pushed while the batch is applied land in queue_ and
    // not in the vector being walked.
    batch.swap(queue_);
    size_t i = 0;
    // Stops at the first refused event to keep the order. If a key's down and up arrive together,
    // the down is applied now and the up waits a frame, so a quick tap is still seen.
    for (; i < batch.size(); ++i)
        if (!apply(batch[i]))
            break;
    // Whatever was held back goes before anything pushed meanwhile.
    queue_.insert(queue_.begin(), batch.begin() + std::ptrdiff_t(i), batch.end());

    buildTouches();
    buildPointers();
    updateSmoothedAxes();
}

void Input::clearFrameState()
{
    // Only the edges are cleared; held_ and mouse_.held last until a release arrives.
    down_.fill(false);
    up_.fill(false);
    for (size_t b = 0; b < kMouseButtons; ++b)
        mouse_.down[b] = mouse_.up[b] = false;
    mouseDelta_ = {};
    wheel_ = 0;
    touchBeganThisFrame_ = false;
    // An ended finger stays listed for one frame so that its end can be seen, and is dropped here.
    std::erase_if(fingers_, [](const FingerState& f) { return f.ended; });
    for (auto& f : fingers_)
    {
        // The base from which buildTouches measures this frame's movement.
        f.lastPosition = f.position;
        f.began = f.moved = false;
    }

    // Kept because pad presses and releases are found by comparing two frames.
    previousPad_ = currentPad_;
    currentPad_ = GamepadState{};
    for (const auto& pad : gamepads_)
    {
        if (!pad.connected)
            continue;
        currentPad_.connected = true;
        // The stronger deflection wins on each axis, whatever its sign: 0.3 and -0.8 from two pads
        // give -0.8.
        for (size_t a = 0; a < pad.axes.size(); ++a)
            if (std::fabs(pad.axes[a]) > std::fabs(currentPad_.axes[a]))
                currentPad_.axes[a] = pad.axes[a];
        for (size_t b = 0; b < pad.buttons.size(); ++b)
            currentPad_.buttons[b] = currentPad_.buttons[b] || pad.buttons[b];
    }
}

// Returns false when the event must wait for the next frame, with no state changed. Unknown keys
// and invalid buttons return true, so they are used up and cannot block the queue.
bool Input::apply(const InputEvent& e)
{
    switch (e.type)
    {
    case InputEventType::KeyDown:
    case InputEventType::KeyUp:
    {
        KeyCode k = keyFromName(e.key);
        if (k == KeyCode::None)
        {
            Log::warning("Input: unknown key '" + e.key + "'");
            return true;
        }
        size_t i = size_t(k);
        if (e.type == InputEventType::KeyDown)
        {
            // Pressed again after a release in this frame: applying it now would show both edges
            // at once.
            if (up_[i])
                return false;
            // Key repeat sends further downs while the key is held; they make no new edge.
            if (!held_[i])
                down_[i] = true;
            held_[i] = true;
        }
        else
        {
            if (down_[i])
                return false;
            // A release without a press makes no up edge.
            if (held_[i])
                up_[i] = true;
            held_[i] = false;
        }
        return true;
    }
    case InputEventType::MouseMove:
    {
        // Window y grows downwards and screen y upwards, hence the sign.
        Vec2 d{e.x, -e.y};
        mouseDelta_ += d;
        pointerMoveTo(mousePosition_ + d);
        return true;
    }
    // An absolute move adds nothing to mouseDelta_, so the mouse axes do not react to it.
    case InputEventType::MouseMoveTo: pointerMoveTo(toScreen(e.x, e.y)); return true;
    case InputEventType::MouseDown:
        if (!validButton(e.button))
            return true;
        if (mouse_.up[e.button])
            return false;
        pointerDown(e.button);
        return true;
    case InputEventType::MouseUp:
        if (!validButton(e.button))
            return true;
        if (mouse_.down[e.button])
            return false;
        pointerUp(e.button);
        return true;
    case InputEventType::MouseWheel: wheel_ += e.y; return true;
    case InputEventType::TouchDown:
        // The lifted finger is still listed under this id, so a new touch that reuses it waits
        // until the old entry is gone.
        for (const auto& f : fingers_)
            if (f.id == e.id && f.ended)
                return false;
        fingerDown(e.id, toScreen(e.x, e.y));
        return true;
    case InputEventType::TouchMove: fingerMove(e.id, toScreen(e.x, e.y)); return true;
    case InputEventType::TouchUp:
        // A finger that landed this frame must show its Began phase before it can end.
        for (const auto& f : fingers_)
            if (f.id == e.id && f.began)
                return false;
        fingerUp(e.id);
        return true;
    case InputEventType::Click: // resolved to pointer events before they get here
    case InputEventType::TextInput: return true;
    }
    return true;
}

void Input::pointerDown(int button)
{
    if (!mouse_.held[button])
        mouse_.down[button] = true;
    mouse_.held[button] = true;
    // From here on the left button acts as finger 0, at the mouse position.
    if (touchMode_ && button == 0)
        fingerDown(0, mousePosition_);
}

void Input::pointerUp(int button)
{
    if (mouse_.held[button])
        mouse_.up[button] = true;
    mouse_.held[button] = false;
    if (touchMode_ && button == 0)
        fingerUp(0);
}

void Input::pointerMoveTo(Vec2 screen)
{
    mousePosition_ = screen;
    // Finger 0 exists only while the button is down, so plain hovering creates no touch.
    if (touchMode_ && mouse_.held[0])
        fingerMove(0, screen);
}

void Input::fingerDown(int id, Vec2 screen)
{
    // A repeated down for a listed finger only moves it and adds no second entry.
    for (auto& f : fingers_)
        if (f.id == id)
        {
            f.position = screen;
            return;
        }
    // Fingers that ended this frame do not count towards the limit.
    const auto down = std::count_if(fingers_.begin(), fingers_.end(), [](const FingerState& f) { return !f.ended; });
    if (size_t(down) >= kMaxFingers)
    {
        if (!warnedTooManyFingers_)
            Log::warning("Input: more than " + std::to_string(kMaxFingers) +
                         " fingers down at once; the extra touches are dropped");
        warnedTooManyFingers_ = true;
        return;
    }
    // Both positions start equal, so a new touch begins without a delta.
    fingers_.push_back({id, screen, screen, true, false, false});
    touchBeganThisFrame_ = true;
}

void Input::fingerMove(int id, Vec2 screen)
{
    for (auto& f : fingers_)
        if (f.id == id && !f.ended)
        {
            // Once set, the flag stays for the frame even if the finger returns; a move to the
            // same spot does not set it.
            f.moved = f.moved || !(screen == f.position);
            f.position = screen;
        }
}

void Input::fingerUp(int id)
{
    for (auto& f : fingers_)
        if (f.id == id)
            f.ended = true;
}

void Input::buildTouches()
{
    touches_.clear();
    for (const auto& f : fingers_)
    {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.position - f.lastPosition;
        // Began comes first, so a finger that lands and moves in one frame reports Began, with the
        // movement still in deltaPosition.
        t.phase = f.began   ? TouchPhase::Began
                  : f.ended ? TouchPhase::Ended
                  : f.moved ? TouchPhase::Moved
                            : TouchPhase::Stationary;
        touches_.push_back(t);
    }
}

void Input::buildPointers()
{
    pointers_.clear();
    // In touch mode finger 0 stands for the mouse, and a mouse sample as well would report the
    // same press twice.
    if (!touchMode_)
    {
        for (int b = 0; b < int(kMouseButtons); ++b)
        {
            // Right and middle only matter while they are in use.
            if (b > 0 && !mouse_.held[b] && !mouse_.up[b])
                continue;
            PointerSample p;
            // Buttons 0, 1 and 2 get ids -1, -2 and -3, which keeps them apart from finger ids of
            // 0 and up.
            p.id = -1 - b;
            p.button = b;
            p.position = mousePosition_;
            p.down = mouse_.held[b];
            p.pressed = mouse_.down[b];
            p.released = mouse_.up[b];
            // Only the left button's sample hovers, so one mouse does not hover several times, and
            // a locked cursor does not hover at all.
            p.hovers = b == 0 && lockMode_ != CursorLockMode::Locked;
            pointers_.push_back(p);
        }
    }
    for (const auto& f : fingers_)
    {
        PointerSample p;
        p.id = f.id;
        p.position = f.position;
        p.down = !f.ended;
        p.pressed = f.began;
        p.released = f.ended;
        // Tells the reader that this pointer will be missing from the next frame's list.
        p.removed = f.ended;
        pointers_.push_back(p);
    }
}

void Input::setTouchMode(bool on)
{
    if (on == touchMode_)
        return;
    // Finger 0 is ended here because, once the mode is off, pointerUp no longer passes the mouse
    // release on to it.
    if (touchMode_)
        for (auto& f : fingers_)
            if (f.id == 0)
                f.ended = true;
    touchMode_ = on;
}

// Flips y: at a height of 720, window point (100, 20) becomes (100, 700).
Vec2 Input::toScreen(float windowX, float windowY) const { return {windowX, screenSize().y - windowY}; }

Vec2 Input::screenSize() const
{
    if (auto* screen = runtime_.service<ScreenSize>())
        return {float(screen->screenWidth()), float(screen->screenHeight())};
    return {1280.0f, 720.0f};
}

void Input::warnOnce(std::string_view kind, const std::string& message, std::string_view name) const
{
    // The kind is part of the id, so an axis and a button of the same name each get their own
    // warning, while polling every frame does not repeat it.
    std::string id = std::string(kind) + ":" + std::string(name);
    if (std::find(warnedNames_.begin(), warnedNames_.end(), id) != warnedNames_.end())
        return;
    warnedNames_.push_back(std::move(id));
    Log::warning(message);
}

// --- Keys --------------------------------------------------------------------

bool Input::getKey(KeyCode key) const { return held_[size_t(key)]; }
bool Input::getKeyDown(KeyCode key) const { return down_[size_t(key)]; }
bool Input::getKeyUp(KeyCode key) const { return up_[size_t(key)]; }

KeyCode Input::namedKey(std::string_view name) const
{
    KeyCode k = keyFromName(name);
    if (k == KeyCode::None)
        warnOnce("key", "Input: unknown key '" + std::string(name) + "'", name);
    // An unknown name goes on as KeyCode::None, which apply does not record, so the getters answer
    // false.
    return k;
}

bool Input::getKey(std::string_view name) const { return getKey(namedKey(name)); }
bool Input::getKeyDown(std::string_view name) const { return getKeyDown(namedKey(name)); }
bool Input::getKeyUp(std::string_view name) const { return getKeyUp(namedKey(name)); }

bool Input::anyKey() const
{
    for (size_t i = 1; i < held_.size(); ++i)
        if (held_[i])
            return true;
    for (size_t b = 0; b < kMouseButtons; ++b)
        if (mouse_.held[b])
            return true;
    for (bool b : currentPad_.buttons)
        if (b)
            return true;
    // A finger lifted this frame is still in touches_ and counts one last time.
    return !touches_.empty();
}

bool Input::anyKeyDown() const
{
    for (size_t i = 1; i < down_.size(); ++i)
        if (down_[i])
            return true;
    for (size_t b = 0; b < kMouseButtons; ++b)
        if (mouse_.down[b])
            return true;
    // Compares the merged pads, so a button pressed on a second pad while the first holds it is
    // not a new press.
    for (size_t b = 0; b < currentPad_.buttons.size(); ++b)
        if (currentPad_.buttons[b] && !previousPad_.buttons[b])
            return true;
    return touchBeganThisFrame_;
}

// --- Mouse -------------------------------------------------------------------

bool Input::getMouseButton(int b) const { return validButton(b) && mouse_.held[b]; }
bool Input::getMouseButtonDown(int b) const { return validButton(b) && mouse_.down[b]; }
bool Input::getMouseButtonUp(int b) const { return validButton(b) && mouse_.up[b]; }

// --- Named axes and buttons ----------------------------------------------------

float Input::keyAxis(const AxisBinding& a) const
{
    auto held = [&](KeyCode k) { return k != KeyCode::None && held_[size_t(k)]; };
    float v = 0;
    // A key and its alternate count once, and opposite directions held together cancel to 0.
    if (held(a.positive) || held(a.altPositive))
        v += 1;
    if (held(a.negative) || held(a.altNegative))
        v -= 1;
    return v;
}

float Input::gamepadAxis(const AxisBinding& a) const
{
    if (a.gamepad == GamepadAxis::None || !currentPad_.connected)
        return 0;
    float v = currentPad_.axes[size_t(a.gamepad)];
    // Values beyond the dead zone pass unscaled: with 0.2, a reading of 0.19 gives 0 and 0.25
    // stays 0.25.
    if (std::fabs(v) < a.deadZone)
        return 0;
    return a.invertGamepad ? -v : v;
}

float Input::getAxisRaw(std::string_view name) const
{
    const AxisBinding* a = map_.findAxis(name);
    if (!a)
    {
        warnOnce("axis", "Input: axis '" + std::string(name) + "' is not set up", name);
        return 0;
    }
    float v = 0;
    switch (a->mouse)
    {
    case MouseAxis::X: v = mouseDelta_.x * a->scale; break;
    case MouseAxis::Y: v = mouseDelta_.y * a->scale; break;
    case MouseAxis::Wheel: v = wheel_ * a->scale; break;
    case MouseAxis::None: v = keyAxis(*a); break;
    }
    float pad = gamepadAxis(*a);
    // The stronger source wins and a tie goes to the keys or mouse: key 1 against pad -0.4 gives
    // 1.
    return std::fabs(pad) > std::fabs(v) ? pad : v;
}

float Input::getAxis(std::string_view name) const
{
    const AxisBinding* a = map_.findAxis(name);
    // Mouse axes are not smoothed, and an unknown name goes to getAxisRaw for its warning and the
    // result 0.
    if (!a || a->mouse != MouseAxis::None)
        return getAxisRaw(name);
    float v = 0;
    for (const auto& s : smoothed_)
        if (s.name == name)
            v = s.value;
    float pad = gamepadAxis(*a);
    return std::fabs(pad) > std::fabs(v) ? pad : v;
}

void Input::updateSmoothedAxes()
{
    // Unscaled time lets the axes keep responding when game time is slowed or paused.
    const float dt = runtime_.clock().unscaledDeltaTime();
    for (const auto& a : map_.axes)
    {
        if (a.mouse != MouseAxis::None)
            continue;
        auto it = std::find_if(smoothed_.begin(), smoothed_.end(), [&](const Smoothed& s) { return s.name == a.name; });
        if (it == smoothed_.end())
        {
            smoothed_.push_back({a.name, 0.0f});
            it = smoothed_.end() - 1;
        }
        float target = keyAxis(a);
        float& v = it->value;
        // A held key moves the value by sensitivity, and a release lets it fall back by gravity.
        // With sensitivity 3 and dt 0.02 the step is 0.06, so full deflection takes 17 frames.
        if (target != 0)
        {
            // With snap, a change of direction starts from 0: 0.8 with target -1 drops to 0 and
            // then moves on to -0.06.
            if (a.snap && v != 0 && (v > 0) != (target > 0))
                v = 0;
            v = Mathf::moveTowards(v, target, a.sensitivity * dt);
        }
        else
            v = Mathf::moveTowards(v, 0, a.gravity * dt);
    }
}

// which selects the question: 0 for held, 1 for pressed this frame, 2 for released this frame.
bool Input::buttonState(const ButtonBinding& b, int which) const
{
    auto key = [&](KeyCode k) {
        if (k == KeyCode::None)
            return false;
        size_t i = size_t(k);
        return which == 0 ? held_[i] : which == 1 ? down_[i] : up_[i];
    };
    auto pad = [&](const GamepadState& s) {
        bool on = b.gamepad != GamepadButton::None && s.buttons[size_t(b.gamepad)];
        // A trigger acts as a button once it is pulled more than half way.
        if (b.gamepadTrigger != GamepadAxis::None)
            on = on || s.axes[size_t(b.gamepadTrigger)] > 0.5f;
        return on;
    };
    // Each source answers by itself, so releasing one bound key reports a release even while
    // another source is held.
    if (key(b.key) || key(b.altKey))
        return true;
    if (validButton(b.mouseButton))
    {
        size_t m = size_t(b.mouseButton);
        bool on = which == 0 ? mouse_.held[m] : which == 1 ? mouse_.down[m] : mouse_.up[m];
        if (on)
            return true;
    }
    bool now = pad(currentPad_), before = pad(previousPad_);
    return which == 0 ? now : which == 1 ? (now && !before) : (!now && before);
}

bool Input::getButton(std::string_view name) const
{
    const ButtonBinding* b = map_.findButton(name);
    if (!b)
    {
        warnOnce("button", "Input: button '" + std::string(name) + "' is not set up", name);
        return false;
    }
    return buttonState(*b, 0);
}

bool Input::getButtonDown(std::string_view name) const
{
    const ButtonBinding* b = map_.findButton(name);
    // For an unknown name getButton gives the warning and returns false.
    return b ? buttonState(*b, 1) : getButton(name);
}

bool Input::getButtonUp(std::string_view name) const
{
    const ButtonBinding* b = map_.findButton(name);
    return b ? buttonState(*b, 2) : getButton(name);
}

// --- Controllers and cursor -----------------------------------------------------

void Input::setGamepad(int index, const GamepadState& state)
{
    if (index < 0)
        return;
    // Slots skipped by a high index are filled with default states. The merged pad sees the new
    // state at the next beginFrame.
    if (size_t(index) >= gamepads_.size())
        gamepads_.resize(size_t(index) + 1);
    gamepads_[size_t(index)] = state;
}

const GamepadState* Input::gamepad(int index) const
{
    if (index < 0 || size_t(index) >= gamepads_.size() || !gamepads_[size_t(index)].connected)
        return nullptr;
    // The pointer refers into gamepads_, so it should not be kept across a setGamepad call that
    // may grow the vector.
    return &gamepads_[size_t(index)];
}

void Input::setCursorLockState(CursorLockMode mode)
{
    // The handler hears of real changes only, so setting the same mode every frame costs nothing.
    if (mode == lockMode_)
        return;
    lockMode_ = mode;
    if (cursorHandler_)
        cursorHandler_(lockMode_, cursorVisible_);
}

void Input::setCursorVisible(bool visible)
{
    if (visible == cursorVisible_)
        return;
    cursorVisible_ = visible;
    if (cursorHandler_)
        cursorHandler_(lockMode_, cursorVisible_);
}

void Input::setCursorHandler(std::function<void(CursorLockMode, bool)> handler)
{
    cursorHandler_ = std::move(handler);
    // A new handler is told the current state at once, so settings made before it was attached
    // still reach it.
    if (cursorHandler_)
        cursorHandler_(lockMode_, cursorVisible_);
}

Input& installInput(Runtime& runtime)
{
    // A second call returns the existing service, so gamepads are not attached twice.
    if (auto* existing = runtime.service<Input>())
        return *existing;
    Input& input = runtime.addService<Input>(runtime);
    if (!runtime.config().headless)
        attachSdlGamepads(input);
    return input;
}

} // namespace hf

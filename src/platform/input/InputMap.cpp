/*
 * Finds axis and button bindings by name and builds the default table of them. Lookups scan the
 * vectors in order and compare names exactly, including letter case. The non-const overloads
 * forward to the const ones, so the matching rule is written once for each kind. defaultInputMap()
 * fills a fresh map through small local builders, and a field they leave alone keeps its default
 * from the binding struct.
 */
#include "platform/input/InputMap.h"

namespace hf
{

const AxisBinding* InputMap::findAxis(std::string_view name) const
{
    // The first match wins, so a second axis added under the same name is not reached. The result
    // points into the vector and can dangle once axes are added or removed.
    for (const auto& a : axes)
        if (a.name == name)
            return &a;
    return nullptr;
}

const ButtonBinding* InputMap::findButton(std::string_view name) const
{
    for (const auto& b : buttons)
        if (b.name == name)
            return &b;
    return nullptr;
}

AxisBinding* InputMap::findAxis(std::string_view name)
{
    // The cast to const picks the const overload; without it this function would call itself
    // without end.
    return const_cast<AxisBinding*>(static_cast<const InputMap*>(this)->findAxis(name));
}

ButtonBinding* InputMap::findButton(std::string_view name)
{
    return const_cast<ButtonBinding*>(static_cast<const InputMap*>(this)->findButton(name));
}

InputMap defaultInputMap()
{
    using K = KeyCode;
    using GA = GamepadAxis;
    using GB = GamepadButton;
    InputMap m;

    // Leaves the mouse source at None and keeps the default dead zone, sensitivity and gravity.
    auto keys = [](std::string name, K neg, K pos, K altNeg, K altPos, GA pad, bool invert) {
        AxisBinding a;
        a.name = std::move(name);
        a.negative = neg;
        a.positive = pos;
        a.altNegative = altNeg;
        a.altPositive = altPos;
        a.gamepad = pad;
        a.invertGamepad = invert;
        return a;
    };
    auto mouse = [](std::string name, MouseAxis axis, float scale, GA pad, bool invert) {
        AxisBinding a;
        a.name = std::move(name);
        a.mouse = axis;
        a.scale = scale;
        a.gamepad = pad;
        a.invertGamepad = invert;
        return a;
    };
    // Controller sticks report y down; the axes read forward and up positive.
    m.axes.push_back(keys("Horizontal", K::A, K::D, K::LeftArrow, K::RightArrow, GA::LeftX, false));
    m.axes.push_back(keys("Vertical", K::S, K::W, K::DownArrow, K::UpArrow, GA::LeftY, true));
    // A tenth of a degree-like unit per pixel keeps desktop look speeds sane
    // with the same sensitivity options touch look uses.
    m.axes.push_back(mouse("Mouse X", MouseAxis::X, 0.1f, GA::RightX, false));
    // With a scale of 0.1, moving the mouse up 10 pixels gives 1.0.
    m.axes.push_back(mouse("Mouse Y", MouseAxis::Y, 0.1f, GA::RightY, true));
    // The wheel counts steps, not pixels, so one step gives 0.1.
    m.axes.push_back(mouse("Mouse ScrollWheel", MouseAxis::Wheel, 0.1f, GA::None, false));

    auto button = [](std::string name, K key, K alt, int mouseButton, GB pad, GA trigger = GA::None) {
        ButtonBinding b;
        b.name = std::move(name);
        b.key = key;
        b.altKey = alt;
        b.mouseButton = mouseButton;
        b.gamepad = pad;
        b.gamepadTrigger = trigger;
        return b;
    };
    m.buttons.push_back(button("Jump", K::Space, K::None, -1, GB::South));
    // Triggers are axes, not buttons, so they go in the last argument and the button slot stays
    // None.
    m.buttons.push_back(button("Fire1", K::None, K::None, 0, GB::None, GA::TriggerRight));
    m.buttons.push_back(button("Fire2", K::None, K::None, 1, GB::None, GA::TriggerLeft));
    m.buttons.push_back(button("Fire3", K::None, K::None, 2, GB::None));
    m.buttons.push_back(button("Submit", K::Return, K::KeypadEnter, -1, GB::South));
    m.buttons.push_back(button("Cancel", K::Escape, K::None, -1, GB::East));
    // Framework player.
    m.buttons.push_back(button("Interact", K::F, K::None, -1, GB::West));
    m.buttons.push_back(button("Run", K::LeftShift, K::None, -1, GB::LeftStick));
    // East also serves "Cancel", so one press drives both names; bindings may share a control.
    m.buttons.push_back(button("Crouch", K::C, K::None, -1, GB::East));
    m.buttons.push_back(button("Prone", K::Z, K::None, -1, GB::DpadDown));
    m.buttons.push_back(button("Drop", K::G, K::None, -1, GB::DpadUp));
    m.buttons.push_back(button("ChangeUseMode", K::B, K::None, -1, GB::DpadLeft));
    m.buttons.push_back(button("AlternateUse", K::None, K::None, 2, GB::LeftShoulder));
    m.buttons.push_back(button("UseEquipment", K::None, K::None, 0, GB::None, GA::TriggerRight));
    m.buttons.push_back(button("ReloadEquipment", K::R, K::None, -1, GB::North));
    m.buttons.push_back(button("Aim", K::None, K::None, 1, GB::None, GA::TriggerLeft));
    m.buttons.push_back(button("Heal", K::H, K::None, -1, GB::RightShoulder));
    return m;
}

} // namespace hf

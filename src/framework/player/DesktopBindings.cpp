/*
 * Turns the input map into text rows for a help panel and fills in the bindings the interface
 * needs. Small helpers name single keys, buttons and axes and collect them in a list of parts;
 * ButtonKeys and AxisKeys look a name up in the map and join its parts into one string.
 * DesktopBindings builds its rows from the map as it stands at the call, so InstallDesktopBindings
 * has to run first for its additions to show.
 */
#include "framework/player/DesktopBindings.h"

#include "platform/input/InputMap.h"
#include "platform/input/KeyCode.h"

#include <array>
#include <string_view>
#include <utility>

namespace Travane
{

namespace
{
using hf::GamepadButton;
using hf::KeyCode;

// Parts "E" and "Pad X" give "E / Pad X". An empty list gives "unbound", so callers can pass on
// whatever they collected without checking.
std::string Join(const std::vector<std::string>& parts)
{
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : " / ") + p;
    return out.empty() ? "unbound" : out;
}

std::string PadButtonName(GamepadButton b)
{
    // Indexed by the enum value, so the order here must match GamepadButton. A button inserted in
    // the middle of the enum would shift the names after it.
    static constexpr std::array<std::string_view, size_t(GamepadButton::Count)> names{"A",
                                                                                      "B",
                                                                                      "X",
                                                                                      "Y",
                                                                                      "Back",
                                                                                      "Guide",
                                                                                      "Start",
                                                                                      "left stick",
                                                                                      "right stick",
                                                                                      "left shoulder",
                                                                                      "right shoulder",
                                                                                      "d-pad up",
                                                                                      "d-pad down",
                                                                                      "d-pad left",
                                                                                      "d-pad right"};
    // None is caught before the table is indexed and becomes an empty string, which AddUnique
    // drops.
    return b == GamepadButton::None ? std::string() : "Pad " + std::string(names[size_t(b)]);
}

std::string PadAxisName(hf::GamepadAxis a)
{
    // Both axes of a stick share one text, so that AddUnique can fold them into a single entry.
    // Axes not listed give an empty string, which is dropped in the same way.
    switch (a)
    {
    case hf::GamepadAxis::LeftX:
    case hf::GamepadAxis::LeftY: return "Pad left stick";
    case hf::GamepadAxis::RightX:
    case hf::GamepadAxis::RightY: return "Pad right stick";
    case hf::GamepadAxis::TriggerLeft: return "Pad left trigger";
    case hf::GamepadAxis::TriggerRight: return "Pad right trigger";
    default: return {};
    }
}

void AddKey(std::vector<std::string>& parts, KeyCode key)
{
    if (key != KeyCode::None)
        parts.emplace_back(hf::keyName(key));
}

// Skips empty text and text already in the list, keeping the first occurrence in its place.
// Callers can therefore add names without testing whether something is bound.
void AddUnique(std::vector<std::string>& parts, std::string text)
{
    if (text.empty())
        return;
    for (const std::string& p : parts)
        if (p == text)
            return;
    parts.push_back(std::move(text));
}

std::string ButtonKeys(const hf::InputMap& map, std::string_view name)
{
    // A name the map lacks reads "unbound", the same text Join gives for a binding that has
    // nothing assigned.
    const hf::ButtonBinding* b = map.findButton(name);
    if (!b)
        return "unbound";
    static constexpr std::array<std::string_view, 3> mouse{"Left mouse", "Right mouse", "Middle mouse"};
    std::vector<std::string> parts;
    AddKey(parts, b->key);
    AddKey(parts, b->altKey);
    // The range check guards the table lookup: only buttons 0 to 2 have a name, and other values
    // add no part.
    if (b->mouseButton >= 0 && b->mouseButton < 3)
        parts.emplace_back(mouse[size_t(b->mouseButton)]);
    AddUnique(parts, PadButtonName(b->gamepad));
    AddUnique(parts, PadAxisName(b->gamepadTrigger));
    return Join(parts);
}

// Keys first (joined by spaces, "W A S D"), then the mouse and the pad.
std::string AxisKeys(const hf::InputMap& map, std::initializer_list<std::string_view> names,
                     std::initializer_list<std::pair<std::string_view, bool>> keyOrder = {})
{
    // The flag in each pair picks the axis's positive or negative key, so the caller decides the
    // reading order across several axes. Missing axes and unassigned keys are left out without
    // leaving a double space.
    std::string keys;
    for (const auto& [name, positive] : keyOrder)
        if (const hf::AxisBinding* a = map.findAxis(name))
            if (KeyCode k = positive ? a->positive : a->negative; k != KeyCode::None)
                keys += (keys.empty() ? "" : " ") + std::string(hf::keyName(k));
    std::vector<std::string> parts;
    // All keys form one part, so " / " separates them from the mouse and the pad but not from each
    // other.
    if (!keys.empty())
        parts.push_back(keys);
    for (std::string_view name : names)
    {
        const hf::AxisBinding* a = map.findAxis(name);
        if (!a)
            continue;
        // The wheel is tested first because the next branch calls every other mouse axis "Mouse".
        // Two look axes on the mouse thus show as one "Mouse".
        if (a->mouse == hf::MouseAxis::Wheel)
            AddUnique(parts, "Mouse wheel");
        else if (a->mouse != hf::MouseAxis::None)
            AddUnique(parts, "Mouse");
        AddUnique(parts, PadAxisName(a->gamepad));
    }
    return Join(parts);
}

hf::ButtonBinding Button(std::string name, KeyCode key, GamepadButton pad)
{
    hf::ButtonBinding b;
    b.name = std::move(name);
    b.key = key;
    b.gamepad = pad;
    return b;
}

// Compares by name only: an existing binding stays as it is, even with other keys, and a second
// call adds nothing.
void AddIfMissing(hf::InputMap& map, hf::ButtonBinding binding)
{
    if (!map.findButton(binding.name))
        map.buttons.push_back(std::move(binding));
}

// The names the help panel lists, in order, with what they do.
const std::pair<const char*, const char*> ButtonActions[] = {
    {"Run", "Run (hold)"},
    {"Jump", "Jump"},
    {"Crouch", "Crouch"},
    {"Prone", "Lie prone"},
    {"Interact", "Interact (hold)"},
    {"UseEquipment", "Use the held item"},
    {"Aim", "Aim (hold)"},
    {"AlternateUse", "Alternate use (hold)"},
    {"ReloadEquipment", "Reload"},
    {"Drop", "Drop the held item"},
    {"ChangeUseMode", "Change fire mode"},
    {"Heal", "Heal (hold)"},
    {"ItemWheel", "Item wheel (hold)"},
    {"Inventory", "Inventory"},
    {"Pause", "Pause"},
};
} // namespace

void InstallDesktopBindings(hf::InputMap& map)
{
    // Slot 3 becomes "Hotbar3" on Alpha0 + 3, which relies on the digit key codes being
    // consecutive. The slots get no pad button.
    for (int slot = 1; slot <= 9; ++slot)
        AddIfMissing(
            map, Button("Hotbar" + std::to_string(slot), KeyCode(int(KeyCode::Alpha0) + slot), GamepadButton::None));
    AddIfMissing(map, Button("ItemWheel", KeyCode::Q, GamepadButton::RightStick));
    AddIfMissing(map, Button("Inventory", KeyCode::Tab, GamepadButton::Back));
    AddIfMissing(map, Button("Pause", KeyCode::Escape, GamepadButton::Start));
}

std::vector<DesktopBinding> DesktopBindings(const hf::InputMap& map)
{
    std::vector<DesktopBinding> out;
    // The pairs spell forward, left, back, right: with the usual keys, Vertical + is W, Horizontal
    // - is A, Vertical - is S and Horizontal + is D.
    out.push_back({"Move", "Horizontal, Vertical",
                   AxisKeys(map, {"Vertical", "Horizontal"},
                            {{"Vertical", true}, {"Horizontal", false}, {"Vertical", false}, {"Horizontal", true}})});
    out.push_back({"Look", "Mouse X, Mouse Y", AxisKeys(map, {"Mouse X", "Mouse Y"})});
    // The table holds the map name first, while a row starts with the action, so the two swap
    // places here.
    for (const auto& [name, action] : ButtonActions)
        out.push_back({action, name, ButtonKeys(map, name)});
    std::vector<std::string> slots;
    for (int slot = 1; slot <= 9; ++slot)
        if (const hf::ButtonBinding* b = map.findButton("Hotbar" + std::to_string(slot)))
            AddKey(slots, b->key);
    // Nine keys that start with "1" and end with "9" shorten to "1 - 9"; otherwise the keys found
    // are listed one by one. The size is tested first because front and back need a filled list.
    const std::string slotKeys =
        slots.size() == 9 && slots.front() == "1" && slots.back() == "9" ? "1 - 9" : Join(slots);
    out.push_back({"Hotbar slots", "Hotbar1 .. Hotbar9", slotKeys});
    out.push_back({"Select items", "Mouse ScrollWheel", AxisKeys(map, {"Mouse ScrollWheel"})});
    return out;
}

} // namespace Travane

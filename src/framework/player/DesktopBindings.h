#pragma once
// What the desktop player presses: the named axes and buttons the framework
// player reads, and the keys, mouse buttons and controller buttons behind
// them, as text a help panel lists.
//
// The engine's input map carries the movement, look and equipment names;
// InstallDesktopBindings adds the ones only the framework's interface reads
// (hotbar slots, item wheel, inventory, pause) where the map lacks them.
#include <string>
#include <vector>

namespace hf
{
struct InputMap;
}

namespace Travane
{

struct DesktopBinding
{
    // What it does, for people ("Run", "Hotbar slots").
    std::string action;
    // The named axis or button(s) read ("Run", "Hotbar1".."Hotbar9").
    std::string name;
    // What stands behind it now ("Left Shift / Pad left stick"), from the map.
    std::string keys;
};

// Adds "Hotbar1".."Hotbar9" (1..9), "ItemWheel" (Q), "Inventory" (Tab) and
// "Pause" (Escape), each with a controller button where one is free, unless
// the map already has them.
void InstallDesktopBindings(hf::InputMap& map);

// Every binding in help-panel order. Names the map lacks show as unbound.
std::vector<DesktopBinding> DesktopBindings(const hf::InputMap& map);

// The key that kills the player (a test key, not in the map).
inline constexpr const char* KillKeyName = "K";

} // namespace Travane

#pragma once
// The inventory part of the sandbox's interface, under the "FrameworkHud"
// root (below its screen fader and pause menu):
//
//   "Hotbar"          the holster's slots along the bottom, numbered, framed
//   "InventoryPanel"  the inventory screen (Tab): "HolsterPanel", "BackpackPanel",
//                     "HealsPanel" (the player's containers of those names)
//   "ItemWheel"       the item wheel (hold Q) over a dimmed world
//   "Instructions"    the keys, shown or hidden with F12 ("InstructionsToggle")
//
// and the drag handler on the root, the item icons on "ItemIcons".
namespace Travane
{
class UIManager;
}

namespace hf
{
class Scene;
}

namespace hf::sandbox
{

void buildSandboxInventoryHud(Scene& scene, Travane::UIManager& root);

} // namespace hf::sandbox

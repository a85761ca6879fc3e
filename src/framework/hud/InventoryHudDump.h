#pragma once
// The state dump's view of the inventory interface and the pickups, under
// the class names: UI_Hotbar, UI_ItemContainerInterface (each container
// panel by object name), UI_InventoryPanel, UI_ItemWheel, UI_ItemDragHandler,
// ItemPickup (every pickup and the recent notices) and ItemSpawner. Each
// widget shows what it displays: per slot the item, its stack text and
// whether its icon is shown.
namespace hf
{
class Runtime;
}

namespace Travane
{

// Once per runtime; does nothing without a dump registry.
void InstallInventoryHudDump(hf::Runtime& runtime);

} // namespace Travane

#pragma once
// The sandbox's items: pickups of every item of the database in two rows on
// the concrete yard ("Pickups"), an item spawner area with its button
// ("ItemSpawnerArea", "SpawnerButton") and the inventory interface (see
// SandboxInventoryHud.h). The player gets a holster and a backpack when it
// has no inventory yet, the drop of items into the world as pickups, and the
// number keys for its holster.
namespace hf
{
class Scene;
}

namespace hf::sandbox
{

// Once the player and the interface root exist.
void buildSandboxPickups(Scene& scene);

} // namespace hf::sandbox

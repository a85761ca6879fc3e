/*
 * Runs the base class's interaction first, then asks the spawner, if set, for a round.
 */
#include "content/sandbox/pickups/SpawnerButton.h"

namespace hf::sandbox
{

void SpawnerButton::OnInteractionStart(Travane::Humanoid* humanoid)
{
    InteractiveObject::OnInteractionStart(humanoid);
    if (Travane::Examples::ItemSpawner* spawner = m_Spawner.get())
        spawner->SpawnItems(m_MaxSpawnCount);
}

} // namespace hf::sandbox

#pragma once
// The button of the sandbox's item spawner: pressing it asks the spawner for
// a round of pickups.
#include "framework/items/ItemSpawner.h"
#include "framework/player/InteractiveObject.h"
#include "platform/core/Ref.h"

namespace hf::sandbox
{

class SpawnerButton : public Travane::InteractiveObject
{
    HF_COMPONENT(SpawnerButton)

public:
    // Set in the scene.
    Ref<Travane::Examples::ItemSpawner> m_Spawner;
    int m_MaxSpawnCount = 6;

    void OnInteractionStart(Travane::Humanoid* humanoid) override;
};

} // namespace hf::sandbox

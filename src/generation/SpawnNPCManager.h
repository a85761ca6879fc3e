#pragma once
// Creates the enemy chosen in the menu inside a room of a generated maze:
// the maze generator hands it the room of its last cell. In the other
// levels the enemy is part of the scene.
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"

#include <vector>

namespace hf
{

class SpawnNPCManager : public Component
{
    HF_COMPONENT(SpawnNPCManager)
public:
    // -1 no enemy, 0 to 4 an enemy; kept across scene loads.
    static inline int npcIndex = 0;
    // Enemy templates by npcIndex.
    std::vector<TemplateRef> npcs;

    // Creates npcs[npcIndex] standing on the origin of `parent`; nothing
    // when npcIndex is -1.
    void SpawnNpc(GameObject& parent);

    // The enemy made by the last SpawnNpc, absent when none was.
    const Ref<GameObject>& spawned() const { return spawned_; }

private:
    Ref<GameObject> spawned_;
};

} // namespace hf

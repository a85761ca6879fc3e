/*
 * Places the enemy selected by the static npcIndex in the room it is given and remembers it for
 * later queries.
 */
#include "generation/SpawnNPCManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <string>

namespace hf
{

void SpawnNPCManager::SpawnNpc(GameObject& parent)
{
    if (npcIndex == -1)
        return;
    // The range is tested before the list is indexed, and an empty template counts as unknown too.
    const bool known = npcIndex >= 0 && npcIndex < int(npcs.size()) && npcs[size_t(npcIndex)];
    if (!known)
    {
        Log::warning("SpawnNPCManager '" + gameObject().name() + "': no enemy template for npcIndex " +
                     std::to_string(npcIndex));
        return;
    }
    GameObject& enemy = scene().instantiate(*npcs[size_t(npcIndex)]);
    enemy.transform().setParent(&parent.transform(), true);
    enemy.transform().setLocalPosition({});
    spawned_ = Ref<GameObject>(enemy);
}

} // namespace hf

#pragma once
// A destructible that drops loot when it breaks: m_LootSpawnAmount pickups,
// each from a generator of m_PossibleLoot (never the same generator twice in
// a row), created at the container's place plus m_LootSpawnOffset in its own
// axes. Pickup templates are found by the item's pickup name through
// m_PickupTemplates, which the scene sets (only the content knows them).
#include "framework/items/StartupInventory.h"
#include "framework/world/DestructibleObject.h"
#include "platform/core/ObjectTemplate.h"

#include <functional>
#include <string>
#include <vector>

namespace Travane
{

struct ItemInfo;

class LootContainer : public DestructibleObject
{
    HF_COMPONENT(LootContainer)

public:
    using TemplateLookup = std::function<hf::TemplateRef(const std::string& pickupName)>;

    // Set in the scene.
    std::vector<ItemGenerator> m_PossibleLoot;
    int m_LootSpawnAmount = 1;
    hf::Vec3 m_LootSpawnOffset;
    TemplateLookup m_PickupTemplates;

    void DestroyObject(const DamageInfo& data) override;

    // Names of the items spawned so far, in order.
    const std::vector<std::string>& SpawnedLoot() const { return m_SpawnedLoot; }

private:
    void SpawnLoot();
    static const ItemInfo* FindItem(const ItemGenerator& generator);

    std::vector<std::string> m_SpawnedLoot;
};

} // namespace Travane

/*
 * Breaking the container spawns its loot and then runs the base class's destruction. Each draw
 * goes from a generator to an item, from the item's pickup name to a template, and from there to
 * an instance in the scene.
 */
#include "framework/world/LootContainer.h"

#include "framework/core/ItemSelection.h"
#include "framework/items/ItemDatabase.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace Travane
{

void LootContainer::DestroyObject(const DamageInfo& data)
{
    // Loot is placed from this object's transform, so it comes before the destruction.
    SpawnLoot();
    DestructibleObject::DestroyObject(data);
}

const ItemInfo* LootContainer::FindItem(const ItemGenerator& generator)
{
    switch (generator.GenerateMethod)
    {
    case ItemGenerator::Method::Specific: return ItemDatabase::GetItemByName(generator.Name);
    case ItemGenerator::Method::RandomFromCategory: return ItemDatabase::GetRandomItemFromCategory(generator.Category);
    case ItemGenerator::Method::Random:
        // Random draws a category first, then an item within it.
        if (const ItemCategory* category = ItemDatabase::GetRandomCategory())
            return ItemDatabase::GetRandomItemFromCategory(category->Name());
        return nullptr;
    }
    return nullptr;
}

void LootContainer::SpawnLoot()
{
    // No earlier pick yet. It is kept across the loop so each draw can exclude the one before.
    int last = -1;
    // The offset turns with the container: (0, 0, 1) on one turned half around the vertical lands
    // at (0, 0, -1) from it.
    const hf::Vec3 at = transform().position() + transform().rotation() * m_LootSpawnOffset;
    for (int i = 0; i < m_LootSpawnAmount; ++i)
    {
        const ItemGenerator* generator =
            ItemSelection::Select(m_PossibleLoot, last, ItemSelection::Method::RandomExcludeLast);
        const ItemInfo* item = generator ? FindItem(*generator) : nullptr;
        // A failed draw is not repeated, so three draws with one failure leave two pickups.
        if (!item || !item->HasPickup())
            continue;
        // An unset lookup is treated as finding no template; calling an empty std::function would
        // throw.
        hf::TemplateRef pickup = m_PickupTemplates ? m_PickupTemplates(item->Pickup()) : nullptr;
        if (!pickup)
        {
            hf::Log::warning("No object template named '" + item->Pickup() + "' for the loot '" + item->Name() + "'.");
            continue;
        }
        scene().instantiate(*pickup, at, hf::Quat::identity());
        m_SpawnedLoot.push_back(item->Name());
    }
}

} // namespace Travane

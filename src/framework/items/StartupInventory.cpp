/*
 * Runs through the scene-set rules once at entity start, rolling a count for each and adding the
 * chosen item to the container of that name; without an Inventory nothing happens, and unknown
 * container names are skipped.
 */
#include "framework/items/StartupInventory.h"

#include "framework/items/Inventory.h"
#include "framework/items/ItemDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

#include <algorithm>

namespace Travane
{

void StartupInventory::OnEntityStart()
{
    Inventory* inventory = gameObject().getComponent<Inventory>();
    if (!inventory)
        return;
    for (const ItemContainerStartupItems& entry : m_ItemContainersStartupItems)
    {
        ItemContainer* container = inventory->GetContainerWithName(entry.Name);
        if (!container)
            continue;
        for (const ItemGenerator& g : entry.StartupItems)
        {
            // The + 1 lets CountRangeMax itself come up.
            int count = hf::Random::range(g.CountRangeMin, g.CountRangeMax + 1);
            // A roll of 0 becomes 1 and a roll of 250 becomes 100.
            count = std::max(std::min(count, 100), 1);
            const ItemInfo* info = nullptr;
            switch (g.GenerateMethod)
            {
            // Added by name, so continue skips the shared add by id below.
            case ItemGenerator::Method::Specific: container->AddItem(g.Name, count); continue;
            case ItemGenerator::Method::RandomFromCategory:
                info = ItemDatabase::GetRandomItemFromCategory(g.Category);
                break;
            case ItemGenerator::Method::Random:
                if (const ItemCategory* category = ItemDatabase::GetRandomCategory())
                    info = ItemDatabase::GetRandomItemFromCategory(category->Name());
                break;
            }
            // Still null when no category or item was found; the rule then adds nothing.
            if (info)
                container->AddItem(info->Id(), count);
        }
    }
}

} // namespace Travane

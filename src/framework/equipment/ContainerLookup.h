#pragma once
// The player's container of that name, held as the inventory holds it.
#include "framework/items/Inventory.h"

#include <string>

namespace Travane
{

inline ItemContainerPtr FindContainer(Inventory* inventory, const std::string& name)
{
    if (inventory)
        for (const ItemContainerPtr& container : inventory->Containers())
            if (container->Name() == name)
                return container;
    return nullptr;
}

} // namespace Travane

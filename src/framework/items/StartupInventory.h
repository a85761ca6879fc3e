#pragma once
// Fills named containers of the inventory on the same object with generated
// items when the entity starts.
#include "framework/core/EntityComponent.h"

#include <string>
#include <vector>

namespace Travane
{

// Scene-set rule for one startup item.
struct ItemGenerator
{
    enum class Method
    {
        Specific = 0,
        RandomFromCategory = 1,
        Random = 2,
    };

    Method GenerateMethod = Method::Specific;
    std::string Category;
    std::string Name;
    // Both ends included; the count is then kept within 1 .. 100.
    int CountRangeMin = 1;
    int CountRangeMax = 100;
};

struct ItemContainerStartupItems
{
    std::string Name;
    std::vector<ItemGenerator> StartupItems;
};

class StartupInventory : public EntityComponent
{
    HF_COMPONENT(StartupInventory)

public:
    std::vector<ItemContainerStartupItems> m_ItemContainersStartupItems;

    void OnEntityStart() override;
};

} // namespace Travane

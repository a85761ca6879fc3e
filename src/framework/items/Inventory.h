#pragma once
// The containers of one character, built from a scene-set list of
// generators, and item operations over every container whose role matches a
// request. Containers are visited in list order: the built ones first, then
// those added later.
#include "framework/core/EntityComponent.h"
#include "framework/core/Message.h"
#include "framework/items/ItemContainer.h"

#include <string>
#include <vector>

namespace Travane
{

// Scene-set template of one container.
struct ContainerGenerator
{
    std::string m_Name;
    ItemContainerFlags m_Flag = ItemContainerFlags::Storage;
    int m_Size = 1;
    bool m_OneStackPerItem = false;
    std::vector<std::string> m_ValidCategories;
    std::vector<std::string> m_RequiredProperties;

    const std::string& Name() const { return m_Name; }
    int Size() const { return m_Size; }
};

class Inventory : public EntityComponent
{
    HF_COMPONENT(Inventory)

public:
    // Any change in any container.
    Message<> ContainerChanged;
    // Scene-set.
    std::vector<ContainerGenerator> m_InitialContainers;

    // Builds the containers (or, without an item database, logs the error and
    // disables the component).
    void awake() override;

    const std::vector<ItemContainerPtr>& Containers();
    const std::vector<ContainerGenerator>& StartupContainers() const { return m_InitialContainers; }
    std::vector<std::string> GetAllContainerNames() const;

    // add: append a container not yet listed and listen to it; otherwise
    // remove a listed one and stop listening.
    void AddContainer(const ItemContainerPtr& container, bool add);
    bool HasContainerWithFlags(ItemContainerFlags flags) { return GetContainerWithFlags(flags) != nullptr; }
    ItemContainer* GetContainerWithFlags(ItemContainerFlags flags);
    ItemContainer* GetContainerWithName(const std::string& name);

    // The first matching container that takes the whole instance.
    bool AddItem(const ItemPtr& item, ItemContainerFlags flags);
    // Only the first matching container is asked, even when it is full.
    int AddItem(const std::string& itemName, int amount, ItemContainerFlags flags);
    int AddItem(int id, int amount, ItemContainerFlags flags);

    bool RemoveItem(const ItemPtr& item);
    int RemoveItemsWithID(int id, int amount, ItemContainerFlags flags);
    int RemoveItemsWithName(const std::string& name, int amount, ItemContainerFlags flags);

    // Over every container, whatever its role.
    int GetItemCount(const std::string& name);
    int GetItemCount(int id);
    // Among the built containers only.
    ItemSlot* GetItemSlot(const ItemPtr& item);

private:
    template <typename Key>
    int RemoveFromContainers(const Key& key, int amount, ItemContainerFlags flags);
    void Build();
    void OnContainerChanged(ItemSlot*);

    bool m_Built = false;
    std::vector<ItemContainerPtr> m_SavableContainers;
    std::vector<ItemContainerPtr> m_AllContainers;
};

} // namespace Travane

/*
 * Builds containers from the scene's templates once, on whichever comes first of awake or a call
 * that needs them, and then runs item operations by walking the list in order. Two lists share the
 * built containers: one stays fixed after the build, the other also takes containers added later.
 * Changes in listed containers are funnelled into one message. Operations that can trigger that
 * message walk a copy of the list, while plain lookups and counts walk the list itself.
 */
#include "framework/items/Inventory.h"

#include "framework/items/ItemDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <exception>

namespace Travane
{

void Inventory::awake() { Build(); }

void Inventory::Build()
{
    if (m_Built)
        return;
    // Set before the database check, so a failed build is logged once and later calls find empty
    // lists instead of trying again.
    m_Built = true;
    if (!ItemDatabase::Instance())
    {
        hf::Log::error("No ItemDatabase found, this storage component will be disabled!");
        setEnabled(false);
        return;
    }
    for (const ContainerGenerator& g : m_InitialContainers)
    {
        auto container =
            std::make_shared<ItemContainer>(g.m_Name, g.m_Size, hf::Ref<hf::Transform>(&transform()), g.m_Flag,
                                            g.m_OneStackPerItem, g.m_ValidCategories, g.m_RequiredProperties);
        container->Changed.AddListener({this, &Inventory::OnContainerChanged});
        m_SavableContainers.push_back(std::move(container));
    }
    // Copies the pointers, not the containers. AddContainer changes only this second list, which
    // is why GetItemSlot never finds an item in a container added later.
    m_AllContainers = m_SavableContainers;
}

const std::vector<ItemContainerPtr>& Inventory::Containers()
{
    // Lets another component ask for containers before this one's awake has run.
    Build();
    return m_AllContainers;
}

std::vector<std::string> Inventory::GetAllContainerNames() const
{
    // Read from the templates, so the names are available before the build, but containers added
    // later are missing.
    std::vector<std::string> names;
    for (const ContainerGenerator& g : m_InitialContainers)
        names.push_back(g.m_Name);
    return names;
}

// A failing listener must not break the operation that changed the item.
void Inventory::OnContainerChanged(ItemSlot*)
{
    try
    {
        ContainerChanged.Send();
    }
    catch (const std::exception& e)
    {
        hf::Log::warning(std::string("Inventory: a container change listener failed: ") + e.what());
    }
    catch (...)
    {
        hf::Log::warning("Inventory: a container change listener failed");
    }
}

void Inventory::AddContainer(const ItemContainerPtr& container, bool add)
{
    // Must come first: Build assigns the whole list, so a container added before it would be
    // overwritten.
    Build();
    if (!container)
        return;
    auto found = std::find(m_AllContainers.begin(), m_AllContainers.end(), container);
    // Adding a listed container or removing an unlisted one does nothing, so a container is never
    // listened to twice through this call.
    if (add && found == m_AllContainers.end())
    {
        m_AllContainers.push_back(container);
        container->Changed.AddListener({this, &Inventory::OnContainerChanged});
    }
    else if (!add && found != m_AllContainers.end())
    {
        m_AllContainers.erase(found);
        container->Changed.RemoveListener({this, &Inventory::OnContainerChanged});
    }
}

ItemContainer* Inventory::GetContainerWithFlags(ItemContainerFlags flags)
{
    for (const auto& c : Containers())
        if (FlagsMatch(c->Flag(), flags))
            return c.get();
    return nullptr;
}

ItemContainer* Inventory::GetContainerWithName(const std::string& name)
{
    for (const auto& c : Containers())
        if (c->Name() == name)
            return c.get();
    return nullptr;
}

bool Inventory::AddItem(const ItemPtr& item, ItemContainerFlags flags)
{
    if (!item)
        return false;
    // A copy: a listener may add or remove containers.
    const auto containers = Containers();
    for (const auto& c : containers)
        if (FlagsMatch(c->Flag(), flags) && c->AddItem(item))
            return true;
    return false;
}

int Inventory::AddItem(const std::string& itemName, int amount, ItemContainerFlags flags)
{
    ItemContainer* c = GetContainerWithFlags(flags);
    return c ? c->AddItem(itemName, amount) : 0;
}

int Inventory::AddItem(int id, int amount, ItemContainerFlags flags)
{
    ItemContainer* c = GetContainerWithFlags(flags);
    // The result is the count the container reports, or 0 when no container matches.
    return c ? c->AddItem(id, amount) : 0;
}

bool Inventory::RemoveItem(const ItemPtr& item)
{
    const auto containers = Containers();
    for (const auto& c : containers)
        if (c->RemoveItem(item))
            return true;
    return false;
}

template <typename Key>
int Inventory::RemoveFromContainers(const Key& key, int amount, ItemContainerFlags flags)
{
    // Each container is asked only for what is still missing. For amount 10, if the first match
    // removes 4, the next is asked for 6; once 10 is reached the loop stops. The result is below
    // the amount when the matching containers run out.
    int removed = 0;
    const auto containers = Containers();
    for (const auto& c : containers)
    {
        if (removed >= amount)
            break;
        if (FlagsMatch(c->Flag(), flags))
            removed += c->RemoveItem(key, amount - removed);
    }
    return removed;
}

int Inventory::RemoveItemsWithID(int id, int amount, ItemContainerFlags flags)
{
    return RemoveFromContainers(id, amount, flags);
}

int Inventory::RemoveItemsWithName(const std::string& name, int amount, ItemContainerFlags flags)
{
    return RemoveFromContainers(name, amount, flags);
}

int Inventory::GetItemCount(const std::string& name)
{
    int count = 0;
    for (const auto& c : Containers())
        count += c->GetItemCount(name);
    return count;
}

int Inventory::GetItemCount(int id)
{
    int count = 0;
    for (const auto& c : Containers())
        count += c->GetItemCount(id);
    return count;
}

ItemSlot* Inventory::GetItemSlot(const ItemPtr& item)
{
    Build();
    for (const auto& c : m_SavableContainers)
    {
        const int position = c->GetPositionOfItem(item);
        // Zero is a valid position, the first slot; a negative one means the item is not in this
        // container.
        if (position >= 0)
            return &(*c)[position];
    }
    return nullptr;
}

} // namespace Travane

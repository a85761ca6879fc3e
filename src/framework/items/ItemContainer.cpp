/*
 * Spreads items over a fixed row of slots and takes them out again, reporting how much was really
 * moved. The adding overloads end in AddItemToSlot, except for a non-stacking instance, which is
 * placed in a slot itself. Admission is checked before anything is placed, so a refused type
 * leaves the slots untouched. Slots notify synchronously while these loops run, so listeners see
 * intermediate states of a larger add, removal or swap.
 */
#include "framework/items/ItemContainer.h"

#include "framework/items/ItemDatabase.h"

#include <algorithm>

namespace Travane
{

ItemContainer::ItemContainer(std::string name, int size, hf::Ref<hf::Transform> transform, ItemContainerFlags flag,
                             bool oneStackPerItem, std::vector<std::string> validCategories,
                             std::vector<std::string> requiredProperties)
    : m_Transform(std::move(transform)), m_Name(std::move(name)), m_Flag(flag), m_OneStackPerItem(oneStackPerItem),
      m_ValidCategories(std::move(validCategories)), m_RequiredProperties(std::move(requiredProperties))
{
    // A negative size gives a container without slots.
    const int count = std::max(size, 0);
    m_Slots.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
    {
        // Slots live on the heap one by one because they can't be copied, and so that the ItemSlot
        // pointer sent with Changed keeps its address.
        m_Slots.push_back(std::make_unique<ItemSlot>());
        m_Slots.back()->Changed.AddListener({this, &ItemContainer::OnSlotChanged});
    }
    SelectedSlot.SetFilter({this, &ItemContainer::ClampSelection});
}

int ItemContainer::ClampSelection(const int&, const int& next) const
{
    // An empty container needs its own answer, as std::clamp requires the low bound not to exceed
    // the high one, here -1. With 5 slots, a request for 9 selects 4.
    return m_Slots.empty() ? 0 : std::clamp(next, 0, Count() - 1);
}

bool ItemContainer::AllowsItem(const ItemInfo* itemInfo) const
{
    if (!itemInfo)
        return false;
    if (!m_ValidCategories.empty() &&
        std::find(m_ValidCategories.begin(), m_ValidCategories.end(), itemInfo->Category()) == m_ValidCategories.end())
        return false;
    for (const std::string& required : m_RequiredProperties)
        if (!itemInfo->HasPropertyTemplate(required))
            return false;
    return true;
}

bool ItemContainer::AllowsItem(const Travane::Item& item) const { return AllowsItem(item.Info()); }

int ItemContainer::AddItem(const ItemInfo* itemInfo, int amount, CustomProperties customProperties)
{
    if (!itemInfo || amount <= 0 || !AllowsItem(itemInfo))
        return 0;
    if (m_OneStackPerItem)
    {
        // An existing stack is searched for in the whole row before an empty slot is considered; a
        // single pass could open a second stack in a gap ahead of it. The result is what that one
        // stack took: with 8 of 10 held, adding 5 returns 2 even if other slots are empty.
        for (auto& slot : m_Slots)
            if (slot->HasItem() && slot->Item()->Id() == itemInfo->Id())
                return AddItemToSlot(*slot, *itemInfo, amount, customProperties);
        for (auto& slot : m_Slots)
            if (!slot->HasItem())
                return AddItemToSlot(*slot, *itemInfo, amount, customProperties);
        return 0;
    }
    int added = 0;
    // One pass in slot order, so an empty slot ahead of a partial stack is filled first. Adding 25
    // of a type that stacks to 10 into three empty slots gives 10, 10 and 5.
    for (auto& slot : m_Slots)
    {
        added += AddItemToSlot(*slot, *itemInfo, amount - added, customProperties);
        if (added == amount)
            break;
    }
    return added;
}

int ItemContainer::AddItem(const std::string& name, int amount, CustomProperties customProperties)
{
    return AddItem(ItemDatabase::GetItemByName(name), amount, customProperties);
}

int ItemContainer::AddItem(int id, int amount, CustomProperties customProperties)
{
    return AddItem(ItemDatabase::GetItemById(id), amount, customProperties);
}

bool ItemContainer::AddItem(const ItemPtr& item)
{
    if (!item)
        return false;
    const ItemInfo* info = item->Info();
    // Also turns away a null info, so it can be dereferenced below.
    if (!AllowsItem(info))
        return false;
    if (info->StackSize() > 1)
    {
        const int size = item->CurrentStackSize();
        // The slots receive copies of the properties, not this instance. If 9 of 12 fit, the
        // instance keeps 3 and the result is false although the container did change.
        const int added = AddItem(info, size, item->Properties());
        if (added > 0 && added < size)
            item->SetCurrentStackSize(size - added);
        return added > 0 && added == size;
    }
    for (auto& slot : m_Slots)
        if (!slot->HasItem())
        {
            slot->SetItem(item);
            return true;
        }
    return false;
}

int ItemContainer::AddItemToSlot(ItemSlot& slot, const ItemInfo& itemInfo, int amount, CustomProperties properties)
{
    if (amount <= 0)
        return 0;
    if (slot.HasItem())
        return slot.Item()->Name() == itemInfo.Name() ? slot.AddToStack(amount) : 0;
    // The new item starts with 1 and AddToStack supplies the rest up to the limit: for 15 with a
    // limit of 10 it adds 9, so 10 is returned. A non-stacking type gets 0 from AddToStack and the
    // result is 1.
    slot.SetItem(std::make_shared<Travane::Item>(itemInfo, 1, properties));
    return 1 + slot.AddToStack(amount - 1);
}

bool ItemContainer::AddOrSwap(ItemContainer& slotParent, ItemSlot& slot)
{
    if (!slot.HasItem() || !AllowsItem(*slot.Item()))
        return false;
    for (auto& target : m_Slots)
        if (!target->HasItem())
        {
            // The local pointer keeps the item alive while no slot holds it; emptying the source
            // first keeps it out of two slots at once.
            ItemPtr moving = slot.Item();
            slot.SetItem(nullptr);
            target->SetItem(std::move(moving));
            return true;
        }
    if (m_Slots.empty())
        return false;
    // No slot was empty, so the first one surely holds an item and can be dereferenced in the
    // check below.
    ItemSlot& first = *m_Slots.front();
    if (&first == &slot || !slotParent.AllowsItem(*first.Item()))
        return false;
    // Both items are copied out before either slot changes, since Item() returns a reference to
    // the slot's own pointer.
    ItemPtr moving = slot.Item();
    ItemPtr returning = first.Item();
    slot.SetItem(nullptr);
    first.SetItem(std::move(moving));
    slot.SetItem(std::move(returning));
    return true;
}

int ItemContainer::RemoveItem(const std::string& name, int amount)
{
    int removed = 0;
    for (auto& slot : m_Slots)
    {
        // Also ends the loop at once for an amount of zero or less. With stacks of 4 and 10,
        // removing 6 empties the first, leaves 8 in the second and returns 6.
        if (removed >= amount)
            break;
        if (slot->HasItem() && slot->Item()->Name() == name)
            removed += slot->RemoveFromStack(amount - removed);
    }
    return removed;
}

int ItemContainer::RemoveItem(int id, int amount)
{
    int removed = 0;
    for (auto& slot : m_Slots)
    {
        if (removed >= amount)
            break;
        if (slot->HasItem() && slot->Item()->Id() == id)
            removed += slot->RemoveFromStack(amount - removed);
    }
    return removed;
}

bool ItemContainer::RemoveItem(const ItemPtr& item)
{
    const int position = GetPositionOfItem(item);
    if (position < 0)
        return false;
    m_Slots[std::size_t(position)]->SetItem(nullptr);
    return true;
}

int ItemContainer::GetItemCount(const std::string& name) const
{
    int count = 0;
    for (const auto& slot : m_Slots)
        if (slot->HasItem() && slot->Item()->Name() == name)
            count += slot->Item()->CurrentStackSize();
    return count;
}

int ItemContainer::GetItemCount(int id) const
{
    int count = 0;
    for (const auto& slot : m_Slots)
        if (slot->HasItem() && slot->Item()->Id() == id)
            count += slot->Item()->CurrentStackSize();
    return count;
}

int ItemContainer::GetPositionOfItem(const ItemPtr& item) const
{
    // Without this check a null item would match the first empty slot.
    if (!item)
        return -1;
    for (std::size_t i = 0; i < m_Slots.size(); ++i)
        if (m_Slots[i]->Item() == item)
            return int(i);
    return -1;
}

int ItemContainer::GetSlotIndexForItem(int id) const
{
    for (std::size_t i = 0; i < m_Slots.size(); ++i)
        if (m_Slots[i]->HasItem() && m_Slots[i]->Item()->Id() == id)
            return int(i);
    return -1;
}

} // namespace Travane

#pragma once
// A fixed row of item slots with a name, a role and admission rules.
// Any change of any slot is forwarded as the container's Changed(slot).
//
// Adding walks the slots in order, topping up stacks of the same type and
// opening stacks in empty slots; with m_OneStackPerItem a type never gets a
// second stack.
#include "framework/core/Message.h"
#include "framework/core/Value.h"
#include "framework/items/Item.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace Travane
{

// Bit set. A container has one role; a request names the roles it accepts.
enum class ItemContainerFlags : int
{
    Storage = 1,
    Holster = 2,
    External = 4,
    Everything = -1,
};

constexpr ItemContainerFlags operator|(ItemContainerFlags a, ItemContainerFlags b)
{
    return ItemContainerFlags(int(a) | int(b));
}

// All of the container's bits are among the requested ones.
constexpr bool FlagsMatch(ItemContainerFlags container, ItemContainerFlags requested)
{
    return (int(container) & ~int(requested)) == 0;
}

class ItemContainer
{
public:
    // Clamped to 0 .. slot count - 1 by a filter.
    Value<int> SelectedSlot;
    Message<ItemSlot*> Changed;

    ItemContainer(std::string name, int size, hf::Ref<hf::Transform> transform, ItemContainerFlags flag,
                  bool oneStackPerItem = false, std::vector<std::string> validCategories = {},
                  std::vector<std::string> requiredProperties = {});
    ItemContainer(const ItemContainer&) = delete;
    ItemContainer& operator=(const ItemContainer&) = delete;

    ItemSlot& operator[](int i) { return *m_Slots.at(std::size_t(i)); }
    const ItemSlot& operator[](int i) const { return *m_Slots.at(std::size_t(i)); }
    int Count() const { return int(m_Slots.size()); }
    const std::vector<std::unique_ptr<ItemSlot>>& Slots() const { return m_Slots; }
    const std::string& Name() const { return m_Name; }
    ItemContainerFlags Flag() const { return m_Flag; }
    hf::Transform* Transform() const { return m_Transform.get(); }
    bool OneStackPerItem() const { return m_OneStackPerItem; }

    // Empty category list: every category. Required properties: every name
    // must be one of the type's property templates.
    bool AllowsItem(const ItemInfo* itemInfo) const;
    bool AllowsItem(const Travane::Item& item) const;

    // Returns how many were added. Custom properties go to stacks opened here.
    int AddItem(const ItemInfo* itemInfo, int amount, CustomProperties customProperties = std::nullopt);
    int AddItem(const std::string& name, int amount, CustomProperties customProperties = std::nullopt);
    int AddItem(int id, int amount, CustomProperties customProperties = std::nullopt);
    // A stackable instance is poured into the container as a fresh stack of
    // its size; what did not fit stays on the instance. A non-stacking one is
    // placed itself in the first empty slot. True when all of it was taken.
    bool AddItem(const ItemPtr& item);

    // Moves the item of `slot` (a slot of `slotParent`) into the first empty
    // slot here; with none empty, swaps it with the first slot when
    // `slotParent` accepts that item in return.
    bool AddOrSwap(ItemContainer& slotParent, ItemSlot& slot);

    int RemoveItem(const std::string& name, int amount);
    int RemoveItem(int id, int amount);
    // Empties the slot that holds exactly this instance.
    bool RemoveItem(const ItemPtr& item);

    bool ContainsItem(const ItemPtr& item) const { return GetPositionOfItem(item) >= 0; }
    int GetItemCount(const std::string& name) const;
    int GetItemCount(int id) const;
    int GetPositionOfItem(const ItemPtr& item) const;
    int GetSlotIndexForItem(int id) const;

private:
    int AddItemToSlot(ItemSlot& slot, const ItemInfo& itemInfo, int amount, CustomProperties properties);
    void OnSlotChanged(ItemSlot* slot, SlotChangeType) { Changed.Send(slot); }
    int ClampSelection(const int&, const int& next) const;

    hf::Ref<hf::Transform> m_Transform;
    std::string m_Name;
    ItemContainerFlags m_Flag;
    std::vector<std::unique_ptr<ItemSlot>> m_Slots;
    bool m_OneStackPerItem;
    std::vector<std::string> m_ValidCategories;
    std::vector<std::string> m_RequiredProperties;
};

using ItemContainerPtr = std::shared_ptr<ItemContainer>;

} // namespace Travane

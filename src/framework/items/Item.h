#pragma once
// One stack of one item type, with its own typed properties, and the slot
// that holds it.
//
// Ownership: items are shared (ItemPtr). A slot, a pickup or a caller in the
// middle of a move holds an item; the bus and the HUD refer to it through the
// same pointer, so a reference can never dangle. An item sits in at most one
// slot at a time.
//
// Changes travel upwards synchronously: property Changed -> item
// PropertyChanged -> slot Changed(slot, PropertyChanged) -> container.
#include "framework/core/Message.h"
#include "framework/items/ItemInfo.h"
#include "framework/items/ItemProperty.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Travane
{

class Item;
using ItemPtr = std::shared_ptr<Item>;
// Properties to copy into a new item; none: made from the type's templates.
using CustomProperties = std::optional<std::span<const ItemProperty>>;

class Item
{
public:
    Message<ItemProperty*> PropertyChanged;
    Message<> StackChanged;

    // count <= 0 makes a stack of 1; above the type's stack size, the stack
    // size. Custom properties are copied; without them the type's templates
    // make fresh ones (random templates draw per item).
    Item(const ItemInfo& itemInfo, int count, CustomProperties customProperties = std::nullopt);
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    // None (with a warning) when no database is loaded; none, silently, for
    // an unknown name.
    static ItemPtr Create(const std::string& name, int count);

    int Id() const { return m_Id; }
    const std::string& Name() const { return m_Name; }
    // Values may be written; the list itself never changes, so the item's
    // listeners and pointers to its properties stay valid.
    std::span<const ItemProperty> Properties() const { return m_Properties; }
    std::span<ItemProperty> Properties() { return m_Properties; }
    // Looked up in the database on every call.
    const ItemInfo* Info() const;

    int CurrentStackSize() const { return m_CurrentStackSize; }
    // Not clamped.
    void SetCurrentStackSize(int size);

    bool HasProperty(const std::string& name) const { return GetProperty(name) != nullptr; }
    ItemProperty* GetProperty(const std::string& name);
    const ItemProperty* GetProperty(const std::string& name) const;
    bool TryGetProperty(const std::string& name, ItemProperty*& property);

    std::string ToString() const;

private:
    void OnPropertyChanged(ItemProperty* property) { PropertyChanged.Send(property); }

    int m_Id;
    std::string m_Name;
    int m_CurrentStackSize;
    // Never resized after construction: the item listens to each entry.
    std::vector<ItemProperty> m_Properties;
};

enum class SlotChangeType
{
    ItemChanged = 0,
    StackChanged = 1,
    PropertyChanged = 2,
};

class ItemSlot
{
public:
    Message<ItemSlot*, SlotChangeType> Changed;

    ItemSlot() = default;
    ~ItemSlot();
    ItemSlot(const ItemSlot&) = delete;
    ItemSlot& operator=(const ItemSlot&) = delete;

    const ItemPtr& Item() const { return m_Item; }
    bool HasItem() const { return bool(m_Item); }

    // Sends ItemChanged only when the held item really is another object.
    void SetItem(ItemPtr item);
    // Returns how many were added; 0 for an empty slot or a non-stacking type.
    int AddToStack(int amount);
    // Returns how many were removed; taking the whole stack empties the slot.
    int RemoveFromStack(int amount);

private:
    void Listen(bool listen);
    void OnPropertyChanged(ItemProperty*) { Changed.Send(this, SlotChangeType::PropertyChanged); }
    void OnStackChanged() { Changed.Send(this, SlotChangeType::StackChanged); }

    ItemPtr m_Item;
};

} // namespace Travane

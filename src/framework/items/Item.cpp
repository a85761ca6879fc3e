/*
 * Builds item stacks from their type data and lets a slot watch the stack it holds. An item fills
 * its property list in the constructor and subscribes to the entries, so later property and count
 * changes leave it as messages. A slot subscribes to the item it takes in and unsubscribes when it
 * lets go, which is why the held item changes through SetItem. The stack limit is applied in the
 * constructor and in AddToStack, not in the plain size setter.
 */
#include "framework/items/Item.h"

#include "framework/items/ItemDatabase.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace Travane
{

// ------------------------------------------------------------------ Item

Item::Item(const ItemInfo& itemInfo, int count, CustomProperties customProperties)
    : m_Id(itemInfo.Id()), m_Name(itemInfo.Name()),
      m_CurrentStackSize(count <= 0 ? 1 : std::min(count, itemInfo.StackSize()))
{
    // Tests whether a span was given, not whether it has entries: an empty span makes an item
    // without properties.
    if (customProperties)
    {
        m_Properties.reserve(customProperties->size());
        for (const ItemProperty& p : *customProperties)
            m_Properties.push_back(p.GetMemberwiseClone());
    }
    else
    {
        m_Properties.reserve(itemInfo.Properties().size());
        for (const ItemPropertyInfo& p : itemInfo.Properties())
            m_Properties.emplace_back(p);
    }
    for (ItemProperty& p : m_Properties)
        p.Changed.AddListener({this, &Item::OnPropertyChanged});
}

ItemPtr Item::Create(const std::string& name, int count)
{
    if (!ItemDatabase::Instance())
    {
        hf::Log::warning("Can't create item with name '" + name + "'. It doesn't exist in the database!");
        return nullptr;
    }
    const ItemInfo* info = ItemDatabase::GetItemByName(name);
    if (!info)
        return nullptr;
    return std::make_shared<Item>(*info, count);
}

// Goes by id, not a kept pointer, so once another database is installed this gives that database's
// entry, or null.
const ItemInfo* Item::Info() const { return ItemDatabase::GetItemById(m_Id); }

void Item::SetCurrentStackSize(int size)
{
    int old = m_CurrentStackSize;
    m_CurrentStackSize = size;
    if (size != old)
        StackChanged.Send();
}

ItemProperty* Item::GetProperty(const std::string& name)
{
    for (ItemProperty& p : m_Properties)
        if (p.Name() == name)
            return &p;
    return nullptr;
}

const ItemProperty* Item::GetProperty(const std::string& name) const
{
    return const_cast<Item*>(this)->GetProperty(name);
}

bool Item::TryGetProperty(const std::string& name, ItemProperty*& property)
{
    property = GetProperty(name);
    return property != nullptr;
}

std::string Item::ToString() const
{
    return "Item Name: " + m_Name + " | Stack Size: " + std::to_string(m_CurrentStackSize);
}

// ------------------------------------------------------------------ ItemSlot

ItemSlot::~ItemSlot() { Listen(false); }

// Must run with false before m_Item changes and with true after it. Items are shared and can
// outlive the slot, so a subscription left behind would call into a slot that is gone.
void ItemSlot::Listen(bool listen)
{
    if (!m_Item)
        return;
    if (listen)
    {
        m_Item->PropertyChanged.AddListener({this, &ItemSlot::OnPropertyChanged});
        m_Item->StackChanged.AddListener({this, &ItemSlot::OnStackChanged});
    }
    else
    {
        m_Item->PropertyChanged.RemoveListener({this, &ItemSlot::OnPropertyChanged});
        m_Item->StackChanged.RemoveListener({this, &ItemSlot::OnStackChanged});
    }
}

void ItemSlot::SetItem(ItemPtr item)
{
    Listen(false);
    // Compared before the move below, which leaves item null.
    const bool other = item != m_Item;
    m_Item = std::move(item);
    Listen(true);
    if (other)
        Changed.Send(this, SlotChangeType::ItemChanged);
}

int ItemSlot::AddToStack(int amount)
{
    if (!m_Item || amount <= 0)
        return 0;
    const ItemInfo* info = m_Item->Info();
    if (!info || info->StackSize() < 2)
        return 0;
    const int old = m_Item->CurrentStackSize();
    // With 7 held, a limit of 10 and an amount of 5, the size becomes 10 and 3 is returned.
    const int size = std::min(old + amount, info->StackSize());
    m_Item->SetCurrentStackSize(size);
    return size - old;
}

int ItemSlot::RemoveFromStack(int amount)
{
    if (!m_Item || amount <= 0)
        return 0;
    const int old = m_Item->CurrentStackSize();
    if (amount < old)
    {
        const int size = std::max(old - amount, 0);
        // Keep the item alive across the notifications: a listener may empty the slot.
        ItemPtr held = m_Item;
        held->SetCurrentStackSize(size);
        if (size != old)
            Changed.Send(this, SlotChangeType::StackChanged);
        return old - size;
    }
    // Asking for 15 of a stack of 10 lands here and returns 10. The item's own count is not
    // lowered; the slot just lets go of it.
    SetItem(nullptr);
    return old;
}

} // namespace Travane

namespace Travane
{

bool ItemInfo::HasPropertyTemplate(const std::string& name) const
{
    for (const ItemPropertyInfo& p : m_Properties)
        if (p.Name() == name)
            return true;
    return false;
}

} // namespace Travane

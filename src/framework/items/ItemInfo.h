#pragma once
// One item type as the database describes it, and the categories that list
// them. Owned by the item database; an ItemInfo pointer stays valid while
// that database is installed.
#include "framework/items/ItemProperty.h"

#include <string>
#include <vector>

namespace Travane
{

struct ItemInfo
{
    std::string m_Name;
    // Unique, non-zero once the database refreshed its ids.
    int m_Id = 0;
    std::string m_Category;
    // Name of the HUD icon.
    std::string m_Icon;
    std::string m_Description;
    // Name of the object template spawned when the item is dropped; empty
    // when the item cannot be dropped into the world.
    std::string m_Pickup;
    // Below 2 the item never stacks.
    int m_StackSize = 1;
    std::vector<ItemPropertyInfo> m_Properties;

    int Id() const { return m_Id; }
    const std::string& Name() const { return m_Name; }
    const std::string& Category() const { return m_Category; }
    void SetCategory(std::string category) { m_Category = std::move(category); }
    const std::string& Icon() const { return m_Icon; }
    const std::string& Description() const { return m_Description; }
    const std::string& Pickup() const { return m_Pickup; }
    bool HasPickup() const { return !m_Pickup.empty(); }
    int StackSize() const { return m_StackSize; }
    const std::vector<ItemPropertyInfo>& Properties() const { return m_Properties; }
    bool HasPropertyTemplate(const std::string& name) const;
};

struct ItemCategory
{
    std::string m_Name;
    std::vector<ItemInfo> m_Items;

    const std::string& Name() const { return m_Name; }
    const std::vector<ItemInfo>& Items() const { return m_Items; }
};

} // namespace Travane

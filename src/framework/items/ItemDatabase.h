#pragma once
// The single data asset that defines every item type: categories of
// ItemInfos and the list of known property names.
//
// The database is read from a text file at the root of the packaged
// resources (see ItemDatabaseText.h for the format) on first use and kept
// until shutdown or until another one is installed. Installing another
// database invalidates every ItemInfo pointer handed out before; items keep
// only their id and name, so they survive it.
#include "framework/items/ItemInfo.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Travane
{

class ItemDatabase
{
public:
    ItemDatabase() = default;
    explicit ItemDatabase(std::vector<ItemCategory> categories, std::vector<ItemPropertyDefinition> properties = {});
    ItemDatabase(const ItemDatabase&) = delete;
    ItemDatabase& operator=(const ItemDatabase&) = delete;

    // --- The single instance ---
    // Where the packaged resources live; the database is the first file at
    // its root named ItemDatabase*.txt (by name order).
    static void SetResourceDirectory(std::string directory);
    static const std::string& ResourceDirectory();
    // Replaces the instance (none forgets it; the next use loads again).
    static void SetInstance(std::unique_ptr<ItemDatabase> database);
    // The instance, loading it on first use; none when no asset was found or
    // it could not be read.
    static ItemDatabase* Instance();
    static bool AssetExists() { return Instance() != nullptr; }

    // --- Static lookups on the instance ---
    static const ItemInfo* GetItemById(int id);
    static const ItemInfo* GetItemByName(const std::string& name);
    static bool TryGetItemById(int id, const ItemInfo*& info);
    static bool TryGetItemByName(const std::string& name, const ItemInfo*& info);
    // Clamped into range; none when there are no items.
    static const ItemInfo* GetItemAtIndex(int index);
    static int IndexOfItem(int id);
    static std::vector<std::string> GetItemNames();
    // "Category/Item" for every item.
    static std::vector<std::string> GetItemNamesFull();
    static std::vector<std::string> GetCategoryNames();
    static const ItemCategory* GetCategoryByName(const std::string& name);
    static const ItemInfo* GetRandomItemFromCategory(const std::string& name);
    static const ItemCategory* GetRandomCategory();
    static int GetItemCount();
    static std::vector<std::string> GetPropertyNames();
    static std::vector<ItemPropertyDefinition> GetProperties();
    static const ItemPropertyDefinition* GetPropertyByName(const std::string& name);
    static const ItemPropertyDefinition* GetPropertyAtIndex(int index);

    const std::vector<ItemCategory>& Categories() const { return m_Categories; }
    const std::vector<ItemPropertyDefinition>& PropertyDefinitions() const { return m_ItemProperties; }
    const std::vector<ItemInfo*>& Items() const { return m_Items; }
    // Lookups on this database, whether installed or not.
    const ItemInfo* FindItemByName(const std::string& name) const;
    const ItemInfo* FindItemById(int id) const;

    // After the content was edited: categories rewritten from the lists that
    // hold the items, maps rebuilt, ids refreshed.
    void OnValidate();
    // When loaded: maps rebuilt, ids refreshed.
    void OnEnable();

private:
    void RebuildMaps();
    void RefreshIds();

    std::vector<ItemCategory> m_Categories;
    std::vector<ItemPropertyDefinition> m_ItemProperties;
    std::vector<ItemInfo*> m_Items;
    std::unordered_map<int, ItemInfo*> m_ItemsById;
    std::unordered_map<std::string, ItemInfo*> m_ItemsByName;
};

// Process-wide source of item ids.
namespace IdGenerator
{
// Uniform in [-9999999, 9999999).
int GenerateIntegerId();
// Four random bytes in Base64, the last three characters removed.
std::string GenerateStringId();
} // namespace IdGenerator

} // namespace Travane

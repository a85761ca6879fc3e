/*
 * Finds, loads and indexes the item definitions, and gives them unique ids. Static lookups go
 * through Instance, which loads the asset on first need, and then read the installed database. The
 * categories own the ItemInfos; the flat list and the two maps are pointers into them, built by
 * RebuildMaps. RefreshIds works on that flat list, so it has to run after RebuildMaps, and it
 * repairs the id map when it hands out new ids.
 */
#include "framework/items/ItemDatabase.h"

#include "framework/items/ItemDatabaseText.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

namespace Travane
{
namespace
{

// Limits the redraws for one item, so refreshing ends even if no free id turns up.
constexpr int kMaxIdDraws = 50;

struct SingleInstance
{
    std::string directory = "assets";
    std::unique_ptr<ItemDatabase> database;
    // True once a load was tried or a database was installed; a null database with this set means
    // the search failed.
    bool looked = false;
};

SingleInstance& Single()
{
    // Created on first call, so code running during static initialisation of another source can
    // already use it.
    static SingleInstance s;
    return s;
}

// The first ItemDatabase*.txt at the root of the directory, by name.
std::filesystem::path FindAsset(const std::string& directory)
{
    // With an error code, a directory that can't be opened gives an empty loop instead of an
    // exception, and the search ends as if no asset existed.
    std::error_code ec;
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec))
    {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && name.starts_with("ItemDatabase") && entry.path().extension() == ".txt")
            found.push_back(entry.path());
    }
    if (found.empty())
        return {};
    // Directory iteration has no defined order, so the smallest path is taken to make the choice
    // repeatable.
    return *std::min_element(found.begin(), found.end());
}

// For lookups where a missing database deserves an error in the log; those that call Instance
// directly just return an empty result.
ItemDatabase* Require()
{
    ItemDatabase* db = ItemDatabase::Instance();
    if (!db)
        hf::Log::error("No item database asset found in the Resources folder!");
    return db;
}

} // namespace

ItemDatabase::ItemDatabase(std::vector<ItemCategory> categories, std::vector<ItemPropertyDefinition> properties)
    : m_Categories(std::move(categories)), m_ItemProperties(std::move(properties))
{
    // Makes a database built in code searchable at once, without a separate call to OnEnable.
    OnEnable();
}

void ItemDatabase::SetResourceDirectory(std::string directory)
{
    Single().directory = std::move(directory);
    // A loaded database stays in place despite the new directory. Without one, the flag is
    // cleared, so the next use searches again, even after an earlier failure.
    Single().looked = bool(Single().database);
}

const std::string& ItemDatabase::ResourceDirectory() { return Single().directory; }

void ItemDatabase::SetInstance(std::unique_ptr<ItemDatabase> database)
{
    Single().database = std::move(database);
    Single().looked = bool(Single().database);
}

ItemDatabase* ItemDatabase::Instance()
{
    SingleInstance& s = Single();
    if (!s.looked)
    {
        // Set before loading, so a missing or unreadable asset is not searched for again on each
        // lookup. SetResourceDirectory or SetInstance can clear it.
        s.looked = true;
        std::filesystem::path asset = FindAsset(s.directory);
        if (!asset.empty())
            s.database = LoadItemDatabaseFile(asset.string());
    }
    return s.database.get();
}

// ------------------------------------------------------------------ lookups

const ItemInfo* ItemDatabase::FindItemById(int id) const
{
    auto it = m_ItemsById.find(id);
    return it == m_ItemsById.end() ? nullptr : it->second;
}

const ItemInfo* ItemDatabase::FindItemByName(const std::string& name) const
{
    auto it = m_ItemsByName.find(name);
    return it == m_ItemsByName.end() ? nullptr : it->second;
}

const ItemInfo* ItemDatabase::GetItemById(int id)
{
    ItemDatabase* db = Require();
    return db ? db->FindItemById(id) : nullptr;
}

const ItemInfo* ItemDatabase::GetItemByName(const std::string& name)
{
    ItemDatabase* db = Require();
    return db ? db->FindItemByName(name) : nullptr;
}

bool ItemDatabase::TryGetItemById(int id, const ItemInfo*& info)
{
    info = GetItemById(id);
    return info != nullptr;
}

bool ItemDatabase::TryGetItemByName(const std::string& name, const ItemInfo*& info)
{
    info = GetItemByName(name);
    return info != nullptr;
}

const ItemInfo* ItemDatabase::GetItemAtIndex(int index)
{
    ItemDatabase* db = Instance();
    if (!db || db->m_Items.empty())
        return nullptr;
    // With 3 items, index -1 gives the first and 9 the last. The empty check above is needed
    // because the high bound would otherwise be -1, below the low one.
    return db->m_Items[std::size_t(std::clamp(index, 0, int(db->m_Items.size()) - 1))];
}

int ItemDatabase::IndexOfItem(int id)
{
    ItemDatabase* db = Instance();
    if (!db)
        return -1;
    for (std::size_t i = 0; i < db->m_Items.size(); ++i)
        if (db->m_Items[i]->m_Id == id)
            return int(i);
    return -1;
}

std::vector<std::string> ItemDatabase::GetItemNames()
{
    std::vector<std::string> names;
    if (ItemDatabase* db = Instance())
        for (const ItemCategory& c : db->m_Categories)
            for (const ItemInfo& i : c.m_Items)
                names.push_back(i.m_Name);
    return names;
}

std::vector<std::string> ItemDatabase::GetItemNamesFull()
{
    std::vector<std::string> names;
    if (ItemDatabase* db = Instance())
        for (const ItemCategory& c : db->m_Categories)
            for (const ItemInfo& i : c.m_Items)
                names.push_back(c.m_Name + "/" + i.m_Name);
    return names;
}

std::vector<std::string> ItemDatabase::GetCategoryNames()
{
    std::vector<std::string> names;
    if (ItemDatabase* db = Instance())
        for (const ItemCategory& c : db->m_Categories)
            names.push_back(c.m_Name);
    return names;
}

const ItemCategory* ItemDatabase::GetCategoryByName(const std::string& name)
{
    if (ItemDatabase* db = Instance())
        for (const ItemCategory& c : db->m_Categories)
            if (c.m_Name == name)
                return &c;
    return nullptr;
}

const ItemInfo* ItemDatabase::GetRandomItemFromCategory(const std::string& name)
{
    const ItemCategory* category = GetCategoryByName(name);
    if (!category || category->m_Items.empty())
        return nullptr;
    // The upper bound of range is exclusive, so the size itself is not drawn and the index stays
    // valid.
    return &category->m_Items[std::size_t(hf::Random::range(0, int(category->m_Items.size())))];
}

const ItemCategory* ItemDatabase::GetRandomCategory()
{
    ItemDatabase* db = Instance();
    if (!db || db->m_Categories.empty())
        return nullptr;
    return &db->m_Categories[std::size_t(hf::Random::range(0, int(db->m_Categories.size())))];
}

int ItemDatabase::GetItemCount()
{
    ItemDatabase* db = Instance();
    if (!db)
        return 0;
    int count = 0;
    for (const ItemCategory& c : db->m_Categories)
        count += int(c.m_Items.size());
    return count;
}

std::vector<std::string> ItemDatabase::GetPropertyNames()
{
    std::vector<std::string> names;
    if (ItemDatabase* db = Instance())
        for (const auto& p : db->m_ItemProperties)
            names.push_back(p.Name);
    return names;
}

std::vector<ItemPropertyDefinition> ItemDatabase::GetProperties()
{
    ItemDatabase* db = Instance();
    // Returned as a copy, so unlike the pointers from the lookups below it outlives a change of
    // database.
    return db ? db->m_ItemProperties : std::vector<ItemPropertyDefinition>{};
}

const ItemPropertyDefinition* ItemDatabase::GetPropertyByName(const std::string& name)
{
    if (ItemDatabase* db = Instance())
        for (const auto& p : db->m_ItemProperties)
            if (p.Name == name)
                return &p;
    return nullptr;
}

const ItemPropertyDefinition* ItemDatabase::GetPropertyAtIndex(int index)
{
    ItemDatabase* db = Instance();
    // Out of range gives null here, whereas GetItemAtIndex clamps.
    if (!db || index < 0 || index >= int(db->m_ItemProperties.size()))
        return nullptr;
    return &db->m_ItemProperties[std::size_t(index)];
}

// ------------------------------------------------------------------ upkeep

void ItemDatabase::OnValidate()
{
    // ItemContainer::AllowsItem compares the category name stored in the item, so a renamed
    // category or a moved item has to be written back to it.
    for (ItemCategory& c : m_Categories)
        for (ItemInfo& i : c.m_Items)
            i.m_Category = c.m_Name;
    RebuildMaps();
    RefreshIds();
}

void ItemDatabase::OnEnable()
{
    RebuildMaps();
    RefreshIds();
}

// The first item of a given name or id wins its map entry.
void ItemDatabase::RebuildMaps()
{
    std::size_t count = 0;
    for (const ItemCategory& c : m_Categories)
        count += c.m_Items.size();
    m_Items.clear();
    m_ItemsById.clear();
    m_ItemsByName.clear();
    m_Items.reserve(count);
    m_ItemsById.reserve(count);
    m_ItemsByName.reserve(count);
    for (ItemCategory& c : m_Categories)
        for (ItemInfo& i : c.m_Items)
        {
            // Points into the categories' item vectors. Adding or removing entries there can leave
            // these pointers stale until the maps are rebuilt.
            m_Items.push_back(&i);
            m_ItemsByName.emplace(i.m_Name, &i);
            m_ItemsById.emplace(i.m_Id, &i);
        }
}

// Keeps every stored id that is non-zero and not taken by an earlier item;
// draws fresh ones for the rest. Ids are stable across runs as long as the
// stored ones are unique.
//
// An id is free for the item at `index` when no item holds it, or when the
// item's own stored id is the first occurrence. Counting the ids held now and
// remembering those settled before `index` answers that without searching.
void ItemDatabase::RefreshIds()
{
    // Working copy of the ids by position, while held counts how many items have each id. Stored
    // ids 5, 5, 0, 7 give counts of 2 for 5 and 1 each for 0 and 7.
    std::vector<int> ids;
    ids.reserve(m_Items.size());
    std::unordered_map<int, int> held;
    held.reserve(m_Items.size());
    for (const ItemInfo* i : m_Items)
    {
        ids.push_back(i->m_Id);
        ++held[i->m_Id];
    }
    std::unordered_set<int> settled;
    settled.reserve(m_Items.size());

    auto acceptable = [&](int id, std::size_t index) {
        // Zero marks an item without an id. The generator's range includes it, so a drawn zero is
        // refused as well.
        if (id == 0)
            return false;
        // For stored ids 5, 5, 7, the first 5 is not settled yet and stays; the second finds it
        // settled and must draw.
        if (id == ids[index])
            return !settled.count(id);
        // Looks at later items too: a drawn 7 is refused while a following item still holds 7, so
        // a fresh id can't take over a stored one.
        auto it = held.find(id);
        return it == held.end() || it->second == 0;
    };

    bool changed = false;
    for (std::size_t index = 0; index < m_Items.size(); ++index)
    {
        int id = ids[index];
        int draws = 0;
        bool accepted = acceptable(id, index);
        while (!accepted && draws < kMaxIdDraws)
        {
            id = IdGenerator::GenerateIntegerId();
            ++draws;
            accepted = acceptable(id, index);
        }
        if (!accepted)
        {
            // Ends the refresh at this item. Ids already replaced before it still reach the id map
            // through the changed flag below.
            hf::Log::error("Couldn't generate an unique id for item: " + m_Items[index]->m_Name);
            break;
        }
        // Has to be compared before m_Id is overwritten.
        if (id != m_Items[index]->m_Id)
            changed = true;
        // Moves the count from the old id to the new one, so it must run before ids[index] is
        // replaced. For an id that was kept, the two steps cancel out.
        --held[ids[index]];
        ++held[id];
        settled.insert(id);
        ids[index] = id;
        m_Items[index]->m_Id = id;
    }
    // The id map was built from the stored ids.
    if (changed)
    {
        // Rebuilt as a whole, because an item whose stored id was a duplicate had no entry of its
        // own to rename. The name map doesn't depend on ids and stays as it is.
        m_ItemsById.clear();
        for (ItemInfo* i : m_Items)
            m_ItemsById.emplace(i->m_Id, i);
    }
}

// ------------------------------------------------------------------ ids

int IdGenerator::GenerateIntegerId() { return hf::Random::range(-9999999, 9999999); }

std::string IdGenerator::GenerateStringId()
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    uint32_t bytes = hf::Random::source().nextU32();
    // Split by shifts, lowest byte first, so the same draw gives the same text whatever the byte
    // order of the machine.
    unsigned char b[4] = {uint8_t(bytes), uint8_t(bytes >> 8), uint8_t(bytes >> 16), uint8_t(bytes >> 24)};
    // 4 bytes encode to 6 characters and "==".
    std::string out;
    // Each character carries 6 bits, so the first three bytes fill four characters and the last
    // byte spreads over two. Bytes 1, 2, 3, 4 give the indices 0, 16, 8, 3, 1, 0, which read
    // AQIDBA.
    out += kAlphabet[b[0] >> 2];
    out += kAlphabet[((b[0] & 3) << 4) | (b[1] >> 4)];
    out += kAlphabet[((b[1] & 15) << 2) | (b[2] >> 6)];
    out += kAlphabet[b[2] & 63];
    out += kAlphabet[b[3] >> 2];
    out += kAlphabet[(b[3] & 3) << 4];
    out += "==";
    // Cuts the padding and the sixth character, leaving five: AQIDBA== becomes AQIDB. The lowest
    // two bits of the last byte are lost with it, so four different draws share one string, and
    // uniqueness is not checked here.
    out.resize(out.size() - 3);
    return out;
}

} // namespace Travane

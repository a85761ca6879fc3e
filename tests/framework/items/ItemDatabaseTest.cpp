/*
 * Checks the item database from id assignment and lookups through the text parser to loading from
 * disk and the asset shipped with the game. The static lookups share one process-wide instance,
 * which is loaded from the resource directory when none is set. Tests outside the fixture that
 * change the instance or the directory therefore leave no instance and the directory "assets"
 * behind. Parser tests work on the returned database directly and leave the shared one alone.
 * Failures are checked through captured log lines as well as through null results.
 */
#include "framework/items/ItemDatabase.h"
#include "framework/items/Item.h"
#include "framework/items/ItemDatabaseText.h"

#include "framework/items/ItemTestDatabase.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace Travane;

namespace
{

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class ItemDatabaseTest : public fwtest::ItemDatabaseFixture
{};

// Sets the name and id alone. An id of 0 stands for "none stored", which makes the database draw
// one.
ItemInfo MakeInfo(std::string name, int id)
{
    ItemInfo i;
    i.m_Name = std::move(name);
    i.m_Id = id;
    return i;
}

} // namespace

TEST(ItemDatabaseIdsTest, StoredIdsStayUniqueOnesAreDrawn)
{
    // A fixed seed makes the drawn ids the same on each run.
    hf::Random::setSeed(3);
    // Covers the ways an id can be treated: 7 is kept by its first holder, 0 is replaced, the
    // second 7 is replaced, and 9 is kept in another category.
    std::vector<ItemCategory> categories{
        {"A", {MakeInfo("first", 7), MakeInfo("zero", 0), MakeInfo("twin", 7)}},
        {"B", {MakeInfo("kept", 9)}},
    };
    ItemDatabase db(std::move(categories));
    const auto& items = db.Items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->Id(), 7) << "the first holder of an id keeps it";
    // Items are flattened in category order, so index 3 is "kept", the first item of B after the
    // three of A.
    EXPECT_EQ(items[3]->Id(), 9);
    std::set<int> ids;
    for (const ItemInfo* i : items)
    {
        // The range is half-open: -9999999 may be drawn, 9999999 may not. The kept ids 7 and 9 lie
        // inside it too, so the loop can test all the items alike.
        EXPECT_NE(i->Id(), 0);
        EXPECT_GE(i->Id(), -9999999);
        EXPECT_LT(i->Id(), 9999999);
        ids.insert(i->Id());
    }
    // A set drops duplicates, so four entries for four items prove that the ids are distinct.
    EXPECT_EQ(ids.size(), 4u);

    // The maps know the ids that were drawn, not the stored ones.
    ItemDatabase::SetInstance(std::make_unique<ItemDatabase>(
        std::vector<ItemCategory>{{"A", {MakeInfo("first", 7), MakeInfo("zero", 0), MakeInfo("twin", 7)}}}));
    const ItemInfo* twin = ItemDatabase::GetItemByName("twin");
    ASSERT_TRUE(twin);
    EXPECT_EQ(ItemDatabase::GetItemById(twin->Id()), twin);
    // Id 7 leads to "first" although "twin" was stored with it as well, and 0 finds nothing
    // although "zero" was stored with it.
    EXPECT_EQ(ItemDatabase::GetItemById(7)->Name(), "first");
    EXPECT_EQ(ItemDatabase::GetItemById(0), nullptr);
    ItemDatabase::SetInstance(nullptr);
}

TEST(ItemDatabaseIdsTest, ValidateRewritesCategories)
{
    ItemInfo stray = MakeInfo("x", 5);
    stray.m_Category = "Elsewhere";
    // Building the database leaves a category name that disagrees with its enclosing category
    // untouched; the mismatch has to survive until OnValidate.
    ItemDatabase db(std::vector<ItemCategory>{{"Tools", {stray}}});
    EXPECT_EQ(db.Items()[0]->Category(), "Elsewhere");
    // Validation takes the name from the category that holds the item. An id that is already valid
    // must come through unchanged.
    db.OnValidate();
    EXPECT_EQ(db.Items()[0]->Category(), "Tools");
    EXPECT_EQ(db.Items()[0]->Id(), 5);
}

TEST(ItemDatabaseIdsTest, StringIdsAreFiveBase64Characters)
{
    // The ids are random, so several are drawn to give a bad character more chances to show up.
    for (int i = 0; i < 20; ++i)
    {
        std::string id = IdGenerator::GenerateStringId();
        ASSERT_EQ(id.size(), 5u);
        // npos means that no character falls outside the alphabet; the padding sign "=" would be
        // caught here.
        EXPECT_EQ(id.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"),
                  std::string::npos);
    }
}

TEST_F(ItemDatabaseTest, Lookups)
{
    hf::LogCapture log;
    EXPECT_EQ(ItemDatabase::GetItemCount(), 5);
    EXPECT_EQ(ItemDatabase::GetItemById(201)->Name(), "Shells");
    // The successful lookup fills this pointer first, so the failed one after it shows that a miss
    // resets it to null and does not leave the Medkit behind.
    const ItemInfo* found = nullptr;
    EXPECT_TRUE(ItemDatabase::TryGetItemByName("Medkit", found));
    EXPECT_EQ(found->Id(), 300);
    EXPECT_FALSE(ItemDatabase::TryGetItemByName("medkit", found));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(ItemDatabase::GetItemByName("Nothing"), nullptr);
    // Covers the lookups up to this point: a miss by name is an ordinary answer and logs nothing.
    EXPECT_EQ(log.errors() + log.warnings(), 0);

    // Item indices are clamped to the list: -5 gives the first of the five items and 10000 the
    // last. Property indices further down are not clamped and give null when out of range.
    EXPECT_EQ(ItemDatabase::GetItemAtIndex(-5)->Name(), "Pistol");
    EXPECT_EQ(ItemDatabase::GetItemAtIndex(10000)->Name(), "Medkit");
    EXPECT_EQ(ItemDatabase::GetItemAtIndex(2)->Name(), "9mm");
    // The argument is an item id, and the result is the position in the flattened list, where
    // Shells follows Pistol, Rifle and 9mm.
    EXPECT_EQ(ItemDatabase::IndexOfItem(201), 3);
    EXPECT_EQ(ItemDatabase::IndexOfItem(999), -1);

    EXPECT_EQ(ItemDatabase::GetItemNames(), (std::vector<std::string>{"Pistol", "Rifle", "9mm", "Shells", "Medkit"}));
    EXPECT_EQ(ItemDatabase::GetItemNamesFull(),
              (std::vector<std::string>{"Guns/Pistol", "Guns/Rifle", "Ammo/9mm", "Ammo/Shells", "Healing/Medkit"}));
    EXPECT_EQ(ItemDatabase::GetCategoryNames(), (std::vector<std::string>{"Guns", "Ammo", "Healing"}));
    EXPECT_EQ(ItemDatabase::GetCategoryByName("Ammo")->Items().size(), 2u);
    EXPECT_EQ(ItemDatabase::GetCategoryByName("ammo"), nullptr);

    // The expected order is part of the check, and the index lookups below rely on it: index 1 is
    // "Ammo Type", and 4 is one past the end.
    EXPECT_EQ(ItemDatabase::GetPropertyNames(),
              (std::vector<std::string>{"Ammo", "Ammo Type", "Durability", "Loaded"}));
    EXPECT_EQ(ItemDatabase::GetPropertyByName("Durability")->Type, ItemPropertyType::Float);
    EXPECT_EQ(ItemDatabase::GetPropertyAtIndex(1)->Name, "Ammo Type");
    EXPECT_EQ(ItemDatabase::GetPropertyAtIndex(4), nullptr);
    EXPECT_EQ(ItemDatabase::GetPropertyAtIndex(-1), nullptr);
}

TEST_F(ItemDatabaseTest, RandomPicks)
{
    std::set<std::string> seen;
    // With a hundred rounds it is very unlikely that one of the two ammunition items or three
    // categories is never picked.
    for (int i = 0; i < 100; ++i)
    {
        seen.insert(ItemDatabase::GetRandomItemFromCategory("Ammo")->Name());
        seen.insert(ItemDatabase::GetRandomCategory()->Name());
    }
    // Item and category names share the set, and "Ammo" is in it as a category. Exact equality
    // also shows that no item of another category, such as Medkit, was returned for Ammo.
    EXPECT_EQ(seen, (std::set<std::string>{"9mm", "Shells", "Guns", "Ammo", "Healing"}));
    EXPECT_EQ(ItemDatabase::GetRandomItemFromCategory("Nope"), nullptr);
}

// The text form refuses duplicate names; a database built otherwise keeps
// the first of a name findable.
TEST_F(ItemDatabaseTest, DuplicateNamesOnlyFindTheFirst)
{
    ItemDatabase::SetInstance(
        std::make_unique<ItemDatabase>(std::vector<ItemCategory>{{"C", {MakeInfo("Same", 1), MakeInfo("Same", 2)}}}));
    EXPECT_EQ(ItemDatabase::GetItemByName("Same")->Id(), 1);
    // The second item is hidden by name only; its own id still leads to it.
    EXPECT_EQ(ItemDatabase::GetItemById(2)->Name(), "Same");
}

TEST(ItemDatabaseMissingTest, EveryLookupReportsTheMissingAsset)
{
    // Clearing the instance alone would not do, since the next lookup loads from the resource
    // directory. Pointing that at a path without a database makes the load fail as well.
    ItemDatabase::SetInstance(nullptr);
    ItemDatabase::SetResourceDirectory("/nonexistent-dir");
    hf::LogCapture log;
    EXPECT_FALSE(ItemDatabase::AssetExists());
    EXPECT_EQ(ItemDatabase::GetItemById(1), nullptr);
    EXPECT_EQ(ItemDatabase::GetItemByName("x"), nullptr);
    EXPECT_EQ(ItemDatabase::GetItemAtIndex(0), nullptr);
    EXPECT_EQ(ItemDatabase::GetItemCount(), 0);
    // This counts all five calls above together, so a null or zero result does not come with an
    // error of its own each time.
    EXPECT_EQ(log.errors(), 2);
    EXPECT_TRUE(log.contains("No item database asset found in the Resources folder!"));
    // The directory is shared state and would otherwise stay wrong for tests that run later.
    ItemDatabase::SetResourceDirectory("assets");
}

// One faulty input and the complete message it must produce, including the file name and line
// number.
struct MalformedCase
{
    const char* text;
    const char* error; // expected log line
};

// Derives from the plain parameterised base and not from the database fixture, because parsing
// needs no installed database.
class ItemDatabaseMalformedTest : public ::testing::TestWithParam<MalformedCase>
{};

TEST_P(ItemDatabaseMalformedTest, StopsWithFileLineAndReason)
{
    hf::LogCapture log;
    auto db = ParseItemDatabase(GetParam().text, "db.txt");
    EXPECT_FALSE(db);
    // Exactly one error means that parsing gives up at the first fault and does not report
    // follow-on problems. It also guarantees that the log has a last line to compare below.
    ASSERT_EQ(log.errors(), 1);
    EXPECT_EQ(log.lines().back().text, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ItemDatabaseMalformedTest,
    ::testing::Values(
        MalformedCase{"category \"A\"\nitem \"B\n", "db.txt:2: unterminated string"},
        MalformedCase{"# fine\n\ncategroy \"A\"\n", "db.txt:3: unknown keyword 'categroy'"},
        MalformedCase{"item \"B\"\n", "db.txt:1: item 'B' comes before any category"},
        MalformedCase{"category \"A\"\nstack 3\n", "db.txt:2: 'stack' outside an item"},
        MalformedCase{"category \"A\"\nitem \"B\"\n stack many\n",
                      "db.txt:3: stack must be a whole number, not 'many'"},
        MalformedCase{"category \"A\"\nitem \"B\"\n id 12345678\n",
                      "db.txt:3: id 12345678 is outside -9999999 .. 9999999"},
        MalformedCase{"category \"A\"\nitem \"B\"\n icon\n", "db.txt:3: expected: icon VALUE"},
        MalformedCase{"define \"X\" Text\n",
                      "db.txt:1: unknown property type 'Text' (Boolean, Integer, Float or ItemId)"},
        MalformedCase{"define \"X\" Float\ndefine \"X\" Float\n", "db.txt:2: property 'X' is defined twice"},
        MalformedCase{"category \"A\"\nitem \"B\"\n property \"Y\" 3\n",
                      "db.txt:3: property 'Y' has no type: define it first or give its type"},
        MalformedCase{"define \"F\" Boolean\ncategory \"A\"\nitem \"B\"\n property \"F\" random 0 1\n",
                      "db.txt:4: only Integer and Float properties can be random"},
        MalformedCase{"category \"A\"\nitem \"B\"\n property \"R\" Float random 1\n",
                      "db.txt:3: expected: random MIN MAX"},
        MalformedCase{"category \"A\"\nitem \"B\"\n property \"R\" Float 1 2\n",
                      "db.txt:3: property 'R' takes one value"},
        MalformedCase{"category \"A\"\nitem \"B\"\n property \"R\" Float x\n",
                      "db.txt:3: the value of 'R' must be a number, not 'x'"},
        // Values a type cannot hold.
        MalformedCase{"category \"A\"\nitem \"B\"\n property \"N\" Integer 2.5\n",
                      "db.txt:3: the value of 'N' must be a whole number, not '2.5'"},
        MalformedCase{"category \"A\"\nitem \"B\"\n property \"N\" Integer inf\n",
                      "db.txt:3: the value of 'N' must be a whole number, not 'inf'"},
        MalformedCase{"category \"A\"\nitem \"B\"\n property \"F\" Boolean 7.5\n",
                      "db.txt:3: the value of 'F' must be true or false, not '7.5'"},
        MalformedCase{"category \"A\"\nitem \"B\"\n property \"R\" Float nan\n",
                      "db.txt:3: the value of 'R' must be a number, not 'nan'"},
        MalformedCase{"category \"A\"\nitem \"B\"\n property \"T\" ItemId 10000000\n",
                      "db.txt:3: the value of 'T' 10000000 is outside -9999999 .. 9999999"},
        MalformedCase{"category \"A\"\nitem \"B\"\n property \"R\" Float random 5 1\n",
                      "db.txt:3: random range 5 .. 1 is reversed"},
        MalformedCase{"category \"A\"\nitem \"B\"\n property \"N\" Integer random 1.5 4\n",
                      "db.txt:3: random minimum must be a whole number, not '1.5'"},
        // Stacks, ids and names.
        MalformedCase{"category \"A\"\nitem \"B\"\n stack 0\n", "db.txt:3: stack must be at least 1, not 0"},
        MalformedCase{"category \"A\"\nitem \"B\"\n stack -3\n", "db.txt:3: stack must be at least 1, not -3"},
        MalformedCase{"category \"A\"\nitem \"B\"\n id 0\n",
                      "db.txt:3: id 0 is not an id (leave the line out to have one drawn)"},
        MalformedCase{"category \"A\"\nitem \"B\"\n id 5\n id 6\n", "db.txt:4: item 'B' has two ids"},
        MalformedCase{"category \"A\"\nitem \"B\"\n id 5\ncategory \"C\"\nitem \"D\"\n id 5\n",
                      "db.txt:6: id 5 is already the id of 'B' (line 3)"},
        MalformedCase{"category \"A\"\nitem \"B\"\ncategory \"C\"\nitem \"B\"\n",
                      "db.txt:4: item 'B' is defined twice (first at line 2)"},
        MalformedCase{"category \"A\"\nitem \"B\"\n property \"T\" ItemId item \"Ghost\"\n",
                      "db.txt:3: no item named 'Ghost'"},
        MalformedCase{"category \"A\"\nitem \"B\"\n property \"T\" Integer item \"B\"\n",
                      "db.txt:3: only ItemId properties can name an item"}));

TEST(ItemDatabaseTextTest, ReadsEveryField)
{
    // The raw string starts with a line break, so the text also opens with a blank line. It mixes
    // the special cases: a comment after a statement, escaped quotes in a name, and a "#" inside
    // quotes that must stay part of the description.
    auto db = ParseItemDatabase(R"(
define "Loaded" Boolean   # trailing comment
category "Tools"
item "Torch \"Deluxe\""
    stack 4
    icon "torch_icon"
    pickup "Pickup_Torch"
    description "Lights # the way"
    property "Loaded" false
    property "Heat" Float random -1.5 2
)",
                                "tools");
    ASSERT_TRUE(db);
    // The reference points into db, which has to outlive the checks below.
    const ItemInfo& torch = *db->Items().at(0);
    EXPECT_EQ(torch.Name(), "Torch \"Deluxe\"");
    EXPECT_EQ(torch.Category(), "Tools");
    EXPECT_EQ(torch.StackSize(), 4);
    EXPECT_EQ(torch.Icon(), "torch_icon");
    EXPECT_EQ(torch.Pickup(), "Pickup_Torch");
    EXPECT_EQ(torch.Description(), "Lights # the way");
    // An assertion, because the indexing that follows needs both entries to exist.
    ASSERT_EQ(torch.Properties().size(), 2u);
    // The item line gives no type for "Loaded"; Boolean comes from the define at the top. "Heat"
    // has no define and states its type inline.
    EXPECT_EQ(torch.Properties()[0].Type(), ItemPropertyType::Boolean);
    // Fixed values are held as floats whatever the type, so false reads back as 0.
    EXPECT_EQ(torch.Properties()[0].m_FixedValue, 0.0f);
    EXPECT_TRUE(torch.Properties()[1].m_UseRandomValue);
    EXPECT_EQ(torch.Properties()[1].m_RandomValueRange, (hf::Vec2{-1.5f, 2.0f}));
    // The text has no id line, so the id must have been drawn, and a drawn id is not 0.
    EXPECT_NE(torch.Id(), 0);
}

TEST(ItemDatabaseTextTest, ValuesEachTypeCanHold)
{
    struct Case
    {
        const char* property;
        float expected;
    };
    // Values of all four types are read back as floats, true as 1. Exact comparison works because
    // these numbers have exact float forms; whole numbers do up to 16777216, which covers the
    // lowest id, -9999999.
    const Case cases[] = {{"Boolean true", 1}, {"Boolean 0", 0},    {"Integer -3", -3},
                          {"Float 1.5", 1.5f}, {"Float -2e1", -20}, {"ItemId -9999999", -9999999}};
    for (const Case& c : cases)
    {
        const std::string text = std::string("category \"A\"\nitem \"B\"\n property \"P\" ") + c.property + "\n";
        auto db = ParseItemDatabase(text, "db.txt");
        ASSERT_TRUE(db) << c.property;
        EXPECT_EQ(db->Items()[0]->Properties()[0].m_FixedValue, c.expected) << c.property;
    }
    // Only a minimum above the maximum counts as reversed, so 2 to 2 must parse.
    auto equal = ParseItemDatabase("category \"A\"\nitem \"B\"\n property \"N\" Integer random 2 2\n", "db.txt");
    ASSERT_TRUE(equal) << "an empty range is no reversed one";
}

TEST(ItemDatabaseFileTest, FirstDatabaseAtTheResourceRootIsLoadedOnFirstUse)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "fw-itemdb-test";
    // The directory name is fixed, so files left by an interrupted run are removed before the test
    // writes its own.
    fs::remove_all(dir);
    fs::create_directories(dir / "Sub");
    // B is written before A, so creation order would point to the wrong file. The copy in Sub and
    // the .json file are decoys that the search must pass over. Each stream is a temporary that
    // closes at the end of its statement, so the contents are on disk before the first lookup.
    std::ofstream(dir / "ItemDatabase_B.txt") << "category \"B\"\nitem \"b\"\n";
    std::ofstream(dir / "ItemDatabase_A.txt") << "category \"A\"\nitem \"a\"\n";
    std::ofstream(dir / "Sub" / "ItemDatabase.txt") << "category \"S\"\n";
    std::ofstream(dir / "ItemDatabase_C.json") << "{}";

    ItemDatabase::SetInstance(nullptr);
    ItemDatabase::SetResourceDirectory(dir.string());
    // This first lookup triggers the load. The result holds A alone, so the files are not merged.
    EXPECT_EQ(ItemDatabase::GetCategoryNames(), (std::vector<std::string>{"A"}));

    // A malformed asset leaves no database, with the error naming the file.
    std::ofstream(dir / "ItemDatabase_A.txt") << "category \"A\"\nbogus\n";
    // A is already loaded at this point; without dropping it, the rewritten file would never be
    // read.
    ItemDatabase::SetInstance(nullptr);
    hf::LogCapture log;
    // The intact B file is still there, but a fault in the first file does not make the loader
    // fall back to it.
    EXPECT_FALSE(ItemDatabase::AssetExists());
    EXPECT_TRUE(log.contains((dir / "ItemDatabase_A.txt").string() + ":2: unknown keyword 'bogus'"));

    ItemDatabase::SetResourceDirectory("assets");
    fs::remove_all(dir);
}

// The database the game ships: loads cleanly and holds what the equipment needs.
TEST(ShippedItemDatabaseTest, LoadsWithStableIdsAndWeaponAmmunition)
{
    hf::LogCapture log;
    auto db = LoadItemDatabaseFile(std::string(HF_TEST_ASSET_DIR) + "/ItemDatabase.txt");
    ASSERT_TRUE(db);
    EXPECT_EQ(log.errors(), 0);
    // Hands ownership to the shared instance, leaving db empty. The lookups and Item::Create below
    // depend on that instance.
    ItemDatabase::SetInstance(std::move(db));

    for (const char* category : {"Firearms", "Launchers", "Melee", "Throwables", "Healing", "Tools", "Ammunition"})
        EXPECT_TRUE(ItemDatabase::GetCategoryByName(category)) << category;
    for (const char* name : {"Flashlight", "Compass", "Medkit", "Frag Grenade", "Knife"})
        EXPECT_TRUE(ItemDatabase::GetItemByName(name)) << name;

    // Every weapon that loads ammunition names an ammunition item that exists.
    for (const char* category : {"Firearms", "Launchers"})
        for (const ItemInfo& weapon : ItemDatabase::GetCategoryByName(category)->Items())
        {
            // The checks go through a created item and not through the type's definitions, so they
            // see the properties as they are on a real instance.
            ItemPtr item = Item::Create(weapon.Name(), 1);
            ASSERT_TRUE(item);
            ASSERT_TRUE(item->HasProperty("Ammo")) << weapon.Name();
            ASSERT_TRUE(item->HasProperty("Fire Mode")) << weapon.Name();
            // The "Ammo Type" property holds the id of another item. Looking it up proves that the
            // link leads to an existing entry.
            const ItemInfo* ammo = ItemDatabase::GetItemById(item->GetProperty("Ammo Type")->ItemId());
            ASSERT_TRUE(ammo) << weapon.Name();
            EXPECT_EQ(ammo->Category(), "Ammunition");
            // Ammunition limited to one per stack would take a slot for each round.
            EXPECT_GT(ammo->StackSize(), 1);
        }
    for (const ItemInfo* i : ItemDatabase::Instance()->Items())
        EXPECT_TRUE(i->HasPickup()) << i->Name();
    // Pins a known id, so a change to the asset that renumbers the Pistol or lets its id be drawn
    // shows up here.
    EXPECT_EQ(ItemDatabase::GetItemByName("Pistol")->Id(), 1001) << "stored ids are kept";
    // Later tests must not find the shipped items in the shared instance.
    ItemDatabase::SetInstance(nullptr);
}

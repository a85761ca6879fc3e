/*
 * Pins down how items, their properties and the slots holding them behave: creation by name, typed
 * values, stack limits and change notifications. A change travels upwards, from a property to its
 * item and from the item to the slot, and the tests attach a listener at one of these levels and
 * compare what it hears. Tests on ItemTest need the installed test database because they create
 * items by name, while the ItemPropertyTest cases build their property templates by hand and need
 * none.
 */
#include "framework/items/Item.h"

#include "framework/items/ItemTestDatabase.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Travane;

namespace
{

class ItemTest : public fwtest::ItemDatabaseFixture
{};

// Builds a property template without the database. When random is false the range plays no part
// and the fixed value is used.
ItemPropertyInfo Template(ItemPropertyType type, float fixed, bool random = false, hf::Vec2 range = {})
{
    ItemPropertyInfo p;
    p.m_Name = "P";
    p.m_Type = type;
    p.m_FixedValue = fixed;
    p.m_UseRandomValue = random;
    p.m_RandomValueRange = range;
    return p;
}

// Satisfied when resize(0) compiles on the type. The expression is checked by the compiler and not
// executed, so the list type needs no instance.
template <class List>
concept Resizable = requires(List list)
{
    list.resize(0);
};

// Records every slot notification.
struct SlotLog
{
    std::vector<SlotChangeType> changes;
    void On_Changed(ItemSlot*, SlotChangeType type) { changes.push_back(type); }
};

} // namespace

TEST_F(ItemTest, StackSizeAtCreation)
{
    struct Case
    {
        const char* item;
        int count;
        int expected;
    };
    // Counts are clamped to 1 at the bottom and to the item's stack limit at the top: 9mm stacks
    // to 5, so 9 becomes 5, while Pistol has no stack entry in the database and holds 1.
    for (const Case c :
         {Case{"9mm", 0, 1}, Case{"9mm", -4, 1}, Case{"9mm", 3, 3}, Case{"9mm", 9, 5}, Case{"Pistol", 2, 1}})
    {
        ItemPtr item = Item::Create(c.item, c.count);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->CurrentStackSize(), c.expected) << c.item << " x " << c.count;
    }
}

TEST_F(ItemTest, PropertiesComeFromTemplatesOrCustomCopies)
{
    ItemPtr pistol = Item::Create("Pistol", 1);
    ASSERT_EQ(pistol->Properties().size(), 2u);
    EXPECT_EQ(pistol->GetProperty("Ammo")->Integer(), 12);
    EXPECT_EQ(pistol->GetProperty("Ammo Type")->ItemId(), 200) << "resolved from the item name";
    EXPECT_EQ(pistol->GetProperty("ammo"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(pistol->ToString(), "Item Name: Pistol | Stack Size: 1");

    pistol->GetProperty("Ammo")->SetInteger(3);
    // Built from the pistol's current properties, so it starts with the written value 3 and not
    // with the template's 12.
    Item copy(Info("Pistol"), 1, pistol->Properties());
    EXPECT_EQ(copy.GetProperty("Ammo")->Integer(), 3);
    int heard = 0, token = 0;
    copy.PropertyChanged.AddListener({&token, [&](ItemProperty* const&) { ++heard; }});
    // The original goes from 3 to 4 while the copy stays at 3. That is why the same write on the
    // copy below still counts as a change and is heard.
    pistol->GetProperty("Ammo")->SetInteger(4);
    EXPECT_EQ(heard, 0) << "copies do not share listeners with their originals";
    copy.GetProperty("Ammo")->SetInteger(4);
    EXPECT_EQ(heard, 1);
}

// The item listens to each property and weapons keep pointers to them: the
// list handed out lets values be written but cannot be resized.
TEST_F(ItemTest, PropertiesCanBeWrittenButTheListCannotBeResized)
{
    // Checked at compile time for both the const and the non-const accessor, so handing out a
    // resizable list breaks the build.
    static_assert(!Resizable<decltype(std::declval<Item&>().Properties())>);
    static_assert(!Resizable<decltype(std::declval<const Item&>().Properties())>);
    ItemPtr pistol = Item::Create("Pistol", 1);
    int heard = 0, token = 0;
    pistol->PropertyChanged.AddListener({&token, [&](ItemProperty* const&) { ++heard; }});
    // Ammo is the first property in the Pistol's database entry, hence index 0.
    pistol->Properties()[0].SetInteger(7);
    EXPECT_EQ(pistol->GetProperty("Ammo")->Integer(), 7);
    EXPECT_EQ(heard, 1);
}

TEST_F(ItemTest, CreateFailures)
{
    hf::LogCapture log;
    EXPECT_EQ(Item::Create("Nothing", 1), nullptr);
    EXPECT_EQ(log.warnings() + log.errors(), 0) << "an unknown name is silent while a database is loaded";

    // With no installed instance and a directory that doesn't exist, there is no database to find
    // the name in. This is the case that has to be logged, unlike the unknown name above.
    ItemDatabase::SetInstance(nullptr);
    ItemDatabase::SetResourceDirectory("/nonexistent-dir");
    EXPECT_EQ(Item::Create("Pistol", 1), nullptr);
    EXPECT_TRUE(log.contains("Can't create item with name 'Pistol'. It doesn't exist in the database!"));
    // The directory is a static setting that TearDown leaves alone, so it must be set back here or
    // later tests would look in the missing one.
    ItemDatabase::SetResourceDirectory("assets");
}

TEST(ItemPropertyTest, TypedWritesOnlyThroughTheirOwnType)
{
    struct Case
    {
        ItemPropertyType type;
        void (*write)(ItemProperty&);
        float expected;
    };
    // Each property starts at 7, so an expected 7 means the write was ignored because its type
    // didn't match. Item ids are clamped to plus or minus 9999999, which a float still holds
    // exactly, so comparing with EXPECT_EQ is sound.
    const Case cases[] = {
        {ItemPropertyType::Integer, [](ItemProperty& p) { p.SetFloat(2.5f); }, 7.0f},
        {ItemPropertyType::Integer, [](ItemProperty& p) { p.SetBoolean(false); }, 7.0f},
        {ItemPropertyType::Integer, [](ItemProperty& p) { p.SetInteger(3); }, 3.0f},
        {ItemPropertyType::Float, [](ItemProperty& p) { p.SetFloat(2.5f); }, 2.5f},
        {ItemPropertyType::Float, [](ItemProperty& p) { p.SetItemId(1); }, 7.0f},
        {ItemPropertyType::Boolean, [](ItemProperty& p) { p.SetBoolean(false); }, 0.0f},
        {ItemPropertyType::ItemId, [](ItemProperty& p) { p.SetItemId(20000000); }, 9999999.0f},
        {ItemPropertyType::ItemId, [](ItemProperty& p) { p.SetItemId(-20000000); }, -9999999.0f},
        {ItemPropertyType::ItemId, [](ItemProperty& p) { p.SetInteger(5); }, 7.0f},
    };
    for (const Case& c : cases)
    {
        ItemProperty p(Template(c.type, 7.0f));
        c.write(p);
        EXPECT_EQ(p.GetInternalValue(), c.expected) << "type " << int(c.type);
    }
}

TEST(ItemPropertyTest, ChangedOnlyWhenTheValueChanges)
{
    // Starts at 2, so writing 2 is silent, the first 5 is heard and the second 5 is silent again:
    // one notification in all.
    ItemProperty p(Template(ItemPropertyType::Integer, 2.0f));
    std::vector<ItemProperty*> heard;
    int token = 0;
    p.Changed.AddListener({&token, [&](ItemProperty* const& q) { heard.push_back(q); }});
    p.SetInteger(2);
    p.SetInteger(5);
    p.SetInteger(5);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], &p);
}

TEST(ItemPropertyTest, ReadsTruncateTowardsZero)
{
    ItemProperty p(Template(ItemPropertyType::Float, -1.7f));
    EXPECT_EQ(p.Integer(), -1);
    // A non-zero value is not enough to read as true: -1.7 gives false.
    EXPECT_FALSE(p.Boolean());
    EXPECT_EQ(Template(ItemPropertyType::Float, 0.9f).GetAsInteger(), 0);
    EXPECT_FALSE(Template(ItemPropertyType::Float, 0.9f).GetAsBoolean()) << "0.9 truncates to 0";
    EXPECT_TRUE(Template(ItemPropertyType::Boolean, 1.0f).GetAsBoolean());
}

TEST(ItemPropertyTest, RandomTemplatesDrawTheirRanges)
{
    // A fixed seed makes the draws below the same on each run.
    hf::Random::setSeed(11);
    const auto integer = Template(ItemPropertyType::Integer, 0.0f, true, {1.0f, 5.0f});
    const auto floating = Template(ItemPropertyType::Float, 0.0f, true, {1.0f, 5.0f});
    const auto boolean = Template(ItemPropertyType::Boolean, 1.0f, true, {3.0f, 5.0f});
    std::set<int> ints;
    float minF = 10.0f, maxF = -10.0f;
    // Each read of a random template draws afresh, so 2000 reads sample the whole range.
    for (int i = 0; i < 2000; ++i)
    {
        ints.insert(int(integer.GetInternalValue()));
        float f = floating.GetInternalValue();
        minF = std::min(minF, f);
        maxF = std::max(maxF, f);
        ASSERT_EQ(boolean.GetInternalValue(), 1.0f) << "booleans never draw";
    }
    // The upper end is exclusive for integers: a range of 1 to 5 gives 1, 2, 3 and 4.
    EXPECT_EQ(ints, (std::set<int>{1, 2, 3, 4}));
    EXPECT_GE(minF, 1.0f);
    EXPECT_LE(maxF, 5.0f);
    // Floats reach almost to 5. The top 0.01 is 1/400 of the range, so about five of the 2000
    // draws should fall there.
    EXPECT_GT(maxF, 4.99f);
}

TEST_F(ItemTest, SlotNotifiesItemChangesOnlyForAnotherObject)
{
    ItemSlot slot;
    SlotLog log;
    slot.Changed.AddListener({&log, &SlotLog::On_Changed});
    ItemPtr a = Item::Create("9mm", 2);
    slot.SetItem(a);
    slot.SetItem(a);
    // Same name and count as the item in the slot, but a different object, so it is reported.
    // Together with the first SetItem and the first nullptr that makes three notifications; the
    // two repeated calls add none.
    slot.SetItem(Item::Create("9mm", 2));
    slot.SetItem(nullptr);
    slot.SetItem(nullptr);
    EXPECT_EQ(log.changes, std::vector<SlotChangeType>(3, SlotChangeType::ItemChanged));
    a->SetCurrentStackSize(4);
    EXPECT_EQ(log.changes.size(), 3u) << "a slot stops listening to the item it let go";
}

TEST_F(ItemTest, ChangesPropagateFromPropertyToSlot)
{
    ItemSlot slot;
    SlotLog log;
    slot.Changed.AddListener({&log, &SlotLog::On_Changed});
    slot.SetItem(Item::Create("Pistol", 1));
    slot.Item()->GetProperty("Ammo")->SetInteger(0);
    // Setting the size directly goes past the Pistol's limit of 1, and the slot still reports it.
    slot.Item()->SetCurrentStackSize(2);
    EXPECT_EQ(log.changes, (std::vector<SlotChangeType>{SlotChangeType::ItemChanged, SlotChangeType::PropertyChanged,
                                                        SlotChangeType::StackChanged}));
}

TEST_F(ItemTest, SlotStacking)
{
    struct Case
    {
        const char* item;
        int start;
        int add;
        int added;
        int size;
    };
    // AddToStack returns what it really added. With 2 of 5 rounds in the slot, adding 10 takes 3
    // and ends at 5; a full stack, an item that doesn't stack and a negative amount each add 0.
    for (const Case c : {Case{"9mm", 2, 2, 2, 4}, Case{"9mm", 2, 10, 3, 5}, Case{"9mm", 5, 1, 0, 5},
                         Case{"Pistol", 1, 3, 0, 1}, Case{"9mm", 2, -1, 0, 2}})
    {
        ItemSlot slot;
        slot.SetItem(Item::Create(c.item, c.start));
        EXPECT_EQ(slot.AddToStack(c.add), c.added) << c.item << " " << c.start << " + " << c.add;
        EXPECT_EQ(slot.Item()->CurrentStackSize(), c.size);
    }
    ItemSlot empty;
    EXPECT_EQ(empty.AddToStack(3), 0);
    EXPECT_EQ(empty.RemoveFromStack(3), 0);
}

TEST_F(ItemTest, RemovingFromAStack)
{
    ItemSlot slot;
    SlotLog log;
    slot.SetItem(Item::Create("9mm", 5));
    // Attached after SetItem so that the log starts without an ItemChanged entry.
    slot.Changed.AddListener({&log, &SlotLog::On_Changed});
    EXPECT_EQ(slot.RemoveFromStack(2), 2);
    EXPECT_EQ(slot.Item()->CurrentStackSize(), 3);
    EXPECT_EQ(log.changes, std::vector<SlotChangeType>(2, SlotChangeType::StackChanged))
        << "a partial removal is reported twice: through the item and directly";

    log.changes.clear();
    // Taking everything empties the slot, which is reported as one ItemChanged with no
    // StackChanged before it.
    EXPECT_EQ(slot.RemoveFromStack(3), 3) << "the whole stack";
    EXPECT_FALSE(slot.HasItem());
    EXPECT_EQ(log.changes, (std::vector<SlotChangeType>{SlotChangeType::ItemChanged}));

    slot.SetItem(Item::Create("9mm", 2));
    // Asking for more than is there returns the 2 that were left.
    EXPECT_EQ(slot.RemoveFromStack(10), 2);
    EXPECT_FALSE(slot.HasItem());
}

TEST_F(ItemTest, InfoFollowsTheInstalledDatabase)
{
    ItemPtr pistol = Item::Create("Pistol", 1);
    ASSERT_TRUE(pistol->Info());
    EXPECT_EQ(pistol->Info()->Name(), "Pistol");
    EXPECT_EQ(pistol->Info()->Category(), "Guns");
}

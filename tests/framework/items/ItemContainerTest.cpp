/*
 * Runs ItemContainer through admission, adding, moving, removing, querying and change reporting.
 * The fixture's database supplies the item types, so the expected numbers rest on its data: 9mm
 * has id 200 and stacks to five, Medkit has id 300, and a Pistol does not stack. Tests build a
 * container, act on it, then compare either single slots or the whole layout as text, which pins
 * slot order as well as totals. The flag test at the end needs no database and stands outside the
 * fixture.
 */
#include "framework/items/ItemContainer.h"

#include "framework/items/ItemTestDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Travane;

namespace
{

class ItemContainerTest : public fwtest::ItemDatabaseFixture
{
protected:
    // Empty lists mean no restriction, so Make(2) yields a plain two-slot storage box that takes
    // the test items.
    static ItemContainer Make(int size, bool oneStack = false, std::vector<std::string> categories = {},
                              std::vector<std::string> required = {})
    {
        return ItemContainer("Test", size, {}, ItemContainerFlags::Storage, oneStack, std::move(categories),
                             std::move(required));
    }

    // "name x count" per slot, "-" for empty.
    static std::vector<std::string> Contents(const ItemContainer& c)
    {
        std::vector<std::string> out;
        // Slots come out in index order, and the item is read only after HasItem, since an empty
        // slot has no name or stack size to print.
        for (const auto& slot : c.Slots())
            out.push_back(
                slot->HasItem() ? slot->Item()->Name() + " x" + std::to_string(slot->Item()->CurrentStackSize()) : "-");
        return out;
    }
};

using Slots = std::vector<std::string>;

} // namespace

TEST_F(ItemContainerTest, Admission)
{
    struct Case
    {
        std::vector<std::string> categories;
        std::vector<std::string> required;
        const char* item;
        bool allowed;
    };
    // One matching category is enough, and the match is case-sensitive. The second list names
    // properties, not categories: the Pistol passes {"Ammo"} through its Ammo property, while 9mm,
    // whose category is Ammo, fails it. Listed properties must all be present, so the Rifle fails
    // when one of two is missing.
    const Case cases[] = {
        {{}, {}, "Pistol", true},
        {{"Ammo"}, {}, "9mm", true},
        {{"Ammo"}, {}, "Pistol", false},
        {{"Ammo", "Guns"}, {}, "Pistol", true},
        {{"ammo"}, {}, "9mm", false},
        {{}, {"Ammo"}, "Pistol", true},
        {{}, {"Ammo", "Ammo Type"}, "Rifle", false},
        {{}, {"Ammo"}, "9mm", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Make(2, false, c.categories, c.required).AllowsItem(&Info(c.item)), c.allowed) << c.item;
    // The cast gives the null a definite pointer type, so this checks the ItemInfo form of the
    // call.
    EXPECT_FALSE(Make(2).AllowsItem(static_cast<const ItemInfo*>(nullptr)));
}

TEST_F(ItemContainerTest, AddingStacksUpToTheTypeLimit)
{
    struct Case
    {
        Slots before; // items placed first, one AddItem each
        const char* item;
        int amount;
        bool oneStack;
        int added;
        Slots after;
    };
    // The return value is the amount placed, not the amount asked for: 20 rounds into three slots
    // of five gives 15. With 9mm in slot 0 and a Medkit in slot 1, adding 6 puts 4 on the first
    // stack and 2 into slot 2. With oneStack, a type may not open a second slot, so one round plus
    // 9 stops at 5 and returns 4, although a slot is free.
    const Case cases[] = {
        {{}, "9mm", 7, false, 7, {"9mm x5", "9mm x2", "-"}},
        {{}, "9mm", 20, false, 15, {"9mm x5", "9mm x5", "9mm x5"}},
        {{}, "Pistol", 3, false, 3, {"Pistol x1", "Pistol x1", "Pistol x1"}},
        {{"Medkit"}, "9mm", 4, false, 4, {"Medkit x1", "9mm x4", "-"}},
        // Slots are visited in order: an existing stack further on is topped up
        // only once the earlier slots took what they could.
        {{"9mm", "Medkit"}, "9mm", 6, false, 6, {"9mm x5", "Medkit x1", "9mm x2"}},
        {{"Medkit", "9mm"}, "9mm", 3, true, 3, {"Medkit x1", "9mm x4", "-"}},
        {{"Medkit", "9mm"}, "9mm", 9, true, 4, {"Medkit x1", "9mm x5", "-"}},
        {{"Medkit"}, "9mm", 9, true, 5, {"Medkit x1", "9mm x5", "-"}},
        {{"Pistol", "Rifle", "Medkit"}, "9mm", 2, true, 0, {"Pistol x1", "Rifle x1", "Medkit x1"}},
        {{}, "9mm", 0, false, 0, {"-", "-", "-"}},
    };
    for (const Case& c : cases)
    {
        // A new box for each case keeps stacks from an earlier case out of the expected layout.
        ItemContainer box = Make(3, c.oneStack);
        for (const std::string& name : c.before)
            ASSERT_EQ(box.AddItem(name, 1), 1);
        EXPECT_EQ(box.AddItem(c.item, c.amount), c.added) << c.item << " x" << c.amount;
        EXPECT_EQ(Contents(box), c.after) << c.item << " x" << c.amount;
    }
}

TEST_F(ItemContainerTest, AddingByUnknownNameOrIdAddsNothing)
{
    ItemContainer box = Make(2);
    EXPECT_EQ(box.AddItem("Ghost", 1), 0);
    EXPECT_EQ(box.AddItem(424242, 1), 0);
    // The same box still accepts a known id, so the zeros above come from the failed lookup and
    // not from a lack of room.
    EXPECT_EQ(box.AddItem(200, 2), 2);
    EXPECT_EQ(box.GetItemCount("9mm"), 2);
}

TEST_F(ItemContainerTest, AddingAnInstance)
{
    // Two slots matter here: the pistol and the ammunition fill both, so the Rifle at the end is
    // refused for space although its category is admitted.
    ItemContainer box = Make(2, false, {"Guns", "Ammo"});
    ItemPtr pistol = Item::Create("Pistol", 1);
    EXPECT_TRUE(box.AddItem(pistol));
    EXPECT_EQ(box[0].Item(), pistol) << "non-stacking instances are placed themselves";
    EXPECT_FALSE(box.AddItem(Item::Create("Medkit", 1))) << "category refused";

    // A stack is poured in as a fresh stack; the passed instance is not placed.
    ItemPtr ammo = Item::Create("9mm", 4);
    EXPECT_TRUE(box.AddItem(ammo));
    EXPECT_NE(box[1].Item(), ammo);
    EXPECT_EQ(box.GetItemCount(200), 4);

    // What does not fit stays on the instance, and the add is reported short.
    ItemPtr more = Item::Create("9mm", 3);
    // The stack holds 4 of 5, so one round goes in and two remain. False therefore does not mean
    // that nothing was added; the instance's own stack size tells what is left.
    EXPECT_FALSE(box.AddItem(more));
    EXPECT_EQ(box.GetItemCount(200), 5);
    EXPECT_EQ(more->CurrentStackSize(), 2);

    EXPECT_FALSE(box.AddItem(Item::Create("Rifle", 1))) << "full";
}

TEST_F(ItemContainerTest, CustomPropertiesFollowAStackIntoItsNewSlot)
{
    ItemContainer box = Make(2);
    ItemPtr pistol = Item::Create("Pistol", 1);
    pistol->GetProperty("Ammo")->SetInteger(3);
    // The pistol is not put into the box itself. Its property list is passed along, and the item
    // that lands in slot 0 must carry the changed value 3.
    ASSERT_EQ(box.AddItem(&Info("Pistol"), 1, pistol->Properties()), 1);
    EXPECT_EQ(box[0].Item()->GetProperty("Ammo")->Integer(), 3);
}

TEST_F(ItemContainerTest, MovingBetweenContainers)
{
    ItemContainer backpack = Make(2);
    ItemContainer holster("Holster", 1, {}, ItemContainerFlags::Holster, false, {"Guns"});
    backpack.AddItem("Pistol", 1);
    backpack.AddItem("Medkit", 1);
    ItemPtr pistol = backpack[0].Item();

    EXPECT_FALSE(holster.AddOrSwap(backpack, backpack[1])) << "the holster refuses a medkit";
    EXPECT_TRUE(holster.AddOrSwap(backpack, backpack[0]));
    EXPECT_EQ(holster[0].Item(), pistol);
    EXPECT_FALSE(backpack[0].HasItem());
    EXPECT_FALSE(holster.AddOrSwap(backpack, backpack[0])) << "empty source slot";

    // Full holster: the rifle and the pistol trade places.
    backpack.AddItem("Rifle", 1);
    // The rifle lands in slot 0 because the pistol's move emptied it; the Medkit still occupies
    // slot 1.
    ItemPtr rifle = backpack[0].Item();
    EXPECT_TRUE(holster.AddOrSwap(backpack, backpack[0]));
    EXPECT_EQ(holster[0].Item(), rifle);
    EXPECT_EQ(backpack[0].Item(), pistol);

    // No swap when the source container would not take the item back.
    ItemContainer ammoBox("Ammo", 1, {}, ItemContainerFlags::Storage, false, {"Ammo"});
    ammoBox.AddItem("9mm", 1);
    ItemContainer anything = Make(1);
    anything.AddItem("Medkit", 1);
    // The target is full, so taking the 9mm would mean handing the Medkit to a box that admits
    // Ammo alone. The call must fail without having moved anything.
    EXPECT_FALSE(anything.AddOrSwap(ammoBox, ammoBox[0]));
    EXPECT_EQ(ammoBox.GetItemCount("9mm"), 1);
}

TEST_F(ItemContainerTest, RemovingAcrossSlots)
{
    ItemContainer box = Make(3);
    box.AddItem("9mm", 12); // 5, 5, 2
    EXPECT_EQ(box.RemoveItem("9mm", 7), 7);
    EXPECT_EQ(Contents(box), (Slots{"-", "9mm x3", "9mm x2"})) << "5 from the first slot, then 2 from the second";
    // Three and two rounds are left, so a request for 9 empties the box and returns 5.
    EXPECT_EQ(box.RemoveItem(200, 9), 5);
    EXPECT_EQ(box.RemoveItem("9mm", 1), 0);

    ItemPtr pistol = Item::Create("Pistol", 1);
    box.AddItem(pistol);
    EXPECT_TRUE(box.ContainsItem(pistol));
    // Lookup by instance compares identity, not type or contents.
    EXPECT_FALSE(box.ContainsItem(Item::Create("Pistol", 1))) << "another instance of the same type";
    EXPECT_TRUE(box.RemoveItem(pistol));
    EXPECT_FALSE(box.RemoveItem(pistol));
}

TEST_F(ItemContainerTest, Queries)
{
    ItemContainer box = Make(4);
    box.AddItem("Medkit", 1);
    box.AddItem("9mm", 7);
    // The layout is Medkit, 9mm x5, 9mm x2, empty, so slot 2 holds the second ammunition stack.
    ItemPtr second = box[2].Item();
    EXPECT_EQ(box.GetItemCount("9mm"), 7);
    EXPECT_EQ(box.GetItemCount(300), 1);
    EXPECT_EQ(box.GetPositionOfItem(second), 2);
    // Slot 3 is empty, yet a null item must not be reported as found there.
    EXPECT_EQ(box.GetPositionOfItem(nullptr), -1);
    // Two slots hold 9mm; the lower index is returned.
    EXPECT_EQ(box.GetSlotIndexForItem(200), 1);
    EXPECT_EQ(box.GetSlotIndexForItem(100), -1);
}

TEST_F(ItemContainerTest, SelectedSlotIsClampedToTheSlots)
{
    ItemContainer box = Make(4);
    for (auto [set, stored] : {std::pair{-3, 0}, std::pair{99, 3}, std::pair{2, 2}})
    {
        box.SelectedSlot.Set(set);
        EXPECT_EQ(box.SelectedSlot.Get(), stored) << set;
    }
    ItemContainer none = Make(0);
    // With no slots the highest index would be -1, but the stored value must still be 0.
    none.SelectedSlot.Set(5);
    EXPECT_EQ(none.SelectedSlot.Get(), 0);
}

TEST_F(ItemContainerTest, EverySlotChangeReachesTheContainer)
{
    ItemContainer box = Make(2);
    std::vector<ItemSlot*> heard;
    int token = 0;
    // The address of token identifies the listener to the event; its value is not used.
    box.Changed.AddListener({&token, [&](ItemSlot* const& s) { heard.push_back(s); }});
    box.AddItem("Pistol", 1);                          // item changed
    box[0].Item()->GetProperty("Ammo")->SetInteger(1); // property changed
    box.AddItem("9mm", 2);                             // item changed, then stack changed
    // Slots are compared by address, so the list pins both the order and the source of the events.
    // Adding two rounds to an empty slot reports twice, adding a single Pistol once.
    EXPECT_EQ(heard, (std::vector<ItemSlot*>{&box[0], &box[0], &box[1], &box[1]}));
}

// The first argument is the container's flags, the second the request, and the order matters:
// Storage matches Storage | Holster, but Everything does not match Storage, because bits of the
// container are then left unrequested.
TEST(ItemContainerFlagsTest, ContainerMatchesWhenAllItsBitsAreRequested)
{
    using F = ItemContainerFlags;
    EXPECT_TRUE(FlagsMatch(F::Holster, F::Holster));
    EXPECT_FALSE(FlagsMatch(F::Storage, F::Holster));
    EXPECT_TRUE(FlagsMatch(F::Storage, F::Storage | F::Holster));
    for (F f : {F::Storage, F::Holster, F::External})
        EXPECT_TRUE(FlagsMatch(f, F::Everything));
    EXPECT_FALSE(FlagsMatch(F::Everything, F::Storage));
}

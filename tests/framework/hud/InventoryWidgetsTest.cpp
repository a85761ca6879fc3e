/*
 * Tests the item slot widgets as a player meets them: dragging, dropping, highlighting and
 * selecting with the mouse, and the pictures that follow the data. Mouse input goes to the widget
 * under the pointer, a drag passes through the drag handler, and the result ends up in the
 * container's slots, where it is compared. Other tests go the opposite way, changing a container
 * and checking its widget. Each mouse step needs a frame before its effect can be read.
 */
#include "framework/hud/InventoryHudFixture.h"

#include "framework/hud/UI_SlotGroup.h"
#include "platform/core/Log.h"
#include "platform/render/Draw2D.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using fwtest::InventoryHud;
using Travane::TransferResult;

struct Stack
{
    const char* item; // nullptr: empty
    // Not read when there is no item.
    int count;
};

void ExpectSlot(const Travane::ItemSlot& slot, Stack expected, const std::string& where)
{
    if (!expected.item)
    {
        EXPECT_FALSE(slot.HasItem()) << where;
        return;
    }
    // Stops this function on an empty slot, so that Item() is not dereferenced below; the calling
    // test carries on with its next check.
    ASSERT_TRUE(slot.HasItem()) << where;
    EXPECT_EQ(slot.Item()->Name(), expected.item) << where;
    EXPECT_EQ(slot.Item()->CurrentStackSize(), expected.count) << where;
}

// Backpack slot 0 is dragged onto another slot ("9mm" stacks to 5).
TEST_F(InventoryHud, DraggingASlotOntoAnotherMovesMergesOrSwapsTheItems)
{
    // A merge moves as much as the target has room for: 4 onto 3 with a stack size of 5 moves 2
    // and leaves 2 behind. A full stack of the same item refuses, while different items change
    // places if the target container accepts the dragged one.
    const struct
    {
        const char* name;
        Stack source, target;
        bool toHolster;
        Stack sourceAfter, targetAfter;
        TransferResult result;
    } cases[] = {
        {"merge up to the stack size, rest stays", {"9mm", 4}, {"9mm", 3}, false, {"9mm", 2}, {"9mm", 5}, TransferResult::Topped},
        {"whole stack joins", {"9mm", 2}, {"9mm", 3}, false, {nullptr, 0}, {"9mm", 5}, TransferResult::Merged},
        {"onto a full stack", {"9mm", 3}, {"9mm", 5}, false, {"9mm", 3}, {"9mm", 5}, TransferResult::Refused},
        {"into an empty slot", {"Medkit", 2}, {nullptr, 0}, false, {nullptr, 0}, {"Medkit", 2}, TransferResult::Moved},
        {"onto another item", {"Medkit", 2}, {"9mm", 4}, false, {"9mm", 4}, {"Medkit", 2}, TransferResult::Swapped},
        {"gun into the holster", {"Pistol", 1}, {nullptr, 0}, true, {nullptr, 0}, {"Pistol", 1}, TransferResult::Moved},
        {"medkit refused by the holster", {"Medkit", 1}, {nullptr, 0}, true, {"Medkit", 1}, {nullptr, 0}, TransferResult::Refused},
        {"gun swapped with a holstered one", {"Pistol", 1}, {"Rifle", 1}, true, {"Rifle", 1}, {"Pistol", 1}, TransferResult::Swapped},
    };
    for (const auto& c : cases)
    {
        // One fixture serves all the cases, so both containers are emptied each time; 4 and 3 are
        // their slot counts.
        for (int i = 0; i < 4; ++i)
            Backpack()[i].SetItem(nullptr);
        for (int i = 0; i < 3; ++i)
            Holster()[i].SetItem(nullptr);
        Travane::ItemContainer& targetContainer = c.toHolster ? Holster() : Backpack();
        Travane::UI_ItemContainerInterface& targetPanel = c.toHolster ? *holsterPanel : *backpackPanel;
        // Neither target is the first free slot of its container, so an item placed in the first
        // gap instead of under the pointer would fail the check.
        const int targetIndex = c.toHolster ? 1 : 2;
        Put(Backpack(), 0, c.source.item, c.source.count);
        // Put needs a name to look up, so an empty target is simply left empty.
        if (c.target.item)
            Put(targetContainer, targetIndex, c.target.item, c.target.count);

        Drag(Widget(*backpackPanel, 0), Widget(targetPanel, targetIndex));

        ExpectSlot(Backpack()[0], c.sourceAfter, std::string(c.name) + ": source");
        ExpectSlot(targetContainer[targetIndex], c.targetAfter, std::string(c.name) + ": target");
        EXPECT_EQ(drag->LastResult(), c.result) << c.name;
        // A refused drag has to end as cleanly as a successful one, in the handler as well as in
        // the flag on the interface root.
        EXPECT_FALSE(drag->IsDragging()) << c.name;
        EXPECT_FALSE(root->DraggingItem.Get()) << c.name;
    }
}

TEST_F(InventoryHud, WidgetsShowTheIconAndTheStackOfTheirSlotAsItChanges)
{
    Travane::UI_ItemSlotInterface& w = Widget(*backpackPanel, 1);
    EXPECT_FALSE(w.IconShown());
    EXPECT_EQ(w.StackText(), "");
    // No frame is run anywhere in this test, so the widget has to refresh during the change to its
    // slot.
    Put(Backpack(), 1, "9mm", 1);
    EXPECT_TRUE(w.IconShown());
    // A single item shows no number; the text starts at two.
    EXPECT_EQ(w.StackText(), "");
    Backpack()[1].AddToStack(1);
    EXPECT_EQ(w.StackText(), "x2");
    // Taking the last two empties the slot, and icon and text go with it.
    Backpack()[1].RemoveFromStack(2);
    EXPECT_FALSE(w.IconShown());
    EXPECT_EQ(w.StackText(), "");
}

// The stack count is drawn in the highlight colour while the pointer is over
// its slot, and in the normal one again once it leaves.
TEST_F(InventoryHud, TheStackTextIsDrawnInTheHighlightColourWhileThePointerIsOverItsSlot)
{
    const hf::Color normal{0.1f, 0.2f, 0.3f, 1.0f}, highlight{0.9f, 0.8f, 0.7f, 1.0f};
    Travane::UI_ItemSlotInterface& w = Widget(*backpackPanel, 0);
    w.m_NormalStackColor = normal;
    w.m_HighlightStackColor = highlight;
    Put(Backpack(), 0, "9mm", 3);
    // The colours were changed on a widget already in use, so its state is applied again to bring
    // them into effect.
    w.RefreshState(Travane::UI_Slot::State::Normal);
    // Runs a frame so the latest pointer position counts, draws the interface into a list and
    // counts the quads of exactly this colour. A glyph is one quad, so "x3" gives 2, provided
    // nothing else uses the two test colours.
    const auto glyphs = [&](hf::Color c) {
        frame();
        hf::Draw2DList list;
        hf::uiService(rt_).draw(list, nullptr);
        int n = 0;
        for (const hf::Draw2DQuad& q : list.quads())
            n += q.color == c;
        return n;
    };
    EXPECT_EQ(glyphs(normal), 2); // "x3"
    const hf::Vec2 at = Centre(w);
    mouseTo(at.x, at.y);
    EXPECT_EQ(glyphs(highlight), 2);
    EXPECT_EQ(glyphs(normal), 0);
    // Outside both panels, which end at x = 500 and y = 400.
    mouseTo(900, 650);
    EXPECT_EQ(glyphs(normal), 2);
}

TEST_F(InventoryHud, DraggedPictureFollowsThePointerAndTheInterfaceKnowsAnItemIsDragged)
{
    Put(Backpack(), 0, "9mm", 3);
    const hf::Vec2 from = Centre(Widget(*backpackPanel, 0));
    mouseTo(from.x, from.y);
    frame();
    mouseDown();
    frame();
    // The button is still down, so everything checked up to mouseUp describes a drag in progress.
    mouseTo(700, 600);
    frame();
    EXPECT_TRUE(drag->IsDragging());
    EXPECT_TRUE(root->DraggingItem.Get());
    ASSERT_NE(drag->DragImage(), nullptr);
    EXPECT_TRUE(drag->DragImage()->gameObject().activeInHierarchy());
    const hf::Vec2 shown = drag->DragImage()->screenRect().center();
    EXPECT_NEAR(shown.x, 700, 1.0f);
    EXPECT_NEAR(shown.y, 600, 1.0f);
    mouseUp();
    frame();
    // The picture is hidden and not destroyed, so DragImage() can still be followed after the
    // drag.
    EXPECT_FALSE(drag->DragImage()->gameObject().activeInHierarchy());
}

TEST_F(InventoryHud, ReleasedOverNothingTheItemIsDroppedAndOverAPanelItStays)
{
    Travane::ItemPtr dropped;
    // Records the item and approves the drop. It stays null as long as no drop is requested, which
    // the first drag below relies on.
    player->DropItem.SetTryer({this, [&](const Travane::ItemPtr& item) {
                                   dropped = item;
                                   return true;
                               }});
    Put(Backpack(), 0, "Medkit", 2);
    // Kept from before the drags so that the pointers can be compared: the very same item must
    // arrive, not a copy.
    const Travane::ItemPtr medkit = Backpack()[0].Item();

    // The panel's own background, between two slots' rows: not a slot, not nothing.
    DragMouse(Centre(Widget(*backpackPanel, 0)), {495, 350});
    // x = 495 is past the last slot, which ends at 460, but inside the panel's edge at 500. The
    // item has not moved, so the next drag can start from the same slot.
    EXPECT_EQ(dropped, nullptr);
    DragMouse(Centre(Widget(*backpackPanel, 0)), {1000, 650});
    EXPECT_EQ(dropped, medkit);
}

TEST_F(InventoryHud, ReleasingThePointerOverAnotherWidgetReturnsThePressedOneToNormal)
{
    Travane::UI_ItemSlotInterface& pressed = Widget(*backpackPanel, 0);
    Travane::UI_ItemSlotInterface& other = Widget(*backpackPanel, 1);
    const hf::Vec2 a = Centre(pressed), b = Centre(other);
    mouseTo(a.x, a.y);
    frame();
    mouseDown();
    frame();
    EXPECT_EQ(pressed.CurrentState(), Travane::UI_Slot::State::Pressed);
    // The button stays down while the pointer leaves, so the release happens over a widget that
    // was never pressed.
    mouseTo(b.x, b.y);
    frame();
    mouseUp();
    frame();
    // The release must reach the pressed widget although the pointer is elsewhere, or it would
    // stay in its pressed state.
    EXPECT_EQ(pressed.CurrentState(), Travane::UI_Slot::State::Normal);
    EXPECT_EQ(other.CurrentState(), Travane::UI_Slot::State::Highlighted);
}

TEST_F(InventoryHud, RegeneratingReplacesTheWidgetsAndAMissingTemplateIsReported)
{
    backpackPanel->GenerateSlots(0);
    // Both the panel's list and its child objects are checked after this frame, since clearing the
    // list alone would leave old widgets on screen.
    frame();
    EXPECT_TRUE(backpackPanel->SlotInterfaces().empty());
    EXPECT_TRUE(backpackPanel->transform().children().empty());

    // Index 1 is the backpack, whose four slots bring four widgets back; any leftovers would make
    // the child count larger.
    backpackPanel->AttachToContainer(inventory->Containers()[1]);
    frame();
    EXPECT_EQ(backpackPanel->SlotInterfaces().size(), 4u);
    EXPECT_EQ(backpackPanel->transform().children().size(), 4u);

    // Must exist before the failing call to catch its message.
    hf::LogCapture log;
    backpackPanel->m_SlotTemplate = nullptr;
    EXPECT_FALSE(backpackPanel->GenerateSlots(2));
    EXPECT_TRUE(log.contains("No slot template is provided, can't generate any slots."));
}

TEST_F(InventoryHud, SlotGroupSelectsTheReleasedSlotAndMovesItsFrame)
{
    hf::RectTransform& frameRect = element("SelectionFrame", nullptr, 0, 0, 80, 80);
    Travane::UI_SlotGroup& group = backpackPanel->gameObject().addComponent<Travane::UI_SlotGroup>(
        [&](Travane::UI_SlotGroup& g) { g.m_SelectionFrame = hf::Ref<hf::RectTransform>(frameRect); });
    frame();
    // The first slot is selected from the start, without a click.
    EXPECT_EQ(group.SelectedSlot(), &Widget(*backpackPanel, 0));
    Travane::UI_ItemSlotInterface& third = Widget(*backpackPanel, 2);
    const hf::Vec2 at = Centre(third);
    mouseTo(at.x, at.y);
    frame();
    mouseDown();
    frame();
    mouseUp();
    frame();
    // Press and release both happened on the third slot, and the earlier selection has to be given
    // up, so that one slot is selected at a time.
    EXPECT_EQ(group.SelectedSlot(), &third);
    EXPECT_TRUE(third.IsSelected());
    EXPECT_FALSE(Widget(*backpackPanel, 0).IsSelected());
    // The frame was created outside the panel, so it can only be here if the group moved it under
    // the selected slot.
    EXPECT_EQ(frameRect.transform().parent(), &third.transform());
}

} // namespace

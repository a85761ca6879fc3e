/*
 * Checks how holster slots get selected, by key, scrolling, respawn or a newly added item, and how
 * a heal borrows the hands and gives them back. A selection changes the holster's slot first, then
 * the player's equipped item, and the handler's item last. Tests therefore read the slot directly
 * but call settle before they look at the handler. Heals extends the same fixture with medkits in
 * the backpack.
 */
#include "EquipmentRig.h"

#include "framework/equipment/EquipmentSelection.h"
#include "framework/equipment/HealsManager.h"
#include "platform/core/InputEvent.h"
#include "platform/input/Input.h"

#include <gtest/gtest.h>

using namespace Travane;

namespace
{

// Holster: pistol, rifle, medkit; the backpack holds two medkits.
struct Selection : ::testing::Test, fwtest::EquipmentRig
{
    // Members are built in the order written: the input and a full holster are there before the
    // selection component is added.
    hf::Input* input = &hf::installInput(rt);
    // The items fill slots 0, 1 and 2 in this order, and the tests use those numbers.
    ItemPtr pistolItem = Holster("Pistol");
    ItemPtr rifleItem = Holster("Rifle");
    ItemPtr medkitItem = Holster("Medkit");
    ItemContainer* holster = inventory->GetContainerWithName("Holster");
    EquipmentSelection* selection =
        &body->addComponent<EquipmentSelection>([](EquipmentSelection& s) { s.m_HolsterContainerName = "Holster"; });

    // One frame is enough for the new component to select slot 0.
    Selection() { at(clock() + 0.02f); }

    // Only queues the event; the caller has to run a frame for it to take effect.
    void keyDown(const std::string& key)
    {
        hf::InputEvent e;
        e.type = hf::InputEventType::KeyDown;
        e.key = key;
        input->push(e);
    }
    // One frame with this scroll, then none.
    void scroll(float value)
    {
        player->ScrollValue.Set(value);
        at(clock() + 0.02f);
        // Left in place, the value would count as more scrolling in later frames, such as the one
        // settle runs.
        player->ScrollValue.Set(0.0f);
    }
    // Past the unequip time of a pending change.
    void settle() { at(clock() + 0.7f); }
};

TEST_F(Selection, StartAndRespawnSelectTheFirstSlot)
{
    EXPECT_EQ(holster->SelectedSlot.Get(), 0);
    settle();
    EXPECT_EQ(handler->EquipmentItem(), pistol);
    // Moves away from slot 0, so that the return to the pistol has to come from the respawn.
    holster->SelectedSlot.Set(1);
    settle();
    EXPECT_EQ(handler->EquipmentItem(), rifle);
    player->Respawn.Send();
    settle();
    EXPECT_EQ(handler->EquipmentItem(), pistol);
}

TEST_F(Selection, TheKeyThreeSelectsTheThirdSlot)
{
    settle();
    keyDown("3");
    at(clock() + 0.02f);
    // Slots count from 0, so the key 3 means index 2.
    EXPECT_EQ(holster->SelectedSlot.Get(), 2);
    EXPECT_EQ(player->EquippedItem.Get(), medkitItem);
}

TEST_F(Selection, ThreeScrollNotchesOfATenthMoveOneSlotAndTheNextMoveWaits)
{
    settle();
    scroll(-0.1f);
    scroll(-0.1f);
    EXPECT_EQ(holster->SelectedSlot.Get(), 0);
    scroll(-0.1f);
    EXPECT_EQ(holster->SelectedSlot.Get(), 1);
    // These frames take 0.06 s in all, so the notches reach 0.3 again while the pause still runs.
    for (int i = 0; i < 3; ++i)
        scroll(-0.1f);
    EXPECT_EQ(holster->SelectedSlot.Get(), 1); // within the 0.3 s pause
    at(clock() + 0.3f);
    scroll(-0.1f); // the threshold is still full
    EXPECT_EQ(holster->SelectedSlot.Get(), 2);
}

TEST_F(Selection, ScrollingSkipsEmptySlotsAndWrapsBothWays)
{
    settle();
    holster->RemoveItem(rifleItem);
    // With slot 1 empty, going forward from 0 leads to 2, wraps to 0, then leads to 2 again.
    const int expected[] = {2, 0, 2};
    for (int slot : expected)
    {
        // A single scroll of 0.3 fills the threshold at once.
        scroll(-0.3f);
        EXPECT_EQ(holster->SelectedSlot.Get(), slot);
        at(clock() + 0.31f);
    }
    scroll(0.3f); // back, past the empty slot
    EXPECT_EQ(holster->SelectedSlot.Get(), 0);
}

TEST_F(Selection, AnItemPutInTheHolsterIsSelected)
{
    settle();
    holster->RemoveItem(rifleItem);
    // The holster has three slots and only slot 1 is free, so the rifle returns there.
    holster->AddItem(rifleItem);
    EXPECT_EQ(holster->SelectedSlot.Get(), 1);
    settle();
    EXPECT_EQ(handler->EquipmentItem(), rifle);
}

struct Heals : Selection
{
    HealsManager* heals = &body->addComponent<HealsManager>();
    Heals()
    {
        inventory->GetContainerWithName("Backpack")->AddItem("Medkit", 2);
        // Leaves the backpack's two medkits as the only ones, so the item count shows exactly what
        // a heal uses up.
        holster->RemoveItem(medkitItem);
        at(clock() + 0.02f);
        settle();
    }
};

TEST_F(Heals, HealingNeedsAWoundAMedkitAndNoRun)
{
    EXPECT_FALSE(player->Healing.TryStart()); // full health
    player->Health.Set(50.0f);
    player->Run.ForceStart();
    EXPECT_FALSE(player->Healing.TryStart());
    // Each refusal has one cause: with the wound kept and the run over, only the lack of medkits
    // is left.
    player->Run.ForceStop();
    inventory->GetContainerWithName("Backpack")->RemoveItem("Medkit", 2);
    EXPECT_FALSE(player->Healing.TryStart());
}

TEST_F(Heals, AHealEquipsTheMedkitUsesOneUpAndGoesBackToTheGun)
{
    player->Health.Set(50.0f);
    ASSERT_TRUE(player->Healing.TryStart());
    EXPECT_EQ(player->EquippedItem.Get()->Name(), "Medkit");
    settle();
    // Ending the heal uses up the medkit, taking the count from 2 to 1, and equips the pistol
    // again.
    player->Healing.ForceStop();
    EXPECT_EQ(inventory->GetItemCount("Medkit"), 1);
    EXPECT_EQ(player->EquippedItem.Get(), pistolItem);
    settle();
    EXPECT_EQ(handler->EquipmentItem(), pistol);
}

} // namespace

/*
 * Drives the equipment controller through the player's attempts and activities, and checks what
 * reaches the handler and the test guns. A try is approved or refused at once, whereas the item in
 * hand changes later, when time moves on. Most tests therefore act, step the clock with at() to
 * either side of a limit, and look again. Holding, reloading, aiming, running, stamina and death
 * all restrict each other here. The last fixture feeds mouse events through the desktop input
 * instead of calling the attempts directly.
 */
#include "EquipmentRig.h"

#include "framework/player/PlayerInput_PC.h"
#include "platform/core/InputEvent.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

using namespace Travane;

namespace
{

// The base rig is built before these members, so both items go into an inventory that already
// exists.
struct Controller : ::testing::Test, fwtest::EquipmentRig
{
    ItemPtr pistolItem = Holster("Pistol");
    ItemPtr rifleItem = Holster("Rifle");
};

TEST_F(Controller, EquippingTheHeldItemAgainIsRefusedButNoneIsAlwaysApproved)
{
    EXPECT_TRUE(player->EquipItem.Try(nullptr, false));
    // Repeated on purpose: asking for empty hands is approved even when they are empty already,
    // unlike asking again for a held item.
    EXPECT_TRUE(player->EquipItem.Try(nullptr, false));
    Hold(pistolItem);
    EXPECT_FALSE(player->EquipItem.Try(pistolItem, false));
    EXPECT_FALSE(player->EquipItem.Try(pistolItem, true));
    EXPECT_EQ(player->ActiveEquipmentItem.Get().get(), pistol);
}

TEST_F(Controller, AChangeWaitsForTheUnequipButAnInstantOneHappensNextFrame)
{
    Hold(pistolItem);
    const float t = clock();
    ASSERT_TRUE(player->EquipItem.Try(rifleItem, false));
    // The player's equipped item names the new choice at once, while the handler keeps the old gun
    // until it has been put away.
    EXPECT_EQ(player->EquippedItem.Get(), rifleItem);
    // The unequip takes 0.6 s, so 0.59 and 0.61 lie just before and just after the change.
    at(t + 0.59f);
    EXPECT_EQ(handler->EquipmentItem(), pistol);
    EXPECT_TRUE(controller->WaitingToEquip());
    at(t + 0.61f);
    EXPECT_EQ(handler->EquipmentItem(), rifle);
    EXPECT_EQ(player->ActiveEquipmentItem.Get().get(), rifle);

    ASSERT_TRUE(player->EquipItem.Try(pistolItem, true));
    at(clock() + 0.01f);
    EXPECT_EQ(handler->EquipmentItem(), pistol);
}

TEST_F(Controller, ASingleUseOfAnEmptyGunReloadsButNotRightAfterAShotNorWhileHeld)
{
    Hold(pistolItem);
    int reloads = 0;
    player->Reload.AddStartListener({this, [&] { ++reloads; }});
    const float t = clock();
    // This shot starts the 0.35 s during which an empty gun does not reload by itself.
    EXPECT_TRUE(player->UseItem.Try(false, 0));
    pistol->loaded = false;
    at(t + 0.2f);
    EXPECT_FALSE(player->UseItem.Try(false, 0)); // within 0.35 s of the shot
    EXPECT_EQ(reloads, 0);
    // The pause is over by now, so only the held trigger still prevents the reload.
    at(t + 0.4f);
    EXPECT_FALSE(player->UseItem.Try(true, 0)); // the trigger is held
    EXPECT_EQ(reloads, 0);
    // The use itself still counts as refused, although it starts the reload.
    EXPECT_FALSE(player->UseItem.Try(false, 0));
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(player->Reload.Active());

    // Done reloading ends it on the next frame.
    pistol->doneReloading = true;
    at(t + 0.5f);
    EXPECT_FALSE(player->Reload.Active());
}

TEST_F(Controller, AUseWhileReloadingIsRefusedUnlessTheItemMayCutTheReloadShort)
{
    Hold(pistolItem);
    ASSERT_TRUE(player->Reload.TryStart());
    EXPECT_FALSE(player->UseItem.Try(false, 0));
    EXPECT_TRUE(player->Reload.Active());

    pistol->EInfo().General.CanStopReloading = true;
    EXPECT_FALSE(player->UseItem.Try(true, 0)); // only a single use cuts it
    EXPECT_TRUE(player->Reload.Active());
    // One call both ends the reload and fires. The count of 1 below shows that the refused tries
    // never reached the gun.
    EXPECT_TRUE(player->UseItem.Try(false, 0));
    EXPECT_FALSE(player->Reload.Active());
    EXPECT_EQ(pistol->uses, 1);
}

TEST_F(Controller, UseChecksGroundRunningAndStamina)
{
    auto& general = pistol->EInfo().General;
    general.StaminaTakePerUse = 30.0f;
    Hold(pistolItem);
    // The first row meets every condition, and each of the others breaks exactly one.
    const struct
    {
        bool grounded, running;
        float stamina;
        bool used;
    } cases[] = {
        {true, false, 100.0f, true},
        {false, false, 100.0f, false},
        {true, true, 100.0f, false},
        {true, false, 30.0f, false}, // the cost must be below what is left
    };
    for (const auto& c : cases)
    {
        player->IsGrounded.Set(c.grounded);
        if (c.running)
            player->Run.ForceStart();
        else
            player->Run.ForceStop();
        player->Stamina.Set(c.stamina);
        // Time moves on so that a use in an earlier row does not lie at the same moment as this
        // one.
        at(clock() + 0.2f);
        EXPECT_EQ(player->UseItem.Try(false, 0), c.used) << c.grounded << c.running << c.stamina;
        // Stamina is charged only for a use that happens: 100 falls to 70, and a refusal costs
        // nothing.
        EXPECT_FLOAT_EQ(player->Stamina.Get(), c.used ? c.stamina - 30.0f : c.stamina);
    }
    // With both permissions set, the airborne and running player passes the very checks that
    // failed above.
    general.UseWhileAirborne = general.UseWhileRunning = true;
    player->IsGrounded.Set(false);
    player->Run.ForceStart();
    player->Stamina.Set(100.0f);
    EXPECT_TRUE(player->UseItem.Try(false, 0));
}

TEST_F(Controller, AimAndReloadExcludeEachOtherAndTheRunAndTheAirEndsTheAim)
{
    pistol->EInfo().Aiming.Enabled = true;
    Hold(pistolItem);
    player->Run.ForceStart();
    EXPECT_FALSE(player->Aim.TryStart());
    player->Run.ForceStop();
    ASSERT_TRUE(player->Aim.TryStart());

    // The two are not symmetrical: a reload may start during an aim and ends it, but an aim can't
    // start during a reload.
    ASSERT_TRUE(player->Reload.TryStart());
    EXPECT_FALSE(player->Aim.Active()); // reloading ends the aim
    EXPECT_FALSE(player->Aim.TryStart());
    player->Reload.ForceStop();

    at(clock() + 0.1f);
    ASSERT_TRUE(player->Aim.TryStart());
    player->IsGrounded.Set(false);
    EXPECT_FALSE(player->Aim.Active());

    // Grounded again, so that being prone is what stands in the way of the reload.
    player->IsGrounded.Set(true);
    player->Prone.ForceStart();
    EXPECT_FALSE(player->Reload.TryStart());
}

TEST_F(Controller, SomethingCloseEndsTheAimAndTheUseModeWaitsForReloadsAndRuns)
{
    pistol->EInfo().Aiming.Enabled = true;
    Hold(pistolItem);
    ASSERT_TRUE(player->Aim.TryStart());
    hf::GameObject& wall = object("Wall");
    auto& box = wall.addComponent<hf::BoxCollider>();
    player->ObjectInProximity.Set(hf::Ref<hf::Collider>(&box));
    // No frame is run in between, so the aim ends as soon as the value is set.
    EXPECT_FALSE(player->Aim.Active());

    // Each activity is stopped again before the next one starts, so each is shown to block on its
    // own.
    for (Activity<>* blocker : {&player->Reload, &player->Run})
    {
        blocker->ForceStart();
        EXPECT_FALSE(player->ChangeUseMode.Try());
        blocker->ForceStop();
    }
    EXPECT_TRUE(player->ChangeUseMode.Try());
    EXPECT_EQ(pistol->modeChanges, 1);
}

TEST_F(Controller, DeathPutsTheHandsAwayAndDropsAPendingChange)
{
    Hold(pistolItem);
    ASSERT_TRUE(player->EquipItem.Try(rifleItem, false));
    player->Death.Send();
    EXPECT_FALSE(controller->WaitingToEquip());
    // One second is longer than the 0.6 s unequip, so a change still pending would have brought
    // out the rifle by now.
    at(clock() + 1.0f);
    EXPECT_EQ(handler->EquipmentItem(), unarmed);
    EXPECT_FALSE(pistol->gameObject().activeSelf());
    EXPECT_FALSE(rifle->gameObject().activeSelf());
}

TEST_F(Controller, DestroyingTheHeldItemTakesItOutAndEmptiesTheHands)
{
    EXPECT_FALSE(player->DestroyEquippedItem.Try());
    Hold(pistolItem);
    EXPECT_TRUE(player->DestroyEquippedItem.Try());
    EXPECT_EQ(inventory->GetItemCount("Pistol"), 0);
    // The item leaves the inventory and the player's value at once; the hands follow on a later
    // frame.
    EXPECT_EQ(player->EquippedItem.Get(), nullptr);
    at(clock() + 0.02f);
    EXPECT_EQ(handler->EquipmentItem(), unarmed);
}

TEST_F(Controller, ASwapPutsTheNewItemInTheHeldItemsSlot)
{
    Hold(pistolItem);
    // The slot has to be read before the swap, while the pistol still lies in it.
    const int slot = inventory->GetContainerWithName("Holster")->GetPositionOfItem(pistolItem);
    // The swap drops the held item through this attempt. The test supplies a version that just
    // removes it from the inventory.
    player->DropItem.SetTryer({this, [this](const ItemPtr& item) { return inventory->RemoveItem(item); }});
    // A separate item from the rifle already in the holster, so its slot can be told apart.
    ItemPtr found = Item::Create("Rifle", 1);
    // Comes before the valid swap to show that a refusal leaves the pistol in place to be swapped.
    EXPECT_FALSE(player->SwapItem.Try(Item::Create("Medkit", 1))); // no hands hold a medkit
    EXPECT_TRUE(player->SwapItem.Try(found));
    EXPECT_EQ(inventory->GetContainerWithName("Holster")->GetPositionOfItem(found), slot);
    EXPECT_EQ(player->EquippedItem.Get(), found);
    at(clock() + 0.02f);
    EXPECT_EQ(handler->EquipmentItem(), rifle);
}

} // namespace

namespace
{

// The desktop input tries what the controller decides.
struct DesktopUse : Controller
{
    // A member initialiser runs before the constructor body, so the input exists by the time the
    // component that reads it is added.
    hf::Input* input = &hf::installInput(rt);
    DesktopUse()
    {
        body->addComponent<PlayerInput_PC>();
        pistol->EInfo().Aiming.Enabled = true;
        Hold(pistolItem);
    }
    void mouse(hf::InputEventType type, int button)
    {
        hf::InputEvent e;
        e.type = type;
        e.button = button;
        input->push(e);
        // An event is only queued by push. Moving on by 0.02 s, more than one 1/60 s frame, gives
        // the input component a chance to read it.
        at(clock() + 0.02f);
    }
};

TEST_F(DesktopUse, AClickUsesTheGunAndHoldingTheAimButtonAims)
{
    mouse(hf::InputEventType::MouseDown, 0);
    EXPECT_EQ(pistol->uses, 1);
    EXPECT_TRUE(handler->UsingItem.Active());
    // No new event is sent, so the second use comes from the button still being down.
    at(clock() + 0.02f);
    EXPECT_EQ(pistol->uses, 2); // held: used continuously
    mouse(hf::InputEventType::MouseUp, 0);

    mouse(hf::InputEventType::MouseDown, 1);
    EXPECT_TRUE(player->Aim.Active());
    mouse(hf::InputEventType::MouseUp, 1);
    EXPECT_FALSE(player->Aim.Active());
}

} // namespace

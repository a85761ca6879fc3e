/*
 * Exercises picking items up from the world: taking, swapping with the held item, partial stacks,
 * prompts and messages. PickupRig simulates an interaction with a timed press and feeds dropped
 * items back into the scene as pickups, so a swap can be followed from hand to ground. ItemPickups
 * uses a plain humanoid and calls TryPickUp directly, without press timing. Both read the player's
 * feedback from the PickupMessageLog service. Item identity is checked by comparing instances and
 * not names.
 */
#include "framework/items/EquipmentPickup.h"
#include "framework/items/ItemPickup.h"
#include "framework/items/PickupMessages.h"

#include "framework/equipment/EquipmentRig.h"
#include "framework/items/InventoryHumanoidControl.h"
#include "framework/items/ItemTestDatabase.h"
#include "framework/items/PhysicsItemDropWorld.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using namespace Travane;

constexpr const char* kFull = "<color=#FF0000>Inventory Full</color>";

// The equipment rig's player (pistol and rifle in hand on request, holster
// and backpack of 3 each) dropping real pickups: a swapped-out item comes
// back into the world as an EquipmentPickup carrying the very instance.
struct PickupRig : fwtest::EquipmentRig
{
    std::shared_ptr<PhysicsItemDropWorld> world;

    PickupRig()
    {
        body->addComponent<hf::CapsuleCollider>();
        // This lookup builds a template for whatever name it is given, so a drop here isn't
        // refused for lack of one.
        world = std::make_shared<PhysicsItemDropWorld>(
            scene(), [](const std::string& name) { return Template(name); },
            [](hf::GameObject& pickup, const ItemPtr& item) {
                if (ItemPickup* p = pickup.getComponent<ItemPickup>())
                    p->SetItem(item);
            });
        InventoryHumanoidControl& control = body->addComponent<InventoryHumanoidControl>(
            [&](InventoryHumanoidControl& c) { c.m_DropWorld = world; });
        control.OnEntityStart(); // the entity started before it was added
        player->LookDirection.Set({0, 0, 1});
    }

    // Turns a pickup name into a template: "Pickup_Rifle" is cut after the underscore to "Rifle"
    // and gives an object named "RiflePickup". Without an underscore, find returns npos, adding 1
    // wraps to 0 and the whole name is kept.
    static hf::TemplateRef Template(const std::string& pickupName)
    {
        const std::string item = pickupName.substr(pickupName.find('_') + 1);
        // The item name is captured by value because the template builds its objects after this
        // function has returned.
        return hf::makeTemplate(item + "Pickup", [item](hf::GameObject& root) {
            root.addComponent<hf::BoxCollider>([](hf::BoxCollider& b) { b.size = {0.4f, 0.2f, 0.2f}; });
            root.addComponent<hf::Rigidbody>([](hf::Rigidbody& r) { r.isKinematic = true; });
            root.addComponent<EquipmentPickup>([&](EquipmentPickup& p) {
                p.m_Item = item;
                p.m_InteractionText = "Pick up {0}";
                p.m_TargetContainers = ItemContainerFlags::Holster | ItemContainerFlags::Storage;
            });
        });
    }

    ItemPickup& Lying(const std::string& item, hf::Vec3 at)
    {
        // The 30 degree turn is deliberate: a swapped-out item that failed to take over the
        // rotation would show up in the swap test.
        hf::GameObject& o = scene().instantiate(*Template("Pickup_" + item), at, hf::Quat::euler(0, 30, 0));
        return *o.getComponent<ItemPickup>();
    }

    // Presses interact on the pickup and lets go after `seconds`.
    void Press(ItemPickup& pickup, float seconds)
    {
        pickup.OnInteractionStart(player);
        // The clock jumps before the single update, so that update sees the whole hold time at
        // once. Start, update and end must come in this order.
        at(clock() + seconds);
        pickup.OnInteractionUpdate(player);
        pickup.OnInteractionEnd(player);
        at(clock() + 0.02f);
    }

    // Gives an empty string both when the log service doesn't exist and when it has no messages,
    // so tests can compare directly.
    std::string LastMessage()
    {
        const PickupMessageLog* log = rt.service<PickupMessageLog>();
        return log && !log->Recent().empty() ? log->Recent().back().text : std::string();
    }

    // Matches the exact instance, so another pickup with the same kind of item doesn't count.
    // Returns null if no pickup carries it.
    ItemPickup* PickupCarrying(const ItemPtr& item)
    {
        for (ItemPickup* p : scene().findObjectsOfType<ItemPickup>())
            if (p->ItemInstance() == item)
                return p;
        return nullptr;
    }

    // Each container has 3 slots, so 3 of an item that doesn't stack, such as the Rifle, leave no
    // room.
    void Fill(const char* name)
    {
        for (const char* container : {"Holster", "Backpack"})
            inventory->GetContainerWithName(container)->AddItem(name, 3);
    }
};

TEST(Pickup, APistolWithAFullInventoryShowsInventoryFullAndStaysLying)
{
    // Covers full hands and empty hands, with a new rig each time so that nothing carries over.
    for (const bool holding : {true, false})
    {
        PickupRig rig;
        rig.Fill("Rifle");
        if (holding)
            rig.Hold((*rig.inventory->GetContainerWithName("Holster"))[0].Item());
        ItemPickup& pistol = rig.Lying("Pistol", {2, 0, 2});
        const ItemPtr carried = pistol.ItemInstance();

        // Well under the 0.45 s needed for a swap, so even with a rifle in hand this is an
        // ordinary pickup, which fails for lack of room.
        rig.Press(pistol, 0.2f);

        EXPECT_EQ(rig.LastMessage(), kFull) << holding;
        EXPECT_EQ(rig.PickupCarrying(carried), &pistol) << holding;
        EXPECT_TRUE(pistol.InteractionEnabled()) << holding;
        EXPECT_EQ(rig.inventory->GetItemCount("Pistol"), 0) << holding;
    }
}

TEST(Pickup, ALongPressOnARifleSwapsItWithTheHeldPistolWhichLiesWhereTheRifleWas)
{
    PickupRig rig;
    const ItemPtr pistol = rig.Holster("Pistol");
    rig.Hold(pistol);
    ItemPickup& rifle = rig.Lying("Rifle", {3, 0, 5});
    const ItemPtr rifleItem = rifle.ItemInstance();
    // Read before the press, because the rifle's pickup is gone after the swap.
    const hf::Quat lying = rifle.transform().rotation();

    rig.Press(rifle, 0.6f);

    EXPECT_EQ(rig.player->EquippedItem.Get(), rifleItem);
    // The rifle takes over slot 0, which the pistol had.
    EXPECT_EQ((*rig.inventory->GetContainerWithName("Holster"))[0].Item(), rifleItem);
    EXPECT_EQ(rig.PickupCarrying(rifleItem), nullptr);
    ItemPickup* dropped = rig.PickupCarrying(pistol);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->gameObject().name(), "PistolPickup");
    EXPECT_LT(hf::Vec3::distance(dropped->transform().position(), {3, 0, 5}), 1e-3f);
    // A quaternion and its negation describe the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_GT(std::fabs(hf::Quat::dot(dropped->transform().rotation(), lying)), 0.999f);
    EXPECT_FALSE(rig.inventory->GetItemSlot(pistol));
    // A swap writes no pickup message.
    EXPECT_EQ(rig.LastMessage(), "");
}

// Held: the pistol. A swap needs a hold longer than 0.45 s and an item the
// hands can take (the medkit has no handler: taken normally).
TEST(Pickup, TheHoldTimeDecidesBetweenTakingAndSwapping)
{
    const struct
    {
        const char* item;
        float seconds;
        bool swapped;
    } cases[] = {{"Rifle", 0.3f, false}, {"Rifle", 0.4f, false}, {"Rifle", 0.6f, true}, {"Medkit", 0.8f, false}};
    for (const auto& c : cases)
    {
        PickupRig rig;
        const ItemPtr pistol = rig.Holster("Pistol");
        rig.Hold(pistol);
        ItemPickup& lying = rig.Lying(c.item, {1, 0, 3});
        const ItemPtr item = lying.ItemInstance();
        rig.Press(lying, c.seconds);
        const std::string what = std::string(c.item) + " after " + std::to_string(c.seconds);
        EXPECT_EQ(rig.player->EquippedItem.Get(), c.swapped ? item : pistol) << what;
        EXPECT_EQ(rig.PickupCarrying(pistol) != nullptr, c.swapped) << what;
        // Taken or swapped, the item ends up in the inventory exactly once; what differs is
        // whether the pistol stays in hand.
        EXPECT_EQ(rig.inventory->GetItemCount(c.item), 1) << what;
        EXPECT_EQ(rig.PickupCarrying(item), nullptr) << what;
    }
}

TEST(Pickup, WithEmptyHandsAnEquipmentPickupGoesToTheSelectedSlotOfTheHolster)
{
    PickupRig rig;
    ItemContainer& holster = *rig.inventory->GetContainerWithName("Holster");
    // All slots are empty, so a plain first-free search would choose 0. Selecting 2 shows that the
    // selection decides.
    holster.SelectedSlot.Set(2);
    ItemPickup& pistol = rig.Lying("Pistol", {1, 0, 1});
    const ItemPtr item = pistol.ItemInstance();
    rig.Press(pistol, 0.1f);
    EXPECT_EQ(holster[2].Item(), item);
    EXPECT_EQ(rig.LastMessage(), "Picked up <color=#F99921>Pistol</color>");
}

// An interaction-based ItemPickup in the plain scene of a humanoid with a backpack.
struct ItemPickups : fwtest::ItemDatabaseFixture, fwtest::SceneFixture
{
    Humanoid* humanoid = nullptr;
    Inventory* inventory = nullptr;

    void SetUp() override
    {
        ItemDatabaseFixture::SetUp();
        hf::GameObject& o = object("Humanoid");
        humanoid = &o.addComponent<Humanoid>();
        inventory = &o.addComponent<Inventory>(
            [](Inventory& i) { i.m_InitialContainers = {{"Backpack", ItemContainerFlags::Storage, 2, false, {}, {}}}; });
        // Set by hand here, since the pickup is given just the humanoid and needs a way to its
        // inventory.
        humanoid->m_Inventory = hf::Ref<Inventory>(inventory);
        frames(1);
    }

    // Makes a new object on each call, with the fields filled in by the initialiser. The prompt's
    // {0} is replaced by the item name in capitals, with a count when there is more than one.
    ItemPickup& Pickup(const std::string& item, int count, PickUpMethod method = PickUpMethod::InteractionBased)
    {
        return object(item + "Pickup").addComponent<ItemPickup>([&](ItemPickup& p) {
            p.m_Item = item;
            p.m_ItemCount = count;
            p.m_PickUpMethod = method;
            p.m_InteractionText = "Pick up {0}";
        });
    }

    std::string LastMessage()
    {
        const PickupMessageLog* log = rt.service<PickupMessageLog>();
        return log && !log->Recent().empty() ? log->Recent().back().text : std::string();
    }
};

TEST_F(ItemPickups, PromptAndMessageNameTheItemAndItsCountOnlyForTypesThatStack)
{
    // Prompt and message treat a count differently: a single Medkit has no count in the prompt but
    // "x 1" in the message. The Pistol is the reverse, as its prompt follows the actual stack and
    // its message follows the type.
    const struct
    {
        const char* item;
        int count, forcedStack;
        const char* prompt;
        const char* message;
    } cases[] = {
        {"Medkit", 3, 0, "Pick up MEDKIT x 3", "Picked up <color=#F99921>Medkit</color> x 3"},
        {"Medkit", 1, 0, "Pick up MEDKIT", "Picked up <color=#F99921>Medkit</color> x 1"},
        // A type that never stacks gets the short message whatever the stack says.
        {"Pistol", 1, 2, "Pick up PISTOL x 2", "Picked up <color=#F99921>Pistol</color>"},
    };
    for (const auto& c : cases)
    {
        // The backpack is shared by all cases and has 2 slots, so it is emptied before each one.
        for (const auto& slot : inventory->Containers()[0]->Slots())
            slot->SetItem(nullptr);
        ItemPickup& p = Pickup(c.item, c.count);
        // The reference tests false once the object is destroyed, so it can be checked safely
        // after p is gone.
        const hf::Ref<hf::GameObject> object(p.gameObject());
        if (c.forcedStack)
        {
            auto forced = std::make_shared<Item>(Info(c.item), 1);
            // Creation would cap a Pistol at 1, so the size is raised afterwards.
            forced->SetCurrentStackSize(c.forcedStack);
            p.SetItem(forced);
        }
        EXPECT_EQ(p.InteractionText.Get(), c.prompt) << c.item;
        EXPECT_TRUE(p.TryPickUp(humanoid, 0.0f)) << c.item;
        EXPECT_EQ(LastMessage(), c.message) << c.item;
        frames(1);
        EXPECT_FALSE(object) << c.item;
    }
}

TEST_F(ItemPickups, PartOfAStackThatFitsIsTakenAndTheRestStaysOnThePickup)
{
    // Fills one slot with 5 and puts 2 in the other, leaving room for 3. Of the 4 on the pickup 3
    // are taken, giving 10 in the backpack and 1 on the ground.
    inventory->AddItem("9mm", 5, ItemContainerFlags::Storage);
    inventory->AddItem("9mm", 2, ItemContainerFlags::Storage);
    ItemPickup& p = Pickup("9mm", 4);
    // Reports false although part of the stack was taken: true is for a pickup that is used up.
    EXPECT_FALSE(p.TryPickUp(humanoid, 0.0f));
    EXPECT_EQ(inventory->GetItemCount("9mm"), 10);
    EXPECT_EQ(p.ItemInstance()->CurrentStackSize(), 1);
    EXPECT_EQ(p.InteractionText.Get(), "Pick up 9MM");
    EXPECT_EQ(LastMessage(), kFull);
    const hf::Ref<hf::GameObject> object(p.gameObject());
    frames(1);
    EXPECT_TRUE(object);
}

TEST_F(ItemPickups, TriggerPickupsAreNotOfferedAndUnknownItemsAreInert)
{
    ItemPickup& trigger = Pickup("Medkit", 1, PickUpMethod::TriggerBased);
    EXPECT_FALSE(trigger.InteractionEnabled());
    // The helper adds no collider, so the pickup has added this one itself for its trigger method.
    EXPECT_NE(trigger.gameObject().getComponent<hf::SphereCollider>(), nullptr);

    hf::LogCapture log;
    // The name isn't in the database, so the pickup ends up with no instance, and trying to take
    // it logs a message and returns false.
    ItemPickup& unknown = Pickup("Laser Sword", 1, PickUpMethod::TriggerBased);
    EXPECT_FALSE(unknown.InteractionEnabled());
    EXPECT_EQ(unknown.ItemInstance(), nullptr);
    EXPECT_FALSE(unknown.TryPickUp(humanoid, 0.0f));
    EXPECT_TRUE(log.contains("Item Instance is null, can't pick up anything."));
}

TEST(PickupText, ColoursAreWrittenAsRoundedHexBytesWithoutAlpha)
{
    // Each channel is clamped to 0 to 1, scaled by 255 and rounded: 0.976 gives 248.88, so 249 or
    // F9. The last case puts exact halves to the test: 0.5 goes to 0 and 1.5 to 2.
    const struct
    {
        hf::Color colour;
        const char* text;
    } cases[] = {{{0.976f, 0.6f, 0.129f, 1.0f}, "#F99921"},
                 {{1.0f, 0.0f, 0.0f, 1.0f}, "#FF0000"},
                 {{2.0f, -1.0f, 0.5f, 0.2f}, "#FF0080"}, // clamped; 127.5 rounds to even 128
                 {{0.5f / 255.0f, 1.5f / 255.0f, 0.0f, 1.0f}, "#000200"}};
    for (const auto& c : cases)
        EXPECT_EQ(ColorToText(c.colour), c.text);
}

} // namespace

/*
 * Checks the inventory from its containers up to dropping items into the world. The operation
 * tests put an inventory on a plain object and look at counts, slots and change notifications,
 * with containers chosen by flag or by name. The drop tests build a character whose drop control
 * talks to a fake world, which records rays, spawns, throws and handovers and can be told to
 * report a wall or to fail a spawn. Requests enter through DropItem or Death, and tests of the
 * half-second cooldowns step frames to get past them.
 */
#include "framework/items/Inventory.h"
#include "framework/items/InventoryHumanoidControl.h"
#include "framework/items/StartupInventory.h"

#include "framework/core/Humanoid.h"
#include "framework/items/ItemTestDatabase.h"
#include "framework/SceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Travane;
using F = ItemContainerFlags;

namespace
{

// Records what a drop asks of the world.
struct FakeDropWorld : IItemDropWorld
{
    // Has to be set before the first drop, because SpawnPickup creates its objects in this scene.
    hf::Scene* scene = nullptr;
    // The answer given to each ray, whatever its origin or direction; true means there is a wall
    // in front of the character.
    bool wall = false;
    bool hasBody = true;
    // Makes SpawnPickup return null and record nothing, so a test can see what becomes of an item
    // that could not be placed.
    bool spawnFails = false;
    struct Spawn
    {
        std::string item;
        hf::Vec3 position;
        hf::Quat rotation;
        hf::GameObject* object;
    };
    std::vector<Spawn> spawns;
    std::vector<hf::GameObject*> ignoredColliderOf;
    // Torque comes first and the velocity change second, so the tests read the throw speed from
    // the second element.
    std::vector<std::pair<hf::Vec3, hf::Vec3>> throws;
    // Holds the pointers themselves, which lets a test check that the very same instance arrived
    // and not just an equal item.
    std::vector<ItemPtr> handedOver;
    struct Ray
    {
        hf::Vec3 origin, direction;
        float distance;
        uint32_t mask;
    };
    std::vector<Ray> rays;

    bool Raycast(hf::Vec3 origin, hf::Vec3 direction, float maxDistance, uint32_t layerMask) override
    {
        rays.push_back({origin, direction, maxDistance, layerMask});
        return wall;
    }
    hf::GameObject* SpawnPickup(const ItemInfo& item, hf::Vec3 position, hf::Quat rotation) override
    {
        if (spawnFails)
            return nullptr;
        // A real scene object is created, because the drop goes on to release, throw and hand over
        // what it gets back.
        hf::GameObject& o = scene->createObject(item.Pickup());
        o.transform().setPositionAndRotation(position, rotation);
        spawns.push_back({item.Name(), position, rotation, &o});
        return &o;
    }
    bool ReleaseBody(hf::GameObject&, hf::GameObject& dropper) override
    {
        ignoredColliderOf.push_back(&dropper);
        return hasBody;
    }
    void Throw(hf::GameObject&, hf::Vec3 torque, hf::Vec3 velocityChange) override
    {
        throws.push_back({torque, velocityChange});
    }
    void HandOver(hf::GameObject&, const ItemPtr& item) override { handedOver.push_back(item); }
};

// The set shared by the inventories in these tests. The order matters: the backpack and the
// pockets both carry Storage, and the backpack comes first, so it is the first match for that
// flag. The holster accepts the Guns category only.
std::vector<ContainerGenerator> PlayerContainers()
{
    return {
        {"Holster", F::Holster, 2, false, {"Guns"}, {}},
        {"Backpack", F::Storage, 3, false, {}, {}},
        {"Pockets", F::Storage, 1, true, {}, {}},
    };
}

class InventoryTest : public fwtest::ItemDatabaseFixture, public fwtest::SceneFixture
{
protected:
    void SetUp() override
    {
        // This override replaces the base SetUp, so the base has to be called explicitly for the
        // database to be there before an inventory is built.
        ItemDatabaseFixture::SetUp();
        world = std::make_shared<FakeDropWorld>();
        world->scene = &scene();
    }
    // A humanoid at (2, 0, 3) facing +x, with inventory and drop control.
    Humanoid& MakeCharacter()
    {
        hf::GameObject& o = object("character");
        // A turn of 90 degrees about the vertical makes the character's forward axis +x. The look
        // direction is a separate value and is set to match below.
        o.transform().setPositionAndRotation({2, 0, 3}, hf::Quat::euler(0, 90, 0));
        Humanoid& h = o.addComponent<Humanoid>();
        inventory = &o.addComponent<Inventory>([](Inventory& i) { i.m_InitialContainers = PlayerContainers(); });
        control = &o.addComponent<InventoryHumanoidControl>([&](InventoryHumanoidControl& c) {
            c.m_DropWorld = world;
            c.m_WallsLayer = 1u << 3;
        });
        h.LookDirection.Set({1, 0, 0});
        // 40 frames are about 0.67 s, so the first drop of a test is not refused for coming too
        // early.
        frames(40); // entity start, and past the first half second
        return h;
    }

    std::shared_ptr<FakeDropWorld> world;
    // Both point at the character made last and are null until MakeCharacter has run.
    Inventory* inventory = nullptr;
    InventoryHumanoidControl* control = nullptr;
};

} // namespace

TEST_F(InventoryTest, BuildsItsContainersInOrder)
{
    hf::GameObject& o = object("box");
    Inventory& inv = o.addComponent<Inventory>([](Inventory& i) { i.m_InitialContainers = PlayerContainers(); });
    ASSERT_EQ(inv.Containers().size(), 3u);
    EXPECT_EQ(inv.GetAllContainerNames(), (std::vector<std::string>{"Holster", "Backpack", "Pockets"}));
    EXPECT_EQ(inv.GetContainerWithName("Backpack")->Count(), 3);
    EXPECT_EQ(inv.GetContainerWithName("Backpack")->Transform(), &o.transform());
    // Two containers carry Storage, and the first in build order is returned. Everything matches
    // all of them and therefore gives the holster.
    EXPECT_EQ(inv.GetContainerWithFlags(F::Storage)->Name(), "Backpack");
    EXPECT_EQ(inv.GetContainerWithFlags(F::Holster)->Name(), "Holster");
    EXPECT_EQ(inv.GetContainerWithFlags(F::Everything)->Name(), "Holster");
    EXPECT_FALSE(inv.HasContainerWithFlags(F::External));
    // Names are compared with their case, and a name without a match gives null.
    EXPECT_EQ(inv.GetContainerWithName("holster"), nullptr);
}

TEST_F(InventoryTest, WithoutADatabaseTheComponentIsDisabled)
{
    ItemDatabase::SetInstance(nullptr);
    // Clearing the instance is not enough by itself: the directory also has to lead nowhere, so
    // that no database can be found there instead.
    ItemDatabase::SetResourceDirectory("/nonexistent-dir");
    hf::LogCapture log;
    Inventory& inv =
        object("box").addComponent<Inventory>([](Inventory& i) { i.m_InitialContainers = PlayerContainers(); });
    EXPECT_TRUE(log.contains("No ItemDatabase found, this storage component will be disabled!"));
    EXPECT_FALSE(inv.enabled());
    EXPECT_TRUE(inv.Containers().empty());
    // The directory is shared by the whole process and has to be put back for the tests that
    // follow.
    ItemDatabase::SetResourceDirectory("assets");
}

TEST_F(InventoryTest, ItemOperationsFollowTheRequestedRoles)
{
    Inventory& inv =
        object("box").addComponent<Inventory>([](Inventory& i) { i.m_InitialContainers = PlayerContainers(); });
    int changes = 0, token = 0;
    inv.ContainerChanged.AddListener({&token, [&] { ++changes; }});

    EXPECT_TRUE(inv.AddItem(Item::Create("Pistol", 1), F::Holster));
    EXPECT_FALSE(inv.AddItem(Item::Create("Medkit", 1), F::Holster)) << "the holster takes guns only";
    EXPECT_TRUE(inv.AddItem(Item::Create("Medkit", 1), F::Everything));
    EXPECT_EQ(inv.GetContainerWithName("Backpack")->GetItemCount("Medkit"), 1);
    EXPECT_GT(changes, 0);

    // By name or id: only the first matching container is asked, even when full.
    EXPECT_EQ(inv.AddItem("9mm", 20, F::Storage), 10) << "two free backpack slots of 5; the pockets are not asked";
    EXPECT_EQ(inv.GetContainerWithName("Pockets")->GetItemCount("9mm"), 0);
    // Id 200 is the 9mm. The backpack, the first container with Storage, is full by now, so
    // nothing is added although the pockets are still empty.
    EXPECT_EQ(inv.AddItem(200, 3, F::Storage), 0);
    EXPECT_EQ(inv.AddItem("Ghost", 3, F::Storage), 0);

    // An instance goes to the first matching container that takes all of it.
    ItemPtr shells = Item::Create("Shells", 30);
    EXPECT_TRUE(inv.AddItem(shells, F::Storage));
    EXPECT_EQ(inv.GetContainerWithName("Pockets")->GetItemCount("Shells"), 30);

    EXPECT_EQ(inv.GetItemCount("9mm"), 10);
    EXPECT_EQ(inv.GetItemCount(201), 30);
    // The result is the number really removed. Taking 7 of the 10 leaves 3, the holster has none
    // to give, and the last call asks for 7 and gets those 3.
    EXPECT_EQ(inv.RemoveItemsWithName("9mm", 7, F::Storage), 7);
    EXPECT_EQ(inv.RemoveItemsWithID(200, 7, F::Holster), 0) << "no 9mm in holsters";
    EXPECT_EQ(inv.RemoveItemsWithID(200, 7, F::Everything), 3);
}

TEST_F(InventoryTest, RemovalsSpanContainersAndInstancesAreFoundExactly)
{
    Inventory& inv =
        object("box").addComponent<Inventory>([](Inventory& i) { i.m_InitialContainers = PlayerContainers(); });
    inv.GetContainerWithName("Backpack")->AddItem("Shells", 50); // 40 + 10
    inv.GetContainerWithName("Pockets")->AddItem("Shells", 15);
    // 65 shells lie in two containers and neither holds 60, so the removal has to carry on from
    // one into the other; 5 are left.
    EXPECT_EQ(inv.RemoveItemsWithName("Shells", 60, F::Storage), 60);
    EXPECT_EQ(inv.GetItemCount("Shells"), 5);

    ItemPtr pistol = Item::Create("Pistol", 1);
    inv.AddItem(pistol, F::Holster);
    ItemSlot* slot = inv.GetItemSlot(pistol);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->Item(), pistol);
    // The lookup goes by instance: another pistol of the same kind is not found.
    EXPECT_EQ(inv.GetItemSlot(Item::Create("Pistol", 1)), nullptr);
    EXPECT_TRUE(inv.RemoveItem(pistol));
    // The second attempt finds nothing, because the first already took the instance out.
    EXPECT_FALSE(inv.RemoveItem(pistol));
}

TEST_F(InventoryTest, AddedContainersJoinTheOperationsButNotTheSlotLookup)
{
    Inventory& inv =
        object("box").addComponent<Inventory>([](Inventory& i) { i.m_InitialContainers = PlayerContainers(); });
    // None of the built containers carries External, so an item added with that flag can only end
    // up in the crate.
    auto crate = std::make_shared<ItemContainer>("Crate", 2, hf::Ref<hf::Transform>{}, F::External);
    inv.AddContainer(crate, true);
    // Adding the crate twice must count once: 3 + 1 gives 4 containers, and the single change
    // counted below shows that it is listened to only once.
    inv.AddContainer(crate, true);
    ASSERT_EQ(inv.Containers().size(), 4u);
    int changes = 0, token = 0;
    inv.ContainerChanged.AddListener({&token, [&] { ++changes; }});

    ItemPtr rifle = Item::Create("Rifle", 1);
    EXPECT_TRUE(inv.AddItem(rifle, F::External));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(inv.GetItemCount("Rifle"), 1);
    EXPECT_EQ(inv.GetItemSlot(rifle), nullptr) << "only the built containers are searched";

    // With false the same call takes the container out again. The crate itself lives on in this
    // test, so it can still change without the inventory reporting it.
    inv.AddContainer(crate, false);
    EXPECT_EQ(inv.Containers().size(), 3u);
    crate->RemoveItem(rifle);
    EXPECT_EQ(changes, 1) << "no longer listened to";
}

TEST_F(InventoryTest, AFailingChangeListenerIsContained)
{
    Inventory& inv =
        object("box").addComponent<Inventory>([](Inventory& i) { i.m_InitialContainers = PlayerContainers(); });
    int token = 0;
    inv.ContainerChanged.AddListener({&token, [] { throw std::runtime_error("listener bug"); }});
    hf::LogCapture log;
    // The exception must neither escape from AddItem nor undo it: the call still returns 1 and the
    // medkit is in place.
    EXPECT_EQ(inv.AddItem("Medkit", 1, F::Storage), 1);
    EXPECT_EQ(inv.GetItemCount("Medkit"), 1);
}

TEST_F(InventoryTest, StartupItemsFillNamedContainers)
{
    // A fixed seed makes the random picks below the same on each run.
    hf::Random::setSeed(5);
    hf::GameObject& o = object("npc");
    o.addComponent<Entity>();
    Inventory& inv = o.addComponent<Inventory>([](Inventory& i) { i.m_InitialContainers = PlayerContainers(); });
    o.addComponent<StartupInventory>([](StartupInventory& s) {
        using M = ItemGenerator::Method;
        // Each row names a container and the generators that fill it. "Missing" matches no
        // container and must not stop the rows after it, which is why the backpack and the pockets
        // are checked as well.
        s.m_ItemContainersStartupItems = {
            {"Holster", {{M::Specific, "", "Pistol", 1, 1}, {M::Specific, "", "Medkit", 1, 1}}},
            {"Missing", {{M::Specific, "", "Pistol", 1, 1}}},
            {"Backpack",
             {{M::Specific, "", "Shells", 500, 900},
              {M::RandomFromCategory, "Ammo", "", 2, 2},
              {M::RandomFromCategory, "Nope", "", 1, 1}}},
            {"Pockets", {{M::Random, "", "", 1, 1}}},
        };
    });
    // The startup items are handed out during this frame, so the containers are looked at only
    // afterwards.
    frames(1);
    EXPECT_EQ(inv.GetContainerWithName("Holster")->GetItemCount("Pistol"), 1);
    EXPECT_EQ(inv.GetContainerWithName("Holster")->GetItemCount("Medkit"), 0) << "refused by the holster";
    ItemContainer& backpack = *inv.GetContainerWithName("Backpack");
    // 500..900 is capped at 100: stacks of 40, 40 and 20 fill the backpack, so
    // the random ammunition can at most top up the shells.
    EXPECT_GE(backpack.GetItemCount("Shells"), 100);
    EXPECT_LE(backpack.GetItemCount("Shells"), 102);
    EXPECT_EQ(backpack.GetItemCount("9mm"), 0);
    EXPECT_TRUE(inv.GetContainerWithName("Pockets")->Slots()[0]->HasItem());
}

// ------------------------------------------------------------------ dropping

TEST_F(InventoryTest, DropLandsInFrontAndIgnoresTheDroppersCollider)
{
    Humanoid& h = MakeCharacter();
    ItemPtr pistol = Item::Create("Pistol", 1);
    ASSERT_TRUE(inventory->AddItem(pistol, F::Holster));

    ASSERT_TRUE(h.DropItem.Try(pistol));
    EXPECT_EQ(inventory->GetItemSlot(pistol), nullptr) << "the item left the inventory";
    // One ray looks for walls: it starts at the character, follows its facing for 0.8 and is
    // masked to the layer set in MakeCharacter, bit 3.
    ASSERT_EQ(world->rays.size(), 1u);
    EXPECT_EQ(world->rays[0].origin, (hf::Vec3{2, 0, 3}));
    EXPECT_NEAR(world->rays[0].direction.x, 1.0f, 1e-5f);
    EXPECT_EQ(world->rays[0].distance, 0.8f);
    EXPECT_EQ(world->rays[0].mask, 1u << 3);

    ASSERT_EQ(world->spawns.size(), 1u);
    // Nothing was hit, so the pickup appears 0.8 ahead of the character: x is 2 + 0.8 = 2.8, and y
    // and z stay as they were.
    const hf::Vec3 at = world->spawns[0].position;
    EXPECT_NEAR(at.x, 2.8f, 1e-4f);
    EXPECT_NEAR(at.y, 0.0f, 1e-4f);
    EXPECT_NEAR(at.z, 3.0f, 1e-4f);
    EXPECT_EQ(world->spawns[0].item, "Pistol");
    EXPECT_EQ(world->ignoredColliderOf, (std::vector<hf::GameObject*>{&h.gameObject()}));
    ASSERT_EQ(world->throws.size(), 1u);
    EXPECT_EQ(world->throws[0].second, (hf::Vec3{8, 0, 0})) << "thrown along the look direction";
    EXPECT_EQ(world->handedOver, (std::vector<ItemPtr>{pistol})) << "the pickup carries the same instance";
}

TEST_F(InventoryTest, DropAgainstAWallSetsTheItemDownWithoutThrowing)
{
    Humanoid& h = MakeCharacter();
    world->wall = true;
    h.Crouch.ForceStart();
    // The offset shows what a wall and crouching change. The sideways 0.3 is ignored, the height
    // of 1.0 is halved by crouching, and the 0.8 forward is replaced by 0.2 backward, so x becomes
    // 2 - 0.2 = 1.8.
    control->m_DropOffset = {0.3f, 1.0f, 0.8f};
    ItemPtr medkit = Item::Create("Medkit", 2);
    inventory->GetContainerWithName("Backpack")->AddItem("Medkit", 2);
    // Adding by name creates an instance inside the container. The drop needs that one, since an
    // item the inventory does not hold is refused, so the pointer is read back from the slot.
    medkit = (*inventory->GetContainerWithName("Backpack"))[0].Item();

    ASSERT_TRUE(h.DropItem.Try(medkit));
    ASSERT_EQ(world->spawns.size(), 1u);
    const hf::Vec3 at = world->spawns[0].position;
    // (0, 1 x 0.5, -0.2) in the character's frame: facing +x, back is -x.
    EXPECT_NEAR(at.x, 1.8f, 1e-4f);
    EXPECT_NEAR(at.y, 0.5f, 1e-4f);
    EXPECT_NEAR(at.z, 3.0f, 1e-4f);
    const hf::Vec3 facing = world->spawns[0].rotation * hf::Vec3::forward();
    EXPECT_NEAR(facing.x, 1.0f, 1e-4f) << "turned along the look direction";
    // The fake world reports a body, so the throw is missing because of the wall and for no other
    // reason.
    EXPECT_TRUE(world->throws.empty());
    EXPECT_EQ(world->ignoredColliderOf.size(), 1u);
}

TEST_F(InventoryTest, DropRefusals)
{
    Humanoid& h = MakeCharacter();
    int token = 0;
    h.DropItem.AddListener({&token, [](const ItemPtr&) {}}); // so that drops record their time
    h.EquipItem.AddListener({&token, [](const ItemPtr&, const bool&) {}});
    // Nothing on this character decides about equipping, so this tryer accepts each request and
    // lets the equip attempt below succeed.
    h.EquipItem.SetTryer({&token, [](const ItemPtr&, const bool&) { return true; }});
    ItemContainer& backpack = *inventory->GetContainerWithName("Backpack");
    backpack.AddItem("Pistol", 1);
    backpack.AddItem("Shells", 3);
    ItemPtr pistol = backpack[0].Item();
    ItemPtr shells = backpack[1].Item();

    EXPECT_FALSE(h.DropItem.Try(nullptr));
    EXPECT_FALSE(h.DropItem.Try(shells)) << "no pickup template";
    EXPECT_FALSE(h.DropItem.Try(Item::Create("Pistol", 1))) << "not in the inventory";

    ASSERT_TRUE(h.EquipItem.Try(pistol, false));
    EXPECT_FALSE(h.DropItem.Try(pistol)) << "within half a second of equipping";
    // 31 frames are about 0.52 s, just past the half second.
    frames(31);
    ASSERT_TRUE(h.DropItem.Try(pistol));
    // The pistol has left the first slot, so the medkit takes its place and is found at index 0.
    backpack.AddItem("Medkit", 1);
    EXPECT_FALSE(h.DropItem.Try(backpack[0].Item())) << "within half a second of the last drop";
    frames(31);
    EXPECT_TRUE(h.DropItem.Try(backpack[0].Item()));

    control->m_DropWorld = nullptr;
    backpack.AddItem("Rifle", 1);
    // Waiting out the cooldown first makes sure that the refusal below comes from the absent
    // world.
    frames(31);
    hf::LogCapture log;
    EXPECT_FALSE(h.DropItem.Try(backpack[0].Item()));
    EXPECT_EQ(backpack.GetItemCount("Rifle"), 1) << "nothing is lost without a world to drop into";
}

TEST_F(InventoryTest, DeathDropsWhatCanBeDroppedAndKeepsTheRest)
{
    Humanoid& h = MakeCharacter();
    inventory->GetContainerWithName("Holster")->AddItem("Pistol", 1);
    inventory->GetContainerWithName("Backpack")->AddItem("Shells", 3); // no pickup
    inventory->GetContainerWithName("Backpack")->AddItem("Medkit", 2);
    ItemPtr shells = (*inventory->GetContainerWithName("Backpack"))[0].Item();
    // One message drops several items with no frame in between, so the drops made on death must
    // not hold each other up. They come in container order, the holster before the backpack.
    h.Death.Send();
    std::vector<std::string> dropped;
    for (const auto& s : world->spawns)
        dropped.push_back(s.item);
    EXPECT_EQ(dropped, (std::vector<std::string>{"Pistol", "Medkit"}));
    EXPECT_EQ(inventory->GetItemCount("Pistol") + inventory->GetItemCount("Medkit"), 0);
    // The pointer comparison checks the exact slot: the shells are still in the first one, not put
    // back somewhere else.
    EXPECT_EQ(inventory->GetItemSlot(shells), &(*inventory->GetContainerWithName("Backpack"))[0])
        << "what cannot be dropped stays where it was";

    control->m_DropItemsOnDeath = false;
    inventory->GetContainerWithName("Holster")->AddItem("Rifle", 1);
    h.Death.Send();
    EXPECT_EQ(inventory->GetItemCount("Rifle"), 1);
}

// The player's death drops the held item, waits a frame and sends Death: the
// death drop must not be refused by the cooldown of that drop or of an equip.
TEST_F(InventoryTest, DeathSoonAfterADropOrAnEquipStillDropsEverything)
{
    for (bool afterEquip : {true, false})
    {
        SCOPED_TRACE(afterEquip ? "after an equip" : "after a drop");
        // Both passes share the fixture's world, so the spawns of the first must not count in the
        // second.
        world->spawns.clear();
        Humanoid& h = MakeCharacter();
        int token = 0;
        h.DropItem.AddListener({&token, [](const ItemPtr&) {}}); // so that drops record their time
        h.EquipItem.AddListener({&token, [](const ItemPtr&, const bool&) {}});
        h.EquipItem.SetTryer({&token, [](const ItemPtr&, const bool&) { return true; }});
        inventory->GetContainerWithName("Holster")->AddItem("Pistol", 1);
        inventory->GetContainerWithName("Holster")->AddItem("Rifle", 1);
        inventory->GetContainerWithName("Backpack")->AddItem("Medkit", 2);
        ItemPtr pistol = (*inventory->GetContainerWithName("Holster"))[0].Item();
        if (afterEquip)
            ASSERT_TRUE(h.EquipItem.Try(pistol, false));
        else
            ASSERT_TRUE(h.DropItem.Try(pistol));
        // 5 frames are less than a tenth of a second, well inside the cooldown that would refuse
        // an ordinary drop.
        frames(5);
        h.Death.Send();
        // Three in both passes, but made up differently: after an equip all three come from the
        // death, while after a drop the pistol was already spawned by the request and the death
        // adds the other two.
        EXPECT_EQ(world->spawns.size(), 3u) << "pistol, rifle and medkit";
        EXPECT_EQ(inventory->GetItemCount("Pistol"), 0);
        EXPECT_EQ(inventory->GetItemCount("Rifle") + inventory->GetItemCount("Medkit"), 0);
        // The listeners use the address of a token that lives only for this pass, so the character
        // holding them is removed before the next one is made.
        scene().destroy(h.gameObject());
        frames(1);
    }
}

TEST_F(InventoryTest, ARefusedDropPutsTheSameInstanceBackInItsOwnSlot)
{
    Humanoid& h = MakeCharacter();
    // The pockets come after the backpack, so an item simply added again would end up in the
    // backpack. That makes a wrong return visible.
    ItemContainer& pockets = *inventory->GetContainerWithName("Pockets");
    pockets.AddItem("Medkit", 2);
    ItemPtr medkit = pockets[0].Item();
    world->spawnFails = true;
    hf::LogCapture log;

    EXPECT_FALSE(h.DropItem.Try(medkit));
    EXPECT_EQ(pockets[0].Item(), medkit) << "the same instance, in the same slot";
    EXPECT_EQ(medkit->CurrentStackSize(), 2);
    EXPECT_EQ(inventory->GetContainerWithName("Backpack")->GetItemCount("Medkit"), 0)
        << "not a copy in the first container that takes it";

    // Spawning still fails here, so the drop on death has to put the item back in its slot just as
    // the request did.
    h.Death.Send();
    EXPECT_EQ(pockets[0].Item(), medkit) << "nor lost on death";
}

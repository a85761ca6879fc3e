/*
 * Drops inventory items from a character into a simulated physics scene and checks where the
 * pickup appears and how it moves. SetUp wires the path: DropItem on the humanoid reaches
 * InventoryHumanoidControl, which passes the item to the PhysicsItemDropWorld; that asks the first
 * callback for a template by name and gives the new object and its item to the second, which
 * records them in handed. Tests read handed straight after the drop, then step frames if they need
 * the physics.
 */
#include "framework/items/InventoryHumanoidControl.h"
#include "framework/items/PhysicsItemDropWorld.h"

#include "framework/core/Humanoid.h"
#include "framework/items/ItemTestDatabase.h"
#include "framework/SceneFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

using namespace Travane;

namespace
{

// A layer index; the control takes a bit mask, hence the shift by this value in SetUp.
constexpr int kWallLayer = 8;

// A character on the physics world, dropping pickups built from a box template.
class PhysicsItemDropTest : public fwtest::ItemDatabaseFixture, public fwtest::SceneFixture
{
protected:
    void SetUp() override
    {
        // Both bases are plain fixtures, so the database has to be installed explicitly, and
        // before items are looked up by name.
        ItemDatabaseFixture::SetUp();
        pickupTemplate = hf::makeTemplate("Pickup_Pistol", [](hf::GameObject& root) {
            root.addComponent<hf::BoxCollider>([](hf::BoxCollider& b) { b.size = {0.3f, 0.2f, 0.1f}; });
            // Starts kinematic so that the throw test can see the drop switch it to a moving body.
            root.addComponent<hf::Rigidbody>([](hf::Rigidbody& r) { r.isKinematic = true; });
        });
        hf::GameObject& floor = object("floor");
        // The box is 0.1 thick, so its top surface lies at y = -0.5.
        floor.transform().setPosition({0, -0.55f, 0});
        floor.addComponent<hf::BoxCollider>([](hf::BoxCollider& b) { b.size = {40, 0.1f, 40}; });

        hf::GameObject& o = object("character");
        o.transform().setPositionAndRotation({0, 0.5f, 0}, hf::Quat::euler(0, 90, 0)); // facing +x
        playerCollider = &o.addComponent<hf::CapsuleCollider>();
        humanoid = &o.addComponent<Humanoid>();
        inventory = &o.addComponent<Inventory>([](Inventory& i) {
            i.m_InitialContainers = {{"Backpack", ItemContainerFlags::Storage, 4, false, {}, {}}};
        });
        // The lookup knows a single template name and returns null for others, which the
        // missing-template test depends on.
        auto world = std::make_shared<PhysicsItemDropWorld>(
            scene(), [this](const std::string& name) { return name == "Pickup_Pistol" ? pickupTemplate : nullptr; },
            [this](hf::GameObject& pickup, const ItemPtr& item) {
                handed.push_back({&pickup, item});
            });
        o.addComponent<InventoryHumanoidControl>([&](InventoryHumanoidControl& c) {
            c.m_DropWorld = world;
            c.m_WallsLayer = 1u << kWallLayer;
        });
        humanoid->LookDirection.Set({1, 0, 0});
        frames(40);
    }
    // Returns the instance held by the backpack, found by the Pistol's id 100, because the drop
    // has to be given that very object.
    ItemPtr AddPistol()
    {
        ItemContainer& backpack = *inventory->GetContainerWithName("Backpack");
        backpack.AddItem("Pistol", 1);
        return backpack[backpack.GetSlotIndexForItem(100)].Item();
    }

    hf::TemplateRef pickupTemplate;
    hf::Collider* playerCollider = nullptr;
    Humanoid* humanoid = nullptr;
    Inventory* inventory = nullptr;
    std::vector<std::pair<hf::GameObject*, ItemPtr>> handed;
};

} // namespace

TEST_F(PhysicsItemDropTest, ThrownPickupLandsInFrontAndIgnoresTheDropper)
{
    ItemPtr pistol = AddPistol();
    ASSERT_TRUE(humanoid->DropItem.Try(pistol));
    ASSERT_EQ(handed.size(), 1u);
    hf::GameObject& pickup = *handed[0].first;
    EXPECT_EQ(handed[0].second, pistol);
    // The character stands at x = 0 facing +x, so the pickup appears 0.8 in front of it. Checked
    // before any frame runs, while the position is still the spawn position.
    EXPECT_NEAR(pickup.transform().position().x, 0.8f, 1e-3f);

    auto* body = pickup.getComponent<hf::Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->isKinematic);
    auto* box = pickup.getComponent<hf::BoxCollider>();
    // Without this exclusion the pickup could bump into the character that has just thrown it.
    EXPECT_TRUE(scene().system<hf::PhysicsWorld>().isIgnoringCollision(*box, *playerCollider));

    frames(90); // 1.5 s: flies along +x and falls to the floor
    const hf::Vec3 at = pickup.transform().position();
    EXPECT_GT(at.x, 1.0f) << "thrown forward, away from the character";
    EXPECT_LT(at.y, 0.0f) << "fell";
    EXPECT_NEAR(at.z, 0.0f, 0.5f);
}

TEST_F(PhysicsItemDropTest, AWallInFrontSetsThePickupDownBehindTheFront)
{
    hf::GameObject& wall = object("wall");
    wall.setLayer(kWallLayer);
    // With a thickness of 0.1 the near face is at x = 0.55, closer than the usual drop point at
    // 0.8.
    wall.transform().setPosition({0.6f, 0.5f, 0});
    wall.addComponent<hf::BoxCollider>([](hf::BoxCollider& b) { b.size = {0.1f, 3, 3}; });
    frames(1);
    ItemPtr pistol = AddPistol();
    frames(31);
    ASSERT_TRUE(humanoid->DropItem.Try(pistol));
    ASSERT_EQ(handed.size(), 1u);
    const hf::Vec3 at = handed[0].first->transform().position();
    // Set down 0.2 behind the character's centre, on the side away from the wall.
    EXPECT_NEAR(at.x, -0.2f, 1e-3f);
    // The rotated forward axis points along +x, so the pickup faces the same way as the character.
    const hf::Vec3 facing = handed[0].first->transform().rotation() * hf::Vec3::forward();
    EXPECT_NEAR(facing.x, 1.0f, 1e-3f);
}

TEST_F(PhysicsItemDropTest, AMissingTemplateRefusesTheDropAndKeepsTheItem)
{
    hf::LogCapture log;
    ItemContainer& backpack = *inventory->GetContainerWithName("Backpack");
    backpack.AddItem("Medkit", 1); // "Pickup_Medkit" is not in the lookup
    ItemPtr medkit = backpack[0].Item();
    // The refusal has to come before the item leaves the backpack, as the count of 1 at the end
    // confirms.
    EXPECT_FALSE(humanoid->DropItem.Try(medkit));
    EXPECT_TRUE(log.contains("No object template named 'Pickup_Medkit'"));
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(inventory->GetItemCount("Medkit"), 1);
}

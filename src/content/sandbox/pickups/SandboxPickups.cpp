/*
 * Puts items into the sandbox scene in one pass. The database gets its directory first, because
 * the pickup templates, the two rows and the spawner look items up by name or walk its list. One
 * shared set of templates then feeds the player's drops, the rows and the spawner, and the
 * interface is built last. Parts of the player that already exist are kept, so a player set up
 * elsewhere gets what it lacks and nothing twice.
 */
#include "content/sandbox/pickups/SandboxPickups.h"

#include "content/kit/AssetRoot.h"
#include "content/kit/Materials.h"
#include "content/kit/Pieces.h"
#include "content/sandbox/SandboxScene.h"
#include "content/sandbox/SandboxSounds.h"
#include "content/sandbox/pickups/PickupTemplates.h"
#include "content/sandbox/pickups/SandboxInventoryHud.h"
#include "content/sandbox/pickups/SpawnerButton.h"
#include "framework/core/Player.h"
#include "framework/equipment/EquipmentSelection.h"
#include "framework/hud/InventoryHudDump.h"
#include "framework/hud/UIManager.h"
#include "framework/items/Inventory.h"
#include "framework/items/InventoryHumanoidControl.h"
#include "framework/items/ItemDatabase.h"
#include "framework/items/ItemPickup.h"
#include "framework/items/ItemSpawner.h"
#include "framework/items/PhysicsItemDropWorld.h"
#include "framework/items/StartupInventory.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace hf::sandbox
{

namespace
{

using Travane::ItemContainerFlags;

// The player's own layer is taken out, so the player's body doesn't count as a wall when an item
// is dropped.
constexpr uint32_t kWalls = LayerMask::DefaultRaycastLayers & ~LayerMask::layerBit(SandboxPlayerLayer);

// Both ends of the range get the same count, so the amount is fixed: some("Bandage", 4) can give
// nothing but 4.
Travane::ItemGenerator some(const char* item, int count)
{
    Travane::ItemGenerator g;
    g.Name = item;
    g.CountRangeMin = g.CountRangeMax = count;
    return g;
}

// A knife at hand, and a few supplies to sort.
std::vector<Travane::ItemContainerStartupItems> startupItems()
{
    // The container names must match those equipPlayer gives the new inventory, or the items have
    // nowhere to go.
    return {{"Holster", {some("Knife", 1), some("Flashlight", 1)}},
            {"Backpack", {some("9mm Ammo", 48), some("Medkit", 2), some("Bandage", 4), some("Frag Grenade", 2)}}};
}

// Looks each component up before adding it. Without a player the function does nothing, and the
// rest of the sandbox's items are still built.
void equipPlayer(Scene& scene, const std::shared_ptr<const PickupTemplates>& templates)
{
    Travane::Player* player = scene.findObjectOfType<Travane::Player>(true);
    if (!player)
        return;
    GameObject& body = player->gameObject();
    Travane::Inventory* inventory = body.getComponent<Travane::Inventory>();
    if (!inventory)
    {
        inventory = &body.addComponent<Travane::Inventory>([](Travane::Inventory& i) {
            i.m_InitialContainers = {{"Holster", ItemContainerFlags::Holster, 6, false, {}, {}},
                                     {"Backpack", ItemContainerFlags::Storage, 18, false, {}, {}}};
        });
        // Added along with a new inventory and not otherwise, so a player that brought its own
        // inventory doesn't receive the starting items on top.
        body.addComponent<Travane::StartupInventory>([](Travane::StartupInventory& s) { s.m_ItemContainersStartupItems = startupItems(); });
    }
    if (!player->m_Inventory)
        player->m_Inventory = Ref<Travane::Inventory>(inventory);
    // The first callback picks the template for an item's name, the second hands the dropped item
    // itself to the new pickup, so the pickup holds that item and not a fresh one. The first one
    // captures the shared pointer by value: it keeps the templates alive for drops long after the
    // build has returned.
    auto world = std::make_shared<Travane::PhysicsItemDropWorld>(
        scene, [templates](const std::string& name) { return templates->forPickup(name); },
        [](GameObject& pickup, const Travane::ItemPtr& item) {
            if (Travane::ItemPickup* p = pickup.getComponent<Travane::ItemPickup>())
                p->SetItem(item);
        });
    Travane::InventoryHumanoidControl* control = body.getComponent<Travane::InventoryHumanoidControl>();
    if (!control)
        control = &body.addComponent<Travane::InventoryHumanoidControl>([&](Travane::InventoryHumanoidControl& c) {
            c.m_WallsLayer = kWalls;
            c.m_DropOffset = {0.0f, 1.0f, 0.8f};
        });
    // Set outside the initializer above, so a control that was already on the body gets a drop
    // world too, unless it has one.
    if (!control->m_DropWorld)
        control->m_DropWorld = world;
    if (!body.getComponent<Travane::EquipmentSelection>())
        body.addComponent<Travane::EquipmentSelection>(
            [](Travane::EquipmentSelection& e) { e.m_HolsterContainerName = "Holster"; });
}

// Two rows across the yard, in the database's order.
void pickupRows(Scene& scene, const PickupTemplates& templates)
{
    // Created before the database is checked, so the "Pickups" object exists even when it stays
    // empty.
    GameObject& rows = scene.createObject("Pickups");
    const Travane::ItemDatabase* database = Travane::ItemDatabase::Instance();
    if (!database)
        return;
    const auto& items = database->Items();
    // Rounded up, so an odd item goes to the first row: 7 items give (7 + 1) / 2 = 4, rows of 4
    // and 3. With no items this is 0, but the loop that takes the remainder by it never runs.
    const int perRow = (int(items.size()) + 1) / 2;
    for (int i = 0; i < int(items.size()); ++i)
    {
        const TemplateRef t = templates.forItem(items[size_t(i)]->Name());
        // The place comes from the index, so an item without a template leaves a gap and the
        // others keep their spots.
        if (!t)
            continue;
        // With 4 per row, item 5 is in column 1 of the second row: x = 5.0 + 1.2 = 6.2, z = -4.4.
        const Vec3 at{5.0f + 1.2f * float(i % perRow), 0.06f, i < perRow ? -3.0f : -4.4f};
        scene.instantiate(*t, at, Quat::euler(0.0f, 90.0f, 0.0f), &rows.transform());
    }
}

// A pad the spawner scatters a round of supplies over, and the button on its post.
void spawnerArea(Scene& scene, const PickupTemplates& templates)
{
    const auto pad = kit::material("SpawnerPad", Color(0.2f, 0.24f, 0.3f), Color(0.02f, 0.04f, 0.08f));
    GameObject& area = kit::object(scene, "ItemSpawnerArea", nullptr, {15.0f, 0.0f, -7.5f});
    kit::mesh(area, Meshes::box({4.0f, 0.02f, 4.0f}), pad, kit::NoShadows);
    GameObject& volume = kit::child(area.transform(), "SpawnVolume", {0.0f, 0.8f, 0.0f});
    // A trigger, so pickups and the player pass through it. The box is 3.2 wide on a pad of 4.0,
    // which leaves a margin of 0.4 on each side.
    volume.addComponent<BoxCollider>([](BoxCollider& b) {
        b.size = {3.2f, 0.6f, 3.2f};
        b.isTrigger = true;
    });
    kit::sound(volume, {.spatialBlend = 0.8f});
    Travane::Examples::ItemSpawner& spawner =
        volume.addComponent<Travane::Examples::ItemSpawner>([&](Travane::Examples::ItemSpawner& s) {
            s.m_SpawnType = Travane::Examples::ItemSpawnSuccesion::Random;
            // A name without a template is left out, so the list can be shorter than the one
            // written here.
            for (const char* item : {"Medkit", "Bandage", "9mm Ammo", "5.56 Ammo", "Frag Grenade", "12 Gauge Shells",
                                     "Molotov Cocktail", "Knife"})
                if (TemplateRef t = templates.forItem(item))
                    s.m_ItemsToSpawn.push_back({t, 1});
            s.m_RandomRotation = {0.0f, 180.0f, 0.0f};
            s.m_ItemDestroyDelay = 40.0f;
            s.m_CanSpawnDelay = 3.0f;
            s.m_StartSpawnAudio = frameworkSound(scene.runtime(), "switch_fire");
            s.m_EndSpawnAudio = frameworkSound(scene.runtime(), "switch_click");
        });
    const auto metal = kit::material("SpawnerPost", Color(0.45f, 0.5f, 0.56f));
    const auto signal = kit::material("SpawnerSignal", Color(0.2f, 0.6f, 0.9f), Color(0.1f, 0.35f, 0.6f));
    // Beside the pad: its edge is at x = -2.0, the post reaches from -2.7 to -2.5.
    GameObject& post = kit::block(area.transform(), "SpawnerPost", {-2.6f, 0.6f, 0.0f}, {0.2f, 1.2f, 0.2f}, metal);
    GameObject& button = kit::block(post.transform(), "SpawnerButton", {0, 0.65f, 0}, {0.3f, 0.2f, 0.3f}, signal);
    button.addComponent<SpawnerButton>([&](SpawnerButton& b) {
        b.m_InteractionText = "Spawn supplies";
        b.m_Spawner = Ref<Travane::Examples::ItemSpawner>(spawner);
        b.m_InteractionAudio.RaycastStartAudio = frameworkSound(scene.runtime(), "gaze");
    });
}

} // namespace

void buildSandboxPickups(Scene& scene)
{
    // The runner points the database at the asset root; a scene built
    // without it finds the database there too.
    if (!Travane::ItemDatabase::Instance())
        if (const std::string root = assetPath(scene.runtime(), ""); !root.empty())
            Travane::ItemDatabase::SetResourceDirectory(root);
    Travane::InstallInventoryHudDump(scene.runtime());
    // Shared because the drop callback in equipPlayer holds on to the templates; the rows and the
    // spawner borrow them during the build.
    auto templates = std::make_shared<const PickupTemplates>(makePickupTemplates(scene.runtime()));
    equipPlayer(scene, templates);
    pickupRows(scene, *templates);
    spawnerArea(scene, *templates);
    if (Travane::UIManager* root = scene.findObjectOfType<Travane::UIManager>(true))
        buildSandboxInventoryHud(scene, *root);
}

} // namespace hf::sandbox

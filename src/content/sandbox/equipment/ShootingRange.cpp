/*
 * Lays out a shooting range around the player's start and reports its state for dumps.
 * buildShootingRange places the firing line, the ringed target boards, a wall for each listed
 * surface and a table of pickups, under one root object. Boards and walls are placed by yaw and
 * distance from the start, where yaw 0 is +z and 90 is +x. Separately, installShootingRangeDump
 * registers a callback that finds the targets, flashlight, healing items and player in the active
 * scene and writes their values as JSON.
 */
#include "content/sandbox/equipment/ShootingRange.h"

#include "content/kit/Pieces.h"
#include "content/sandbox/equipment/SandboxEquipment.h"
#include "content/sandbox/equipment/ShootingTarget.h"
#include "framework/core/Player.h"
#include "framework/equipment/Flashlight.h"
#include "framework/equipment/HealingItem.h"
#include "framework/equipment/LightEffect.h"
#include "framework/items/EquipmentPickup.h"
#include "framework/items/Inventory.h"
#include "framework/items/ItemPickup.h"
#include "framework/world/SurfaceIdentity.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace hf::sandbox
{

namespace
{

using MaterialRef = std::shared_ptr<Material>;

constexpr float BoardWidth = 1.2f;
constexpr float BoardHeight = 1.6f;
constexpr float BoardThickness = 0.1f;

void surfaceOf(GameObject& o, const std::string& surface)
{
    o.addComponent<Travane::SurfaceIdentity>([&](Travane::SurfaceIdentity& s) { s.m_Surface = surface; });
}

// A board facing the start, its face `distance` metres from the start's eye
// along `yaw`, its centre at eye height.
void target(Transform& range, const ModelKit& models, const RangeMaterials& m, Vec3 start, float eye,
            const RangeTarget& at)
{
    // The distance is cut to whole metres, so 10.5 gives Target10m. The board carries this name
    // and dumpRange uses it as its key, so two targets must differ in whole metres or one entry
    // replaces the other.
    const std::string name = "Target" + std::to_string(int(at.distance)) + "m";
    const float rad = at.yaw * Mathf::Deg2Rad;
    // Half the thickness is added so that the face, not the centre, lies at the given distance:
    // for 10 m the centre is at 10.05 m.
    const float centre = at.distance + BoardThickness / 2;
    GameObject& stand =
        kit::child(range, name + "Stand", {start.x + centre * std::sin(rad), 0.0f, start.z + centre * std::cos(rad)});
    // Its local +z points away from the start, x along the board.
    stand.transform().setLocalRotation(Quat::euler(0.0f, at.yaw, 0.0f));
    Transform& s = stand.transform();
    // The posts reach from the ground to the board's lower edge. With an eye height of 1.6 that
    // edge is at 0.8, so each post is 0.8 high and centred at 0.4.
    for (float side : {-1.0f, 1.0f})
        kit::block(s, name + (side < 0 ? "PostL" : "PostR"), {side * 0.5f, (eye - BoardHeight / 2) / 2, 0.0f},
                   {0.08f, eye - BoardHeight / 2, 0.08f}, m.post);
    GameObject& board = kit::block(s, name, {0.0f, eye, 0.0f}, {BoardWidth, BoardHeight, BoardThickness}, m.board);
    surfaceOf(board, "Wood");
    board.addComponent<ShootingTarget>([&](ShootingTarget& t) { t.m_Distance = at.distance; });
    // Rings painted on its face.
    const float face = -(BoardThickness / 2 + 0.002f);
    for (int i = 0; i < 3; ++i)
    {
        const float d = 0.9f - 0.3f * float(i);
        kit::part(board.transform(), name + "Ring" + std::to_string(i + 1), models.cylinder,
                  {0.0f, 0.0f, face - 0.001f * float(i)}, {d, 0.002f, d}, i % 2 == 0 ? m.ring : m.board,
                  {90.0f, 0.0f, 0.0f}, kit::NoShadows);
    }
}

void firingLine(Transform& range, const RangeMaterials& m, Vec3 start)
{
    kit::block(range, "FiringLine", {start.x - 1.0f, 0.01f, start.z}, {0.12f, 0.02f, 3.0f}, m.line, false);
}

void surfaceWalls(Transform& range, const RangeMaterials& m, Vec3 start)
{
    constexpr float Radius = 12.0f;
    for (const SurfaceWall& w : SurfaceWalls)
    {
        const float rad = w.yaw * Mathf::Deg2Rad;
        const Vec3 at{start.x + Radius * std::sin(rad), 0.0f, start.z + Radius * std::cos(rad)};
        GameObject& o = kit::child(range, std::string(w.surface) + "WallMount", at);
        o.transform().setLocalRotation(Quat::euler(0.0f, w.yaw, 0.0f));
        // Its face towards the start.
        MaterialRef material = m.board;
        // A surface with no entry in m.surfaces keeps the board material but still carries its own
        // surface name. If a name is listed twice, the last entry wins.
        for (const auto& [surface, mat] : m.surfaces)
            if (surface == w.surface)
                material = mat;
        GameObject& wall = kit::block(o.transform(), std::string(w.surface) + "Wall", {0.0f, 1.25f, 0.0f},
                                      {1.4f, 2.5f, 0.3f}, material);
        surfaceOf(wall, w.surface);
    }
}

struct TableItem
{
    const char* item;
    float x;
    int count;
    Vec3 pose;   // Euler degrees on the table
    Vec3 centre; // of its collider, in the model's frame
    Vec3 size;
    bool healing = false;
};

// Here top is the height of the pickup's origin, with the item's lift already added. The result of
// buildTableModel decides the kind: an item with a model becomes an EquipmentPickup, and one
// without becomes an ItemPickup, the only branch that reads count.
void pickup(Transform& table, const ModelKit& models, const TableItem& i, float top)
{
    const std::string item = i.item;
    GameObject& o = kit::child(table, item + "TablePickup", {i.x, top, 0.0f});
    o.transform().setLocalRotation(Quat::euler(i.pose));
    o.addComponent<BoxCollider>([&](BoxCollider& c) {
        c.size = i.size;
        c.center = i.centre;
    });
    if (buildTableModel(models, o.transform(), item))
    {
        // The held model sits in view space; bring its grip over the spot.
        if (Transform* model = o.transform().child(0))
            model->setLocalPosition({});
        o.addComponent<Travane::EquipmentPickup>([&](Travane::EquipmentPickup& p) {
            p.m_Item = item;
            p.m_InteractionText = "Pick up {0}";
            // Healing items go to the backpack, where the heal key finds them.
            p.m_TargetContainers = i.healing ? Travane::ItemContainerFlags::Storage
                                             : Travane::ItemContainerFlags::Holster | Travane::ItemContainerFlags::Storage;
        });
        return;
    }
    // Ammunition: a small box of rounds.
    kit::part(o.transform(), item + "Box", models.box, i.centre, i.size * 0.9f, models.plastic, {}, kit::NoShadows);
    o.addComponent<Travane::ItemPickup>([&](Travane::ItemPickup& p) {
        p.m_Item = item;
        p.m_ItemCount = i.count;
        p.m_InteractionText = "Pick up {0}";
    });
}

// Along x, its top at 0.85 m: what the hands hold, muzzles away from the
// side the player stands (+z), then the rounds.
void weaponsTable(Transform& range, const ModelKit& models, const RangeMaterials& m, Vec3 start)
{
    GameObject& table = kit::child(range, "WeaponsTable", {start.x + 4.0f, 0.0f, start.z - 3.0f});
    Transform& t = table.transform();
    kit::block(t, "TableTop", {0.0f, 0.82f, 0.0f}, {4.2f, 0.06f, 0.9f}, m.table);
    for (float x : {-1.95f, 1.95f})
        for (float z : {-0.38f, 0.38f})
            kit::block(t, "Leg", {x, 0.4f, z}, {0.08f, 0.8f, 0.08f}, m.table);
    // The 90 degrees about z lay an item on its side, so its x size becomes its height; the 180
    // about y turn its muzzle away from the player's side.
    const Vec3 onSide{0.0f, 180.0f, 90.0f};
    const Vec3 ammo{0.2f, 0.1f, 0.14f};
    const TableItem items[] = {
        {"Revolver", -1.7f, 1, onSide, {0.0f, -0.01f, 0.09f}, {0.05f, 0.14f, 0.26f}},
        {"Assault Rifle", -1.3f, 1, onSide, {0.0f, -0.02f, 0.16f}, {0.06f, 0.2f, 0.85f}},
        {"Shotgun", -0.9f, 1, onSide, {0.0f, -0.01f, 0.16f}, {0.06f, 0.15f, 0.9f}},
        {"Flashlight", -0.45f, 1, onSide, {0.0f, 0.0f, 0.04f}, {0.06f, 0.06f, 0.22f}},
        {"Medkit", 0.0f, 1, {90.0f, 0.0f, 0.0f}, {}, {0.2f, 0.14f, 0.06f}, true},
        {"Bandage", 0.45f, 1, {}, {}, {0.08f, 0.06f, 0.06f}, true},
        {"Compass", 0.7f, 1, {}, {}, {0.07f, 0.016f, 0.07f}},
        {"9mm Ammo", 0.95f, 24, {}, {0.0f, 0.05f, 0.0f}, ammo},
        {".357 Ammo", 1.25f, 18, {}, {0.0f, 0.05f, 0.0f}, ammo},
        {"5.56 Ammo", 1.55f, 60, {}, {0.0f, 0.05f, 0.0f}, ammo},
        {"12 Gauge Shells", 1.9f, 16, {}, {0.0f, 0.05f, 0.0f}, ammo},
    };
    for (const TableItem& i : items)
    {
        // Lying items rest on their side's half width.
        const float flat = std::max(i.size.y / 2 - i.centre.y, 0.0f);
        // The lift depends on which side faces down. The medkit, turned about x, uses half its z
        // size, 0.03; the revolver, turned about z, half its x size, 0.025, so its origin sits at
        // 0.875. These two cases ignore the collider's centre, which must be 0 along that axis. An
        // upright ammo box gets 0.1 / 2 - 0.05 = 0, as its origin is already at its base.
        const float lift = i.pose.x != 0.0f ? i.size.z / 2 : i.pose.z != 0.0f ? i.size.x / 2 : flat;
        pickup(t, models, i, 0.85f + lift);
    }
}

// An empty marker: its presence among the runtime's services tells that the dump callback is
// already registered.
class RangeDumpInstalled : public RuntimeService
{};

void dumpItems(const Scene& scene, nlohmann::json& state)
{
    nlohmann::json& items = state["SandboxItems"];
    if (const auto* f = scene.findObjectOfType<Travane::Flashlight>(true))
    {
        const Travane::LightEffect* light = f->m_FlashlightSettings.Light.get();
        // The light reference may be null, in which case both light flags are reported as false.
        items["Flashlight"] = {{"switchedOn", f->SwitchedOn()},
                               {"battery", f->Battery()},
                               {"lightPlaying", light && light->IsPlaying()},
                               {"lightsOn", light && light->LightsEnabled()}};
    }
    for (const auto* h : scene.findObjectsOfType<Travane::HealingItem>(true))
        items[h->CorrespondingItemName()] = {{"healing", h->IsHealing()}};
    // Without a player or its inventory the "carried" entry is left out altogether, rather than
    // filled with zeros.
    if (const auto* player = scene.findObjectOfType<Travane::Player>(true); player && player->Inventory())
        for (const char* name : {"Medkit", "Bandage", "9mm Ammo"})
            items["carried"][name] = player->Inventory()->GetItemCount(name);
}

void dumpRange(const Scene& scene, nlohmann::json& state)
{
    dumpItems(scene, state);
    nlohmann::json& r = state["ShootingRange"];
    for (const ShootingTarget* t : scene.findObjectsOfType<ShootingTarget>(true))
        r[t->gameObject().name()] = {{"distance", t->m_Distance},
                                     {"hits", t->Hits()},
                                     {"damage", t->Damage()},
                                     {"lastDamage", t->LastDamage()}};
}

} // namespace

// Only start's x and z are read; the range stands on y = 0 of the root, and eye is a height above
// that. Eye must exceed half a board's height, 0.8, or the target posts have no length.
void buildShootingRange(Transform& root, const ModelKit& models, const RangeMaterials& m, Vec3 start,
                        float eye)
{
    GameObject& range = kit::child(root, "ShootingRange");
    Transform& r = range.transform();
    firingLine(r, m, start);
    for (const RangeTarget& t : RangeTargets)
        target(r, models, m, start, eye, t);
    surfaceWalls(r, m, start);
    weaponsTable(r, models, m, start);
}

void installShootingRangeDump(Runtime& runtime)
{
    // With no dump registry there is nothing to register with. The second test makes repeated
    // calls harmless, as a second callback would only write the same entries again.
    auto* registry = runtime.service<DumpRegistry>();
    if (!registry || runtime.service<RangeDumpInstalled>())
        return;
    runtime.addService<RangeDumpInstalled>();
    Runtime* rt = &runtime;
    // The callback keeps a plain pointer to the runtime, so the runtime must outlive its use. The
    // active scene is looked up at each dump, because it can change after installation, and other
    // scenes add nothing.
    registry->addStateContributor([rt](nlohmann::json& state) {
        if (const Scene* scene = rt->scenes().activeScene(); scene && scene->name() == "Sandbox")
            dumpRange(*scene, state);
    });
}

} // namespace hf::sandbox

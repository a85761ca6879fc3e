/*
 * Builds small mazes for generation tests. Room templates are put together from child objects and
 * colliders, and MazeScene loads a scene whose single root object carries the spawner, an optional
 * surface and the generator. The constructor first writes the options that live in static members
 * and seeds Random, because loading the scene calls build at once. The generator is added last,
 * since it takes references to the other two components.
 */
#pragma once
// A maze scene in miniature: a generator object with DungeonGenerator,
// SpawnNPCManager and a NavMeshSurface, and room templates of 10 m with four
// walls and four door frames in the generator's side order. Solid rooms
// carry box colliders (a floor slab, walls 3 m high, doors 2 m wide), so the
// bake has something to walk on; plain rooms are only objects.
#include "generation/DungeonGenerator.h"
#include "generation/RoomBehaviour.h"
#include "generation/SpawnNPCManager.h"
#include "level/GameplayWaveSimulator.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"

#include <functional>
#include <string>
#include <vector>

namespace hf::test
{

inline constexpr float kRoom = 10.0f;

inline void box(GameObject& parent, const std::string& name, Vec3 centre, Vec3 size)
{
    GameObject& o = parent.scene().createObject(name, &parent.transform());
    o.transform().setLocalPosition(centre);
    o.addComponent<BoxCollider>([&](BoxCollider& b) { b.size = size; });
}

// Side k's wall or door frame, at the room's edge on that side.
inline GameObject& side(GameObject& room, int k, bool door, bool solid)
{
    // Indexed by k: 0 is the -z edge, 1 the +z edge, 2 the -x edge and 3 the +x edge, each 5 m
    // from the room's centre. Reordering the entries would put walls and doors on the wrong sides.
    static const Vec3 centres[4] = {{0, 0, -kRoom / 2}, {0, 0, kRoom / 2}, {-kRoom / 2, 0, 0}, {kRoom / 2, 0, 0}};
    GameObject& o = room.scene().createObject((door ? "Door" : "Wall") + std::to_string(k), &room.transform());
    o.transform().setLocalPosition(centres[k]);
    if (!solid)
        return o;
    // Sides 0 and 1 run along x, sides 2 and 3 along z. The two lambdas below swap the axes to
    // suit, so each piece is described once by its length, height and distance along the side.
    const bool alongX = k < 2;
    auto size = [&](float length, float height) {
        return alongX ? Vec3{length, height, 0.3f} : Vec3{0.3f, height, length};
    };
    auto along = [&](float d, float y) { return alongX ? Vec3{d, y, 0} : Vec3{0, y, d}; };
    if (!door)
    {
        box(o, "Solid", along(0, 1.5f), size(kRoom, 3.0f));
        return o;
    }
    // In a 10 m room each piece is (10 - 2) / 2 = 4 m long and centred 3 m from the middle, so it
    // covers 1 m to 5 m and leaves the 2 m gap. The lintel fills heights 2.5 m to 3 m above it.
    const float piece = (kRoom - 2.0f) / 2;
    box(o, "Left", along(-(kRoom - piece) / 2, 1.5f), size(piece, 3.0f));
    box(o, "Right", along((kRoom - piece) / 2, 1.5f), size(piece, 3.0f));
    box(o, "Lintel", along(0, 2.75f), size(2.0f, 0.5f));
    return o;
}

inline TemplateRef roomTemplate(const std::string& name, bool solid = false,
                                std::function<void(GameObject&)> extra = {})
{
    return makeTemplate(name, [=](GameObject& root) {
        // The slab is 0.2 m thick and centred at -0.1 m, so its top lies at y = 0, level with the
        // foot of the walls.
        if (solid)
            box(root, "Floor", {0, -0.1f, 0}, {kRoom, 0.2f, kRoom});
        std::vector<Ref<GameObject>> walls, doors;
        for (int k = 0; k < 4; ++k)
            walls.emplace_back(side(root, k, false, solid));
        for (int k = 0; k < 4; ++k)
            doors.emplace_back(side(root, k, true, solid));
        root.addComponent<RoomBehaviour>([&](RoomBehaviour& r) {
            r.walls = walls;
            r.doors = doors;
        });
        // Runs after the sides and RoomBehaviour exist, so a test's addition can use or change
        // them.
        if (extra)
            extra(root);
    });
}

inline DungeonGenerator::Rule rule(TemplateRef room, Vec2Int min = {0, 0}, Vec2Int max = {1000, 1000},
                                   bool obligatory = false)
{
    return {std::move(room), min, max, obligatory};
}

struct MazeOptions
{
    int mazeSize = 3;
    uint64_t seed = 1;
    int startPos = 0;
    bool solid = false;
    bool bake = false;
    int npcIndex = 0;
    std::vector<DungeonGenerator::Rule> rules; // empty: one plain (or solid) "Room" everywhere
};

struct MazeScene
{
    Runtime rt;
    Scene* scene = nullptr;
    DungeonGenerator* generator = nullptr;
    SpawnNPCManager* spawner = nullptr;
    NavMeshSurface* surface = nullptr;

    explicit MazeScene(MazeOptions o = {})
    {
        GameplayWaveSimulator::mazeSize = o.mazeSize;
        SpawnNPCManager::npcIndex = o.npcIndex;
        Random::setSeed(o.seed);
        if (o.rules.empty())
            o.rules.push_back(rule(roomTemplate("Room", o.solid)));
        // The options are captured by value because the stored builder outlives the constructor's
        // argument. It also holds this, so the fixture must stay at its address while the scene
        // can be loaded.
        rt.scenes().registerScene({"maze", -1, [this, o](Scene& s) { build(s, o); }});
        rt.scenes().loadSceneNow("maze");
    }

    void build(Scene& s, const MazeOptions& o)
    {
        scene = &s;
        Scene::Batch batch(s);
        GameObject& root = s.createObject("Generator");
        spawner = &root.addComponent<SpawnNPCManager>([](SpawnNPCManager& m) {
            m.npcs.push_back(makeTemplate("Enemy", [](GameObject& e) { e.setTag("Enemy"); }));
        });
        // Without bake, surface stays null and the generator's mazeNavigationPath is left unset.
        if (o.bake)
            surface = &root.addComponent<NavMeshSurface>();
        generator = &root.addComponent<DungeonGenerator>([&](DungeonGenerator& g) {
            g.startPos = o.startPos;
            g.rooms = o.rules;
            g.offset = {kRoom, kRoom};
            g.spawnNpc = Ref<SpawnNPCManager>(spawner);
            if (surface)
                g.mazeNavigationPath = Ref<NavMeshSurface>(surface);
        });
    }

    const std::vector<DungeonGenerator::BuiltRoom>& rooms() const { return generator->builtRooms(); }
    const DungeonGenerator::BuiltRoom* roomAt(int cell) const
    {
        for (const auto& r : rooms())
            if (r.cell == cell)
                return &r;
        return nullptr;
    }
};

} // namespace hf::test

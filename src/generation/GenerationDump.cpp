/*
 * Turns the generated maze and its enemy into JSON for the state dump. Installing registers one
 * callback with the dump registry; whenever that runs, it looks up the active scene and reads the
 * generator, the props of its rooms and the spawner. Nothing is cached, so the output shows the
 * objects as they are at that moment.
 */
#include "generation/GenerationDump.h"

#include "generation/DungeonGenerator.h"
#include "generation/RoomsPropsGenerator.h"
#include "generation/SpawnNPCManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/StateDump.h"

#include <nlohmann/json.hpp>

namespace hf
{

namespace
{

// Gathers the names from the generators in the room and its children into one flat array. Props
// that no longer exist are left out, and a room without props gives an empty array rather than
// null.
nlohmann::json propsOf(const GameObject& room)
{
    nlohmann::json props = nlohmann::json::array();
    for (RoomsPropsGenerator* generator : room.getComponentsInChildren<RoomsPropsGenerator>(true))
        for (const Ref<GameObject>& prop : generator->placed())
            if (prop)
                props.push_back(prop->name());
    return props;
}

nlohmann::json roomsOf(const DungeonGenerator& generator)
{
    nlohmann::json rooms = nlohmann::json::array();
    for (const DungeonGenerator::BuiltRoom& built : generator.builtRooms())
    {
        // The generator's list can outlast its rooms, so an entry whose object is gone is skipped
        // before its name is read.
        if (!built.object)
            continue;
        nlohmann::json room;
        room["name"] = built.object->name();
        room["cell"] = built.cell;
        room["open"] = built.open;
        room["props"] = propsOf(*built.object);
        rooms.push_back(std::move(room));
    }
    return rooms;
}

nlohmann::json spawnerOf(const SpawnNPCManager& spawner)
{
    nlohmann::json s;
    s["npcIndex"] = SpawnNPCManager::npcIndex;
    if (GameObject* enemy = spawner.spawned().get())
    {
        s["enemy"] = enemy->name();
        s["enemyPath"] = objectPath(*enemy);
        s["enemyPosition"] = dumpVec3(enemy->transform().position());
    }
    else
        s["enemy"] = nullptr;
    return s;
}

// Marks a runtime whose dump already has the maze's fields.
class GenerationDumpInstalled : public RuntimeService
{};

} // namespace

void dumpGenerationState(const Scene& scene, nlohmann::json& state)
{
    if (const DungeonGenerator* generator = scene.findObjectOfType<DungeonGenerator>(true))
    {
        nlohmann::json& g = state["DungeonGenerator"];
        g["size"] = {generator->size.x, generator->size.y};
        g["startPos"] = generator->startPos;
        g["rooms"] = roomsOf(*generator);
        // The empty test must come first, as back() on an empty board is undefined. False
        // therefore means either no walk or one that stopped early.
        g["walkReachedLastCell"] = !generator->board.empty() && generator->board.back().visited;
    }
    if (const SpawnNPCManager* spawner = scene.findObjectOfType<SpawnNPCManager>(true))
        state["SpawnNPCManager"] = spawnerOf(*spawner);
}

void installGenerationDump(Runtime& runtime)
{
    auto* registry = runtime.service<DumpRegistry>();
    // The marker service makes a second call on the same runtime return here; otherwise each maze
    // load would add another callback writing the same fields.
    if (!registry || runtime.service<GenerationDumpInstalled>())
        return;
    runtime.addService<GenerationDumpInstalled>();
    // Captures the runtime rather than a scene, so a dump after a scene change reads the new
    // active scene. The runtime must outlive the callback.
    registry->addStateContributor([&runtime](nlohmann::json& state) {
        if (const Scene* scene = runtime.scenes().activeScene())
            dumpGenerationState(*scene, state);
    });
}

} // namespace hf

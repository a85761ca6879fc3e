/*
 * Turns the room files into generator rules, then hangs the generator and its helpers on one
 * "Maze" object. loadMazeData comes first and returns the first LayoutError it meets; its MazeData
 * goes to buildMaze. There the spawner and surface are added before the generator that refers to
 * them, and the components that refer to the generator come after it.
 */
#include "content/maze/MazeBuild.h"

#include "content/EnemyTemplates.h"
#include "content/maze/MazeCollectibles.h"
#include "content/maze/MazeLooks.h"
#include "content/maze/MazeProps.h"
#include "content/maze/MazePropsAtRest.h"
#include "content/maze/MazeRoomData.h"
#include "content/maze/MazeRooms.h"
#include "content/maze/MazeTour.h"
#include "generation/SpawnNPCManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshSurface.h"

#include <algorithm>
#include <map>
#include <thread>

namespace hf
{

namespace
{

// The start room: the first obligatory rule on cell 0.
const RoomRuleLine* startRule(const std::vector<RoomRuleLine>& rules)
{
    // A rule covers cell 0 when 0 lies within both its ranges, ends included: x from -1 to 2
    // counts, x from 1 to 3 does not. The first match in table order wins, and the result points
    // into `rules`, so that vector must outlive it.
    for (const RoomRuleLine& r : rules)
        if (r.obligatory && r.minX <= 0 && r.maxX >= 0 && r.minY <= 0 && r.maxY >= 0)
            return &r;
    return nullptr;
}

std::vector<TemplateRef> chosenEnemy()
{
    // One slot per enemy kind, with only the chosen one filled, so npcIndex still finds its
    // template at its own position: index 2 fills slot 2 and leaves the others empty. An index out
    // of range leaves them all empty.
    std::vector<TemplateRef> npcs(static_cast<size_t>(kEnemyKindCount));
    const int i = SpawnNPCManager::npcIndex;
    if (i >= 0 && i < kEnemyKindCount)
        npcs[size_t(i)] = makeEnemyTemplate(EnemyKind(i));
    return npcs;
}

} // namespace

MazeDataResult loadMazeData(const std::string& directory, std::shared_ptr<const MazeLooks> looks)
{
    const std::string rulesFile = directory + "/rules.txt";
    RoomRulesResult lines = loadRoomRules(rulesFile);
    if (auto* e = std::get_if<LayoutError>(&lines))
        return *e;
    const auto& ruleLines = std::get<std::vector<RoomRuleLine>>(lines);
    const RoomRuleLine* start = startRule(ruleLines);
    if (!start)
        return LayoutError{rulesFile, 0, "no obligatory rule puts a start room on cell 0"};

    // Made once and handed to every room template, so the rooms share the same prop templates.
    const std::vector<TemplateRef> props = makeMazePropTemplates(looks);
    std::map<std::string, TemplateRef> templates;
    MazeData data;
    for (const RoomRuleLine& line : ruleLines)
    {
        // The lookup adds an empty entry the first time a room name appears. A room named by
        // several rules is therefore read and built once, and its rules share one template.
        TemplateRef& room = templates[line.room];
        if (!room)
        {
            MazeRoomResult look = loadMazeRoom(directory + "/" + line.room + ".txt");
            if (auto* e = std::get_if<LayoutError>(&look))
                return *e;
            const MazeRoomLook& l = std::get<MazeRoomLook>(look);
            if (&line == start)
            {
                if (!l.hasPlayerStart())
                    return LayoutError{directory + "/" + line.room + ".txt", 0,
                                       "the start room has no player start 'P' in its furniture"};
                data.playerStart = l.playerStart();
            }
            room = makeMazeRoomTemplate(l, looks, props);
        }
        data.rules.push_back({room, {line.minX, line.minY}, {line.maxX, line.maxY}, line.obligatory});
    }
    return data;
}

MazeObjects buildMaze(Scene& scene, const MazeData& data, const MazeSetup& setup)
{
    MazeObjects out;
    GameObject& root = scene.createObject("Maze");
    out.root = &root;
    out.spawner = &root.addComponent<SpawnNPCManager>(
        [&](SpawnNPCManager& s) { s.npcs = setup.enemies.empty() ? chosenEnemy() : setup.enemies; });
    out.surface = &root.addComponent<NavMeshSurface>([&](NavMeshSurface& n) {
        // Door openings are 2.2 m high: the agent's clearance must stay
        // below that by more than two voxels.
        n.settings.agentHeight = 1.7f;
        n.settings.agentRadius = 0.4f;
        n.settings.workerThreads = setup.bakeThreads;
    });
    // Comes after the spawner and surface because it takes references to both, and before the
    // collectibles and tour, which need its pointer.
    out.generator = &root.addComponent<DungeonGenerator>([&](DungeonGenerator& g) {
        g.rooms = data.rules;
        g.offset = {kMazeRoomSide, kMazeRoomSide};
        g.spawnNpc = Ref<SpawnNPCManager>(out.spawner);
        g.mazeNavigationPath = Ref<NavMeshSurface>(out.surface);
    });
    out.collectibles = &root.addComponent<MazeCollectibles>(
        [&](MazeCollectibles& c) { c.generator = Ref<DungeonGenerator>(out.generator); });
    out.tour = &root.addComponent<MazeTour>([&](MazeTour& t) {
        t.generator = Ref<DungeonGenerator>(out.generator);
        t.shots = setup.tourShots;
        t.tourCamera = setup.tourCamera;
    });
    root.addComponent<MazePropsAtRest>();
    return out;
}

int mazeBakeThreads()
{
    // hardware_concurrency may return 0 when the count is unknown; that case bakes on the calling
    // thread, as one core does. Two cores give 2 threads, eight give 4.
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 1 ? int(std::min(cores, 4u)) : 0;
}

} // namespace hf

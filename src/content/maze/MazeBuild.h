#pragma once
// The maze level's generator object from the room files: the rule table
// with one room template per look, the enemy spawner, the navigation
// surface, and the components that finish the maze once it is built (its
// documents and coins, the tour's cameras).
//
//   auto data = loadMazeData(assetPath(rt, "rooms"), makeMazeLooks());
//   MazeObjects maze = buildMaze(scene, std::get<MazeData>(data), {.tourShots = ...});
//
// The maze itself is laid out when the generator object is created: within
// the scene's build, once the batch closes, after the objects built before it.
#include "content/kit/LevelLayout.h"
#include "generation/DungeonGenerator.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace hf
{

class MazeCollectibles;
class MazeTour;
class NavMeshSurface;
class SpawnNPCManager;
struct MazeLooks;

struct MazeData
{
    std::vector<DungeonGenerator::Rule> rules;
    // Where the player stands: in the start room, which the rule table puts on cell 0.
    Vec3 playerStart{};
};

using MazeDataResult = std::variant<MazeData, LayoutError>;

// Reads `<directory>/rules.txt` and every room file it names.
MazeDataResult loadMazeData(const std::string& directory, std::shared_ptr<const MazeLooks> looks);

struct MazeSetup
{
    // The tour's virtual cameras, placed over rooms once the maze exists.
    std::vector<Ref<Transform>> tourShots;
    Ref<Transform> tourCamera; // starts where the first shot is
    // Navigation bake threads; 0: the calling thread.
    int bakeThreads = 0;
    // Enemy templates by SpawnNPCManager::npcIndex; empty: the game's five,
    // only the chosen one built.
    std::vector<TemplateRef> enemies;
};

struct MazeObjects
{
    GameObject* root = nullptr; // "Maze"
    DungeonGenerator* generator = nullptr;
    SpawnNPCManager* spawner = nullptr;
    NavMeshSurface* surface = nullptr;
    MazeCollectibles* collectibles = nullptr;
    MazeTour* tour = nullptr;
};

MazeObjects buildMaze(Scene& scene, const MazeData& data, const MazeSetup& setup = {});

// The bake threads for this machine: a few when it has cores to spare,
// none where it has one.
int mazeBakeThreads();

} // namespace hf

#pragma once
// The maze's fields in a dump's "state": "DungeonGenerator" (size, startPos,
// rooms built with their cell, open sides and props) and "SpawnNPCManager"
// (npcIndex, the enemy made and where it stands). Absent outside the maze.
#include <nlohmann/json_fwd.hpp>

namespace hf
{

class Runtime;
class Scene;

void dumpGenerationState(const Scene& scene, nlohmann::json& state);
// Adds dumpGenerationState of the active scene to the runtime's
// DumpRegistry, once per runtime (nothing when it has no registry).
void installGenerationDump(Runtime& runtime);

} // namespace hf

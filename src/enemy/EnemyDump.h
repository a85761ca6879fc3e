#pragma once
// The enemy in the state dump, under "enemy": its object path, position,
// state ("patrol", "idle", "chase", "kill", "held"), agent speed and
// destination, patrol target and the four flags. Null when the level has no
// enemy.
#include <nlohmann/json_fwd.hpp>

namespace hf
{

class Runtime;

void dumpEnemyState(nlohmann::json& state);
// Adds it to the runtime's DumpRegistry (nothing when it has none). Reads
// only NPC_Behave::instance, so one call serves every scene.
void installEnemyDump(Runtime& runtime);

} // namespace hf

#pragma once
// Adds the framework player's equipment to the state dump under
// "Equipment": the equipped item, the equipment item holding it, the
// magazine and the reserve of a held firearm, its fire mode, and whether
// the player aims and reloads. Once per runtime.
#include <nlohmann/json_fwd.hpp>

namespace hf
{
class Runtime;
}

namespace Travane
{

class Player;

void DumpEquipment(Player& player, nlohmann::json& state);
void InstallEquipmentDump(hf::Runtime& runtime);

} // namespace Travane

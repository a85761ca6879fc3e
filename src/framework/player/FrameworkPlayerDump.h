#pragma once
// The framework player in the state dump, each part under its class name
// (absent when the active scene has no framework player):
//   PlayerMovement  position (feet, world), velocity, grounded, stance
//                   ("standing", "crouching", "prone"), height (capsule)
//   Player          activities (the running ones, by name), moveInput,
//                   lookInput, paused, viewLocked
//   PlayerVitals    health, stamina, alive
//   PlayerCamera    pitch, yaw (degrees), fieldOfView (vertical, degrees)
#include <nlohmann/json_fwd.hpp>

namespace hf
{
class Runtime;
}

namespace Travane
{

class Player;

void DumpFrameworkPlayer(Player& player, nlohmann::json& state);
// Adds the contributor to the runtime's DumpRegistry once (nothing without
// one). It looks the player up at each dump, so it stays valid across loads.
void InstallFrameworkPlayerDump(hf::Runtime& runtime);

} // namespace Travane

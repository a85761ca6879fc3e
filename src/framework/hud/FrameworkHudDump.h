#pragma once
// State-dump key "FrameworkHud": every display widget by what it is
// (crosshair, health bar, ammunition display, ...) with the value it shows,
// so scripts can check the interface.
#include <nlohmann/json_fwd.hpp>

namespace hf
{
class Runtime;
class Scene;
} // namespace hf

namespace Travane
{

void DumpFrameworkHud(hf::Scene& scene, nlohmann::json& state);
// Once per runtime; the dump's registry must exist.
void InstallFrameworkHudDump(hf::Runtime& runtime);

} // namespace Travane

#pragma once
// Adds the framework's world and interface to the state dump: "PoolingManager"
// (each pool's size and copies in use), "SurfaceManager" (the surfaces and
// the effects played last), "PlayerInteraction" (the object in view and the
// interaction held) and "UIManager" (the visible panels). Once per runtime.
#include <nlohmann/json_fwd.hpp>

namespace hf
{
class Runtime;
class Scene;
} // namespace hf

namespace Travane
{

void DumpFrameworkWorld(const hf::Scene& scene, nlohmann::json& state);
void InstallFrameworkWorldDump(hf::Runtime& runtime);

} // namespace Travane

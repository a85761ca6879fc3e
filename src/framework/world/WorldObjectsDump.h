#pragma once
// Adds the world's damageable objects and projectiles to the state dump:
// "ExplosiveBarrel" and "DestructibleObject" (how many stand, by name),
// "ShaftedProjectile" (in flight, stuck, lying, and what each spent one hit)
// and "Fire" (lit, burning). Once per runtime.
#include <nlohmann/json_fwd.hpp>

namespace hf
{
class Runtime;
class Scene;
} // namespace hf

namespace Travane
{

void DumpWorldObjects(const hf::Scene& scene, nlohmann::json& state);
void InstallWorldObjectsDump(hf::Runtime& runtime);

} // namespace Travane

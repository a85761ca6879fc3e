#pragma once
// Adds the sandbox's training dummy to the state dump: "TrainingDummy" with
// its health, deaths, whether it is down and the hits each hitbox took. Once
// per runtime.
#include <nlohmann/json_fwd.hpp>

namespace hf
{
class Runtime;
class Scene;
} // namespace hf

namespace hf::sandbox
{

void dumpSandboxWorld(const Scene& scene, nlohmann::json& state);
void installSandboxWorldDump(Runtime& runtime);

} // namespace hf::sandbox

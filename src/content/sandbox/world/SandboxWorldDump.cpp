/*
 * Writes the training dummy's state and the fire pit's lit count into the JSON state dump.
 * installSandboxWorldDump adds a contributor to the runtime's DumpRegistry, and that contributor
 * hands the active scene to dumpSandboxWorld each time it is called. An object the scene lacks
 * leaves its key out altogether.
 */
#include "content/sandbox/world/SandboxWorldDump.h"

#include "content/sandbox/world/FirePit.h"
#include "content/sandbox/world/TrainingDummy.h"
#include "framework/core/Entity.h"
#include "framework/world/Hitbox.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"

#include <nlohmann/json.hpp>

namespace hf::sandbox
{

namespace
{
// Holds no data: its presence among the runtime's services marks the contributor as added, so a
// second install returns early.
class SandboxWorldDumpInstalled : public RuntimeService
{};
} // namespace

void dumpSandboxWorld(const Scene& scene, nlohmann::json& state)
{
    if (const auto* dummy = scene.findObjectOfType<TrainingDummy>(true))
    {
        nlohmann::json& d = state["TrainingDummy"];
        const auto* entity = dummy->gameObject().getComponent<Travane::Entity>();
        // Without an Entity this reads 0, the same as a dead dummy.
        d["health"] = dumpFloat(entity ? entity->Health.Get() : 0.0f);
        d["deaths"] = dummy->Deaths();
        d["down"] = dummy->Down();
        nlohmann::json hits = nlohmann::json::object();
        int total = 0;
        for (const Travane::Hitbox* hitbox : dummy->gameObject().getComponentsInChildren<Travane::Hitbox>(true))
        {
            // Keyed by object name: two hitboxes on objects of one name share an entry and the
            // later wins, while total counts both.
            hits[hitbox->gameObject().name()] = hitbox->HitsTaken();
            total += hitbox->HitsTaken();
        }
        d["hits"] = hits;
        d["totalHits"] = total;
    }
    if (const auto* pit = scene.findObjectOfType<FirePit>(true))
        state["FirePit"] = {{"timesLit", pit->TimesLit()}};
}

void installSandboxWorldDump(Runtime& runtime)
{
    auto* registry = runtime.service<DumpRegistry>();
    if (!registry || runtime.service<SandboxWorldDumpInstalled>())
        return;
    runtime.addService<SandboxWorldDumpInstalled>();
    Runtime* rt = &runtime;
    registry->addStateContributor([rt](nlohmann::json& state) {
        if (const Scene* scene = rt->scenes().activeScene())
            dumpSandboxWorld(*scene, state);
    });
}

} // namespace hf::sandbox

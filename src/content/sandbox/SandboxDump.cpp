/*
 * Registers a callback that adds the sandbox objects' state to a dump whenever the active scene is
 * named "Sandbox". Installing leaves a marker service on the runtime, so building the scene again
 * doesn't register it twice.
 */
#include "content/sandbox/SandboxDump.h"

#include "content/sandbox/HoldSwitch.h"
#include "content/sandbox/ReadableNote.h"
#include "content/sandbox/SandboxDoor.h"
#include "content/sandbox/VitalsZone.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"

#include <nlohmann/json.hpp>

namespace hf::sandbox
{

namespace
{

// Holds no data; its presence among the runtime's services is the record that the callback is
// registered.
class SandboxDumpInstalled : public RuntimeService
{};

// Reports one door, one switch and one note, and leaves out the key of a kind that isn't found.
// Zones are keyed by object name, so two with the same name would share one entry; with no zones
// the key holds an empty object.
void dumpSandbox(const Scene& scene, nlohmann::json& state)
{
    nlohmann::json& s = state["Sandbox"];
    if (const auto* door = scene.findObjectOfType<SandboxDoor>(true))
        s["doorOpen"] = door->IsOpen();
    if (const auto* button = scene.findObjectOfType<HoldSwitch>(true))
        s["switchFired"] = button->TimesFired();
    if (const auto* note = scene.findObjectOfType<ReadableNote>(true))
        s["noteRead"] = note->TimesRead();
    nlohmann::json zones = nlohmann::json::object();
    for (const VitalsZone* zone : scene.findObjectsOfType<VitalsZone>(true))
        zones[zone->gameObject().name()] = zone->EntitiesInside();
    s["zones"] = zones;
}

} // namespace

void installSandboxDump(Runtime& runtime)
{
    auto* registry = runtime.service<DumpRegistry>();
    // Without a registry no marker is added, so a later call can still install.
    if (!registry || runtime.service<SandboxDumpInstalled>())
        return;
    runtime.addService<SandboxDumpInstalled>();
    Runtime* rt = &runtime;
    // Keeps the runtime and looks up the scene at each dump, since the scene of the first install
    // may be gone by then.
    registry->addStateContributor([rt](nlohmann::json& state) {
        if (const Scene* scene = rt->scenes().activeScene(); scene && scene->name() == "Sandbox")
            dumpSandbox(*scene, state);
    });
}

} // namespace hf::sandbox

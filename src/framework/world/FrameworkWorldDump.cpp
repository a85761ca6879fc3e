/*
 * Installing registers one contributor with the runtime's dump registry; at each dump it takes the
 * scene active at that moment and passes it to DumpFrameworkWorld. That looks up one object for
 * each of four sections and hands it to a helper that writes the section under its own key. A
 * section whose object is not in the scene is left out, so a reader must allow for absent keys.
 * The helpers only read the game's state.
 */
#include "framework/world/FrameworkWorldDump.h"

#include "framework/core/Player.h"
#include "framework/hud/Panel.h"
#include "framework/hud/UIManager.h"
#include "framework/player/InteractiveObject.h"
#include "framework/player/PlayerInteraction.h"
#include "framework/world/PoolingManager.h"
#include "framework/world/SurfaceManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"

#include <nlohmann/json.hpp>

#include <map>

namespace Travane
{

namespace
{

// An empty marker: its presence among the runtime's services means the contributor is already
// registered.
class FrameworkWorldDumpInstalled : public hf::RuntimeService
{};

void DumpPools(const PoolingManager& pools, nlohmann::json& state)
{
    nlohmann::json& p = state["PoolingManager"];
    // By id, so the dump reads the same run after run.
    std::map<std::string, const ObjectPool*> sorted;
    for (const auto& [id, pool] : pools.Pools())
        sorted.emplace(id, pool.get());
    // Summed over all pools for the total, next to each pool's own count.
    int inUse = 0;
    nlohmann::json list = nlohmann::json::object();
    for (const auto& [id, pool] : sorted)
    {
        list[id] = {{"size", pool->CurrentSize()}, {"max", pool->MaxSize()}, {"inUse", pool->InUseCount()}};
        inUse += pool->InUseCount();
    }
    p["pools"] = int(sorted.size());
    p["inUse"] = inUse;
    p["queuedReleases"] = pools.QueuedReleases();
    p["byId"] = list;
}

void DumpSurfaces(const SurfaceManager& surfaces, nlohmann::json& state)
{
    nlohmann::json& s = state["SurfaceManager"];
    nlohmann::json names = nlohmann::json::array();
    for (const SurfaceInfoPtr& surface : surfaces.m_Surfaces)
        names.push_back(surface->Name);
    s["surfaces"] = names;
    // Reads as an empty string when no default surface is set.
    s["default"] = surfaces.DefaultSurface() ? surfaces.DefaultSurface()->Name : "";
    s["effectsPlayed"] = surfaces.EffectsPlayed();
    s["recentEffects"] = surfaces.RecentEffects();
}

// Turns no object into an empty name, so the keys using it are written either way and keep their
// type.
std::string ObjectName(const InteractiveObject* object) { return object ? object->gameObject().name() : ""; }

void DumpInteraction(const PlayerInteraction& interaction, nlohmann::json& state)
{
    nlohmann::json& i = state["PlayerInteraction"];
    // Stays null when there is no player, no raycast result, or a result without an interactive
    // object; name and text are then both empty.
    const InteractiveObject* inView = nullptr;
    // The cast is there to call Player() through a const reference; nothing is changed through it.
    if (auto* player = const_cast<PlayerInteraction&>(interaction).Player())
        if (const RaycastInfoPtr& info = player->RaycastInfo.Get())
            inView = info->InteractiveObject.get();
    i["inView"] = ObjectName(inView);
    i["inViewText"] = inView ? inView->InteractionText.Get() : "";
    i["interacting"] = ObjectName(interaction.InteractedObject());
    // Progress belongs to the object being interacted with, not the one in view, and reads 0 when
    // there is none.
    i["progress"] = hf::dumpFloat(
        interaction.InteractedObject() ? interaction.InteractedObject()->InteractionProgress.Get() : 0.0f);
}

void DumpInterface(const UIManager& root, nlohmann::json& state)
{
    nlohmann::json& u = state["UIManager"];
    nlohmann::json open = nlohmann::json::array();
    // The behaviours are of mixed types: the cast picks out the panels and gives null for the
    // rest, and hidden panels are skipped.
    for (const auto& behaviour : root.Behaviours())
        if (const auto* panel = dynamic_cast<const Panel*>(behaviour.get()); panel && panel->IsVisible())
            open.push_back(panel->gameObject().name());
    u["attached"] = root.Player() != nullptr;
    u["openPanels"] = open;
}

} // namespace

void DumpFrameworkWorld(const hf::Scene& scene, nlohmann::json& state)
{
    if (const auto* pools = scene.findObjectOfType<PoolingManager>(true))
        DumpPools(*pools, state);
    if (const auto* surfaces = scene.findObjectOfType<SurfaceManager>(true))
        DumpSurfaces(*surfaces, state);
    if (const auto* interaction = scene.findObjectOfType<PlayerInteraction>(true))
        DumpInteraction(*interaction, state);
    if (const auto* root = scene.findObjectOfType<UIManager>(true))
        DumpInterface(*root, state);
}

void InstallFrameworkWorldDump(hf::Runtime& runtime)
{
    auto* registry = runtime.service<hf::DumpRegistry>();
    // Without a registry this returns before the marker is added, so a later call can still
    // install once there is one. With the marker present, a second contributor would only write
    // the same sections again.
    if (!registry || runtime.service<FrameworkWorldDumpInstalled>())
        return;
    runtime.addService<FrameworkWorldDumpInstalled>();
    hf::Runtime* rt = &runtime;
    // The runtime is captured rather than a scene, so dumps follow scene changes; with no active
    // scene nothing is written.
    registry->addStateContributor([rt](nlohmann::json& state) {
        if (const hf::Scene* scene = rt->scenes().activeScene())
            DumpFrameworkWorld(*scene, state);
    });
}

} // namespace Travane

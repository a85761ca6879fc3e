/*
 * Adds the state of barrels, destructible props, projectiles and fires to the runtime's JSON state
 * dump. InstallWorldObjectsDump registers a contributor that calls DumpWorldObjects on the active
 * scene, which counts objects by their current state and writes one entry per type.
 */
#include "framework/world/WorldObjectsDump.h"

#include "framework/world/DestructibleObject.h"
#include "framework/world/ExplosiveBarrel.h"
#include "framework/world/Fire.h"
#include "framework/world/ShaftedProjectile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"

#include <nlohmann/json.hpp>

namespace Travane
{

namespace
{

// Carries no data; its presence among the runtime's services marks the contributor as installed.
class WorldObjectsDumpInstalled : public hf::RuntimeService
{};

template <class T>
nlohmann::json StandingNames(const std::vector<T*>& objects)
{
    // Starts as an explicit array so that an empty list is written as [] and not null.
    nlohmann::json names = nlohmann::json::array();
    for (const T* o : objects)
        names.push_back(o->gameObject().name());
    return names;
}

void DumpProjectiles(const hf::Scene& scene, nlohmann::json& state)
{
    int flying = 0, stuck = 0, lying = 0;
    nlohmann::json hits = nlohmann::json::array();
    for (const ShaftedProjectile* p : scene.findObjectsOfType<ShaftedProjectile>(true))
    {
        // Projectiles not yet launched are in none of the counts.
        if (!p->IsLaunched())
            continue;
        if (!p->IsDone())
        {
            ++flying;
            continue;
        }
        // A finished projectile is either stuck or lying, and each adds one name, so "hit" has as
        // many entries as the two counts together.
        p->IsStuck() ? ++stuck : ++lying;
        hits.push_back(p->HitObjectName());
    }
    state["ShaftedProjectile"] = {{"flying", flying}, {"stuck", stuck}, {"lying", lying}, {"hit", hits}};
}

} // namespace

void DumpWorldObjects(const hf::Scene& scene, nlohmann::json& state)
{
    std::vector<const ExplosiveBarrel*> barrels;
    for (const ExplosiveBarrel* b : scene.findObjectsOfType<ExplosiveBarrel>(true))
        if (!b->Exploded())
            barrels.push_back(b);
    state["ExplosiveBarrel"] = {{"standing", int(barrels.size())}, {"names", StandingNames(barrels)}};
    std::vector<const DestructibleObject*> props;
    for (const DestructibleObject* d : scene.findObjectsOfType<DestructibleObject>(true))
        if (!d->Destroyed())
            props.push_back(d);
    state["DestructibleObject"] = {{"standing", int(props.size())}, {"names", StandingNames(props)}};
    DumpProjectiles(scene, state);
    int lit = 0, burning = 0;
    for (const Fire* f : scene.findObjectsOfType<Fire>(true))
    {
        // The two flags are counted independently, so one fire can add to both.
        lit += f->IsLit();
        burning += f->IsBurning();
    }
    state["Fire"] = {{"lit", lit}, {"burning", burning}};
}

void InstallWorldObjectsDump(hf::Runtime& runtime)
{
    auto* registry = runtime.service<hf::DumpRegistry>();
    // A repeated call returns here, which keeps a second contributor from being added.
    if (!registry || runtime.service<WorldObjectsDumpInstalled>())
        return;
    runtime.addService<WorldObjectsDumpInstalled>();
    hf::Runtime* rt = &runtime;
    registry->addStateContributor([rt](nlohmann::json& state) {
        // The scene is looked up at each dump, so the result follows scene changes; with no active
        // scene the state is left untouched.
        if (const hf::Scene* scene = rt->scenes().activeScene())
            DumpWorldObjects(*scene, state);
    });
}

} // namespace Travane

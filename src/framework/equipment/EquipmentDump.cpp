/*
 * Writes a snapshot of the player's equipment into a JSON state object. The installer registers a
 * callback that looks up the active scene's player at each dump, so it follows scene changes;
 * without a scene or player it adds nothing.
 */
#include "framework/equipment/EquipmentDump.h"

#include "framework/core/Player.h"
#include "framework/equipment/ProjectileWeapon.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"

#include <nlohmann/json.hpp>

namespace Travane
{

namespace
{

// Holds no data: its presence among the runtime's services marks the contributor as registered.
class EquipmentDumpInstalled : public hf::RuntimeService
{};

const char* FireModeName(int mode)
{
    switch (FireMode(mode))
    {
    case FireMode::Safety: return "Safety";
    case FireMode::SemiAuto: return "SemiAuto";
    case FireMode::Burst: return "Burst";
    case FireMode::FullAuto: return "FullAuto";
    default: return "None";
    }
}

} // namespace

void DumpEquipment(Player& player, nlohmann::json& state)
{
    nlohmann::json& e = state["Equipment"];
    const ItemPtr& item = player.EquippedItem.Get();
    EquipmentItem* held = player.ActiveEquipmentItem.Get().get();
    e["item"] = item ? item->Name() : "";
    e["equipmentItem"] = held ? held->gameObject().name() : "";
    e["aiming"] = player.Aim.Active();
    e["reloading"] = player.Reload.Active();
    // The cast gives null both for no held item and for one that is not a projectile weapon; the
    // entry is then written as an explicit null.
    auto* weapon = dynamic_cast<ProjectileWeapon*>(held);
    if (!weapon)
    {
        e["weapon"] = nullptr;
        return;
    }
    const ProjectileWeapon::AmmoInfo ammo = weapon->CurrentAmmoInfo.Get();
    e["weapon"] = {{"magazine", ammo.CurrentInMagazine},
                   {"reserve", ammo.CurrentInStorage},
                   {"magazineSize", weapon->MagazineSize()},
                   {"fireMode", FireModeName(weapon->SelectedFireMode)}};
}

void InstallEquipmentDump(hf::Runtime& runtime)
{
    auto* registry = runtime.service<hf::DumpRegistry>();
    // Without a registry the marker is not added either, so a later call can still install.
    if (!registry || runtime.service<EquipmentDumpInstalled>())
        return;
    runtime.addService<EquipmentDumpInstalled>();
    hf::Runtime* rt = &runtime;
    registry->addStateContributor([rt](nlohmann::json& state) {
        if (const hf::Scene* scene = rt->scenes().activeScene())
            if (Player* player = scene->findObjectOfType<Player>())
                DumpEquipment(*player, state);
    });
}

} // namespace Travane

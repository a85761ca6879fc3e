/*
 * Takes a snapshot of a held item's ammunition state for the weapon display. The dynamic cast
 * decides: an item that is not a ProjectileWeapon gives no value.
 */
#include "framework/hud/HeldWeaponAmmo.h"

#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/ProjectileWeapon.h"

namespace Travane
{

std::optional<HeldWeaponAmmo> ReadProjectileWeapon(EquipmentItem& item)
{
    auto* weapon = dynamic_cast<ProjectileWeapon*>(&item);
    if (!weapon)
        return std::nullopt;
    HeldWeaponAmmo ammo;
    ammo.AmmoEnabled = weapon->AmmoEnabled();
    ammo.CurrentInMagazine = weapon->CurrentAmmoInfo.Get().CurrentInMagazine;
    ammo.CurrentInStorage = weapon->CurrentAmmoInfo.Get().CurrentInStorage;
    ammo.MagazineSize = weapon->MagazineSize();
    ammo.Reloading = weapon->IsReloading();
    // A weapon without a handler still gives its counts; only Item stays empty.
    if (weapon->EHandler)
        ammo.Item = weapon->EHandler->Item();
    return ammo;
}

} // namespace Travane

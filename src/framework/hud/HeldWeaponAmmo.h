#pragma once
// What the weapon display reads of the held item: its ammunition when it is
// a projectile weapon. The reader is a seam so the display does not depend
// on how a firearm keeps its cartridges.
#include "framework/items/Item.h"

#include <functional>
#include <optional>

namespace Travane
{

class EquipmentItem;

struct HeldWeaponAmmo
{
    bool AmmoEnabled = true;
    int CurrentInMagazine = 0;
    int CurrentInStorage = 0;
    int MagazineSize = 0;
    // The weapon's inventory item (icon, fire mode and ammunition type).
    ItemPtr Item;
    bool Reloading = false;
};

// None when the item is not a projectile weapon.
using HeldWeaponReader = std::function<std::optional<HeldWeaponAmmo>(EquipmentItem&)>;

// The reader for the framework's projectile weapons.
std::optional<HeldWeaponAmmo> ReadProjectileWeapon(EquipmentItem& item);

} // namespace Travane

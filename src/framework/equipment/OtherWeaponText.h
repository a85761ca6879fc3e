#pragma once
// Settings of the melee, throwing and launcher weapons as text, one file per
// weapon under assets/OtherWeapons/ (the gun files have a folder and a
// reader of their own). Each line is a setting and its value; '#' starts a
// comment:
//
//   weapon Knife                  the definition's name
//   kind Melee                    Melee, Throwing or Launcher (before the settings)
//   item Knife                    inventory item it holds (default: the name)
//   Equipping.Duration 0.4
//   Melee.DamageType Cut          Generic Cut Hit Stab Bullet Explosion Fire
//   Melee.ImpactEffect Slash      a surface effect's name
//   Melee.SwingSelection Sequence Random RandomExcludeLast Sequence
//   Swing name=Slash cooldown=0.5 castDelay=0.25 radius=0.2 damage=25 impact=20 anim=0 speed=1
//   Throwing.ThrowVelocity 14
//   Launching.LaunchSpeed 40
//
// Names follow the settings' fields (MeleeWeaponInfo.h, ThrowingWeaponInfo.h,
// LauncherInfo.h; Shooting.* and Reloading.* for a launcher's magazine and
// reload). Booleans are true or false; vectors are comma-separated without
// spaces. Hit masks, templates and sounds are scene data, set by the builder.
#include "framework/equipment/EquipmentItemInfo.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Travane
{

enum class OtherWeaponKind
{
    Melee,
    Throwing,
    Launcher,
};

struct OtherWeaponDefinition
{
    std::string name;
    std::string item;
    OtherWeaponKind kind = OtherWeaponKind::Melee;
    // A MeleeWeaponInfo, ThrowingWeaponInfo or LauncherInfo, by kind.
    std::shared_ptr<EquipmentItemInfo> info;
};

// Errors read "file:line: reason"; a file with errors gives no definition.
std::optional<OtherWeaponDefinition> ParseOtherWeaponText(std::string_view text, const std::string& fileName,
                                                          std::vector<std::string>& errors);

// Every "*.txt" of the folder; none for a missing folder.
std::vector<OtherWeaponDefinition> LoadOtherWeaponFolder(const std::string& folder, std::vector<std::string>& errors);

} // namespace Travane

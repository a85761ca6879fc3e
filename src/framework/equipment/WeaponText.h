#pragma once
// Firearm settings as text, one file per weapon under the weapons folder
// (assets/Weapons/). Each line is a setting name and its value; '#' starts
// a comment:
//
//   weapon Pistol                     the definition's name
//   item Pistol                       inventory item it holds (default: the name)
//   Shooting.MagazineSize 12
//   Shooting.Modes SemiAuto Burst     fire modes offered (Safety SemiAuto Burst FullAuto)
//   Shooting.FireRateOverTime 0,1 1,1 a curve: time,value points joined by straight lines
//   Reloading.ReloadType Progressive  Once or Progressive
//   Projectile.RayCount 8
//   Projectile.RayImpact.DistanceCurve 0,1 0.8,0.5 1,0
//   Recoil.CameraRecoil.RecoilPattern -6,0.5 -7,-0.8    (vertical, horizontal) per second
//   Recoil.ViewModelRecoil.ShootForce rot=-4,0,0 pos=0,0,-3 distribution=1 jitter=0.2,0.2,0
//   Recoil.ViewModelRecoil.SpringData pos=0.1,0.1,0.1/0.3,0.3,0.3 rot=0.1,0.1,0.1/0.25,0.25,0.25
//   Recoil.CameraRecoil.ShootShake pos=0,0,0 rot=0.5,0.5,0.2 duration=0.2 speed=3
//   Shooting.HandlingCamForces delay=0 force=-1,0,0 distribution=2    (repeatable)
//   VFX.CasingEjection.SpawnVelocity 1.5,1,0
//
// Names follow the settings' fields (ProjectileWeaponInfo.h, GunSettings,
// ProjectileWeaponRecoilInfo.h, ProjectileWeaponVFXInfo.h). Booleans are
// true or false; vectors are comma-separated without spaces. Sounds and
// effect templates are not text: whoever builds the weapon sets them.
#include "framework/equipment/ProjectileWeaponInfo.h"
#include "framework/equipment/ProjectileWeaponRecoilInfo.h"
#include "framework/equipment/ProjectileWeaponVFXInfo.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Travane
{

struct WeaponDefinition
{
    std::string name;
    // The inventory item kind the gun holds.
    std::string item;
    std::shared_ptr<GunInfo> gun = std::make_shared<GunInfo>();
    std::shared_ptr<ProjectileWeaponRecoilInfo> recoil = std::make_shared<ProjectileWeaponRecoilInfo>();
    std::shared_ptr<ProjectileWeaponVFXInfo> vfx = std::make_shared<ProjectileWeaponVFXInfo>();
};

// Errors read "file:line: reason"; a file with errors gives no definition.
std::optional<WeaponDefinition> ParseWeaponText(std::string_view text, const std::string& fileName,
                                                std::vector<std::string>& errors);

// Every "*.txt" of the folder, by file name; none for a missing folder.
std::vector<WeaponDefinition> LoadWeaponFolder(const std::string& folder, std::vector<std::string>& errors);

} // namespace Travane

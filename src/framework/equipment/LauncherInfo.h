#pragma once
// Settings of a launcher (the crossbow): the projectile weapon's shooting
// and reloading, and the physical projectile each shot launches.
#include "framework/equipment/ProjectileWeaponInfo.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectTemplate.h"

namespace Travane
{

struct LaunchingInfo
{
    // Its root carries a Rigidbody and a ShaftedProjectile (or an Explosive).
    hf::TemplateRef Projectile;
    // In the launcher's orientation, from the use ray's origin.
    hf::Vec3 SpawnOffset;
    hf::Vec3 AngularVelocity;
    // Spread factor of the use ray.
    float LaunchSpread = 1.0f;
    float LaunchSpeed = 15.0f;
    // Seconds from the shot to the projectile's release.
    float LaunchDelay = 0.3f;
};

struct LauncherInfo : ProjectileWeaponInfo
{
    LaunchingInfo Launching;
};

} // namespace Travane

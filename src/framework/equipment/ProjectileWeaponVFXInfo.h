#pragma once
// What a projectile weapon shows when it fires and reloads. The templates
// are scene data (whoever builds the weapon models sets them); any may be
// absent.
#include "platform/core/Math.h"
#include "platform/core/ObjectTemplate.h"

namespace Travane
{

struct ProjectileWeaponVFXInfo
{
    struct ParticleEffectsInfo
    {
        hf::TemplateRef MuzzleFlash;
        // Local position under the muzzle.
        hf::Vec3 MuzzleFlashOffset;
        // (min, max) uniform scale.
        hf::Vec2 MuzzleFlashRandomScale;
        // ± range of each local Euler angle, degrees.
        hf::Vec3 MuzzleFlashRandomRot;
        hf::TemplateRef Tracer;
        // In the muzzle's axes, when not aiming.
        hf::Vec3 TracerOffset;
    };

    struct CasingEjectionInfo
    {
        // Must carry a rigid body.
        hf::TemplateRef Casing;
        float SpawnDelay = 0.0f;
        float CasingScale = 1.0f;
        // ± range of each angular velocity component.
        float Spin = 0.0f;
        // In the ejection point's axes.
        hf::Vec3 SpawnOffset;
        hf::Vec3 AimSpawnOffset;
        // In the weapon object's axes.
        hf::Vec3 SpawnVelocity;
    };

    struct MagazineEjectionInfo
    {
        hf::TemplateRef Magazine;
        float SpawnDelay = 0.0f;
        // Force and torque in the magazine's own axes.
        hf::Vec3 MagazineVelocity;
        hf::Vec3 MagazineAngularVelocity;
    };

    ParticleEffectsInfo ParticleEffects;
    CasingEjectionInfo CasingEjection;
    MagazineEjectionInfo MagazineEjection;
};

} // namespace Travane

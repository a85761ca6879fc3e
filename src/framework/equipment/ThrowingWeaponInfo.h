#pragma once
// Settings of a throwing weapon (a grenade, a molotov): what is thrown, when
// in the throw animation it leaves the hand, and how fast.
#include "framework/equipment/DelayedSound.h"
#include "framework/equipment/EquipmentItemInfo.h"
#include "framework/player/ViewMotionModules.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectTemplate.h"

#include <vector>

namespace Travane
{

struct ThrowingWeaponInfo : EquipmentItemInfo
{
    struct ThrowingInfo
    {
        // Its root carries a Rigidbody and an Explosive or a ShaftedProjectile.
        hf::TemplateRef Projectile;
        // Seconds into the throw (at speed 1) at which the projectile leaves.
        float SpawnDelay = 1.0f;
        // Seconds into the throw (at speed 1) at which the hand model hides.
        float ModelDisableDelay = 0.9f;
        // In the weapon's orientation, from the use ray's origin.
        hf::Vec3 SpawnOffset;
        float ThrowVelocity = 15.0f;
        float AngularSpeed = 0.0f;
        // Left behind where the throw starts (a pin, a lighter's spark).
        hf::TemplateRef ObjectToSpawn;
        hf::Vec3 ObjectToSpawnOffset;
        float AnimThrowSpeed = 1.0f;
        std::vector<DelayedSound> ThrowAudio;
        std::vector<DelayedCameraForce> ThrowCamForces;
    };

    ThrowingInfo Throwing;
};

} // namespace Travane

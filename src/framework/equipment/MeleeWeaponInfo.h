#pragma once
// Settings of a melee weapon: what its swings hit and how, and the swings
// themselves. One asset per weapon kind.
#include "framework/core/ItemSelection.h"
#include "framework/core/SpringForces.h"
#include "framework/core/DamageInfo.h"
#include "framework/equipment/DelayedSound.h"
#include "framework/equipment/EquipmentItemInfo.h"
#include "framework/world/SurfaceInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Travane
{

struct SwingData
{
    std::string SwingName = "Strong Attack";
    // Seconds before the next swing may start.
    float Cooldown = 1.0f;
    // Seconds from the start of the swing to its hit test.
    float CastDelay = 0.4f;
    float CastRadius = 0.2f;
    float HitDamage = 15.0f;
    float HitImpact = 30.0f;
    int AnimationIndex = 0;
    float AnimationSpeed = 1.0f;
    DelayedSound SwingAudio;
    DelayedSound HitAudio;
    RecoilForce SwingCamForces;
    RecoilForce HitCamForces;
};

struct MeleeWeaponInfo : EquipmentItemInfo
{
    struct MeleeSettingsInfo
    {
        uint32_t HitMask = 0;
        float MaxHitDistance = 1.5f;
        SurfaceEffects ImpactEffect = SurfaceEffects::Slash;
        Travane::DamageType DamageType = Travane::DamageType::Hit;
        bool CanContinuouslyAttack = false;
        // After ResetSwingsDelay seconds without a swing the next one is the
        // first of the list again.
        bool ResetSwingsIfNotUsed = false;
        float ResetSwingsDelay = 1.0f;
        ItemSelection::Method SwingSelection = ItemSelection::Method::RandomExcludeLast;
        std::vector<SwingData> Swings;
    };

    MeleeSettingsInfo MeleeSettings;
};

} // namespace Travane

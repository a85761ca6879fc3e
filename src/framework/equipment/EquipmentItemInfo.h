#pragma once
// Settings asset shared by every kind of equipment item: when it may be
// used, how long equipping and unequipping take, and how it aims. Item
// kinds extend it with their own groups.
#include "framework/core/SoundPlayer.h"
#include "framework/equipment/DelayedSound.h"
#include "framework/player/ViewMotionModules.h"

#include <vector>

namespace Travane
{

struct ToggleWeaponStateModule
{
    // Seconds until the next action is allowed.
    float Duration = 0.6f;
    float AnimationSpeed = 1.0f;
    std::vector<DelayedSound> Audio;
    std::vector<DelayedCameraForce> CameraForces;
};

struct EquipmentItemInfo
{
    struct GeneralModule
    {
        bool UseWhileAirborne = false;
        bool UseWhileRunning = false;
        // A single use interrupts a reload.
        bool CanStopReloading = false;
        int CrosshairID = 0;
        float StaminaTakePerUse = 0.0f;
        float MovementSpeedMod = 1.0f;
    };

    struct AimingModule
    {
        bool Enabled = false;
        // Seconds an aim lasts at least before the next one may start.
        float AimThreshold = 0.0f;
        float AimCamHeadbobMod = 0.0f;
        float AimMovementSpeedMod = 0.0f;
        bool AimWhileAirborne = false;
        bool UseAimBlur = false;
        SoundPlayer AimSounds;
    };

    virtual ~EquipmentItemInfo() = default;

    GeneralModule General;
    ToggleWeaponStateModule Equipping;
    ToggleWeaponStateModule Unequipping;
    AimingModule Aiming;
};

} // namespace Travane

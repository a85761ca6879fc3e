#pragma once
// Settings of projectile weapons: how they shoot and reload, and for guns
// the rays they cast and what those rays do. One asset per weapon kind,
// shared by every weapon of that kind (its sound players remember their
// last pick).
#include "framework/core/SoundPlayer.h"
#include "framework/equipment/DelayedSound.h"
#include "framework/equipment/EquipmentItemInfo.h"
#include "framework/equipment/FireMode.h"
#include "framework/player/ViewMotionModules.h"
#include "platform/core/AnimationCurve.h"
#include "platform/physics/PhysicsTypes.h"

#include <initializer_list>
#include <vector>

namespace Travane
{

// A curve through the points with straight segments between them.
hf::AnimationCurve LinearCurve(std::initializer_list<hf::Vec2> points);
hf::AnimationCurve LinearCurve(const std::vector<hf::Vec2>& points);

struct ProjectileWeaponInfo : EquipmentItemInfo
{
    struct ShootingInfo
    {
        bool EnableAmmo = true;
        int MagazineSize = 30;
        // FireMode bits this weapon offers.
        int Modes = int(FireMode::SemiAuto);
        // Rate factor by continuous uses over the magazine size.
        hf::AnimationCurve FireRateOverTime = hf::AnimationCurve::constant(0.0f, 1.0f, 1.0f);
        // Seconds between semi-automatic shots.
        float FireDuration = 0.22f;
        int BurstLength = 3;
        float BurstDuration = 0.3f;
        float BurstPause = 0.35f;
        int RoundsPerMinute = 450;
        bool HasDryFireAnim = false;
        bool HasAlternativeFireAnim = false;
        float FireAnimationSpeed = 1.0f;
        SoundPlayer ShootAudio;
        SoundPlayer ShootTailAudio;
        SoundPlayer DryShootAudio;
        DelayedSound FireModeChangeAudio;
        std::vector<DelayedSound> HandlingAudio;
        std::vector<DelayedSound> CasingDropAudio;
        std::vector<DelayedCameraForce> HandlingCamForces;
    };

    struct ReloadingInfo
    {
        Travane::ReloadType ReloadType = Travane::ReloadType::Once;
        float ReloadStartDuration = 0.0f;
        // The whole reload for Once; per cartridge for Progressive.
        float ReloadDuration = 2.5f;
        float ReloadEndDuration = 0.0f;
        bool HasEmptyReload = false;
        float EmptyReloadDuration = 3.0f;
        bool ProgressiveEmptyReload = false;
        float ReloadAnimationSpeed = 1.0f;
        float EmptyReloadAnimationSpeed = 1.0f;
        // A reload that starts with a cartridge left keeps it in the chamber:
        // the weapon then holds one more than its magazine.
        bool RoundInChamber = false;
        std::vector<DelayedSound> ReloadSounds;
        std::vector<DelayedSound> ReloadStartSounds;
        std::vector<DelayedSound> ReloadEndSounds;
        std::vector<DelayedSound> EmptyReloadSounds;
        std::vector<DelayedCameraForce> ReloadLoopCamForces;
        std::vector<DelayedCameraForce> ReloadStartCamForces;
        std::vector<DelayedCameraForce> ReloadEndCamForces;
        std::vector<DelayedCameraForce> EmptyReloadLoopCamForces;
    };

    ShootingInfo Shooting;
    ReloadingInfo Reloading;
};

namespace GunSettings
{

struct HitscanImpact
{
    float m_MaxDamage = 15.0f;
    float m_MaxImpulse = 15.0f;
    // Factor on damage and impulse by distance over the maximum distance.
    hf::AnimationCurve m_DistanceCurve = LinearCurve({{0.0f, 1.0f}, {0.8f, 0.5f}, {1.0f, 0.0f}});
    float m_MaxDistance = 150.0f;

    float MaxDistance() const { return m_MaxDistance; }
};

struct Shooting
{
    uint32_t RayMask = hf::LayerMask::DefaultRaycastLayers;
    int RayCount = 1;
    float RaySpread = 1.0f;
    hf::AnimationCurve SpreadOverTime = hf::AnimationCurve::linear(0.0f, 0.8f, 1.0f, 1.0f);
    HitscanImpact RayImpact;
};

} // namespace GunSettings

struct GunInfo : ProjectileWeaponInfo
{
    GunSettings::Shooting Projectile;
};

} // namespace Travane

#pragma once
// Recoil settings of a projectile weapon: kicks on the held rig, kicks, a
// shake and a pattern on the camera, and the pull-back after a use.
#include "framework/core/SpringForces.h"
#include "framework/player/CameraPhysicsPreset.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Math.h"

#include <vector>

namespace Travane
{

struct ProjectileWeaponRecoilInfo
{
    struct WeaponRecoilModule
    {
        // Force factor by continuous uses over the magazine size.
        hf::AnimationCurve RecoilOverTime = hf::AnimationCurve::constant(0.0f, 1.0f, 1.0f);
        SpringSettings SpringData{{}, {}};
        RecoilForce ShootForce;
        RecoilForce AimShootForce;
        RecoilForce DryFireForce;
        RecoilForce ChangeFireModeForce;
    };

    struct CameraRecoilModule
    {
        float AimMultiplier = 0.75f;
        float RecoilPatternMultiplier = 1.0f;
        // Look degrees per second (vertical, horizontal) for the n-th
        // continuous use; the last entry holds for every later one.
        std::vector<hf::Vec2> RecoilPattern;
        bool HasRecoilControl = true;
        hf::AnimationCurve RecoilControlCurve = hf::AnimationCurve::constant(0.0f, 1.0f, 1.0f);
        float RecoilControlDelay = 1.0f;
        // (min, max) of the pull-back speed factor.
        hf::Vec2 RecoilControlSpeedRange{2.0f, 7.0f};
        float RecoilControlSpeedMod = 2.0f;
        SpringSettings SpringData{{}, {}};
        RecoilForce ShootForce;
        CameraShakeSettings ShootShake;
    };

    WeaponRecoilModule ViewModelRecoil;
    CameraRecoilModule CameraRecoil;
};

} // namespace Travane

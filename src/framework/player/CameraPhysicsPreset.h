#pragma once
// Every motion number of the player's camera rig, as one data asset: the
// motion states the camera picks from the movement activities, the sway,
// jump and landing kicks, the hit reaction and the explosion shake.
#include "framework/core/SpringForces.h"
#include "framework/player/ViewMotionModules.h"
#include "platform/core/AnimationCurve.h"

#include <vector>

namespace Travane
{

struct CameraMotionState
{
    Travane::SpringSettings SpringSettings = Travane::SpringSettings::Default();
    OffsetModule Offset;
    BobModule Bob;
    NoiseModule Noise;
    StepForceModule StepForce;
    std::vector<DelayedCameraForce> EnterForces;
    std::vector<DelayedCameraForce> ExitForces;
};

// The aim overlay: bob and noise only.
struct SimpleCameraMotionState
{
    BobModule Bob;
    NoiseModule Noise;
};

struct CameraShakeSettings
{
    hf::Vec3 PositionAmplitude;
    hf::Vec3 RotationAmplitude;
    // Strength over the shake's life, 0 (start) to 1 (end).
    hf::AnimationCurve Decay = hf::AnimationCurve::easeInOut(0.0f, 1.0f, 1.0f, 0.0f);
    // Seconds.
    float Duration = 2.0f;
    float Speed = 1.0f;

    CameraShakeSettings Clone() const { return *this; }
};

struct CameraPhysicsPreset
{
    struct FallImpactModule
    {
        // Minimum landing speed, and the speed of full strength (m/s).
        hf::Vec2 FallImpactRange{5.0f, 20.0f};
        SpringForce PosForce;
        SpringForce RotForce;
    };

    struct ShakesModule
    {
        Travane::SpringSettings ShakeSpringSettings = Travane::SpringSettings::Default();
        CameraShakeSettings ExplosionShake;
    };

    SwayModule Sway;
    JumpModule Jump;
    FallImpactModule FallImpact;
    SimpleSpringForce GetHitForce;
    ShakesModule CameraShakes;
    SimpleCameraMotionState AimState;
    CameraMotionState IdleState;
    CameraMotionState WalkState;
    CameraMotionState RunState;
    CameraMotionState CrouchState;
    CameraMotionState ProneState;
};

} // namespace Travane

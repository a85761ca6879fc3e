#pragma once
// Motion records shared by the camera's and the hands' procedural motion:
// a state's offset, bob, noise and step kicks, the look and strafe sway, the
// jump kick, and kicks to play after a delay. Scene data.
//
// Units: position amplitudes and forces are authored large and scaled down
// by the handlers (see CameraPhysicsHandler); rotations in degrees.
#include "framework/core/SpringForces.h"
#include "platform/core/Math.h"

namespace Travane
{

struct OffsetModule
{
    bool Enabled = false;
    hf::Vec3 PositionOffset;
    hf::Vec3 RotationOffset;
};

struct BobModule
{
    bool Enabled = false;
    // Radians per second (the stationary bob's phase speed).
    float BobSpeed = 0.0f;
    hf::Vec3 PositionAmplitude;
    hf::Vec3 RotationAmplitude;
};

struct NoiseModule
{
    bool Enabled = false;
    float MaxJitter = 0.0f;
    float NoiseSpeed = 0.0f;
    hf::Vec3 PosNoiseAmplitude;
    hf::Vec3 RotNoiseAmplitude;
};

struct StepForceModule
{
    bool Enabled = false;
    SpringForce PositionForce;
    SpringForce RotationForce;
};

struct SwayModule
{
    float LookInputMultiplier = 1.0f;
    float MaxLookInput = 1.0f;
    // Factor on every sway force while aiming.
    float AimMultiplier = 1.0f;
    hf::Vec3 LookPositionSway;
    hf::Vec3 LookRotationSway;
    hf::Vec3 StrafePositionSway;
    hf::Vec3 StrafeRotationSway;
    hf::Vec3 FallSway;
};

struct JumpModule
{
    bool Enabled = false;
    SpringForce PositionForce;
    SpringForce RotationForce;
};

// A rotation kick to play `Delay` seconds after it is queued.
struct DelayedCameraForce
{
    float Delay = 0.0f;
    SpringForce Force;
};

struct QueuedCameraForce
{
    DelayedCameraForce DelayedForce;
    // Game time at which it plays.
    float PlayTime = 0.0f;
};

} // namespace Travane

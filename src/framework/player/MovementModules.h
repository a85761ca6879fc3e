#pragma once
// The tuning records of the movement motor, set in the scene. Speeds in
// metres per second, lengths in metres, times in seconds, angles in degrees.
#include "platform/core/AnimationCurve.h"

namespace Travane
{

struct CoreMovementModule
{
    // Blend rate towards the target velocity while there is input, per second.
    float Acceleration = 5.0f;
    // Blend rate towards zero without input, per second.
    float Damping = 8.0f;
    // Share of Acceleration available in the air.
    float AirborneControl = 0.15f;
    // Step length with no movement state.
    float StepLength = 1.2f;
    float ForwardSpeed = 2.5f;
    float BackSpeed = 2.5f;
    float SideSpeed = 2.5f;
    // Speed multiplier by slope, evaluated at slope angle / slope limit.
    hf::AnimationCurve SlopeSpeedMult = hf::AnimationCurve::constant(0.0f, 1.0f, 1.0f);
    // Push into the ground per grounded frame, metres (not scaled by time).
    float AntiBumpFactor = 1.0f;
    // Share of upward speed reflected downward on hitting a ceiling.
    float HeadBounceFactor = 0.65f;
};

struct MovementStateModule
{
    virtual ~MovementStateModule() = default;

    bool Enabled = true;
    // Running: the absolute forward and side speed. Lowered states: a factor
    // on the base speed.
    float SpeedMultiplier = 4.5f;
    float StepLength = 1.9f;
};

struct LowerHeightStateModule : MovementStateModule
{
    float ControllerHeight = 1.0f;
    // After entering the state, the height may not be lowered again for this long.
    float TransitionDuration = 0.3f;
};

struct JumpStateModule
{
    bool Enabled = true;
    // Apex height.
    float JumpHeight = 1.0f;
    // Wait after a landing before the next jump.
    float JumpTimer = 0.3f;
};

struct SlidingStateModule
{
    bool Enabled = false;
    // Slope angle above which the character slides.
    float SlideTreeshold = 32.0f;
    // Slide acceleration factor.
    float SlideSpeed = 15.0f;
};

} // namespace Travane

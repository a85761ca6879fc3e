#pragma once
// How a held item moves in the hands: its resting pose, the sway from looking
// and strafing, the jump and landing kicks, the step kicks and one motion
// state per stance. One asset per item kind, shared by its equipment items.
//
// Units: state offsets, bob and noise are authored large and scaled down by
// EquipmentPhysicsHandler (positions far more than rotations); rotations in
// degrees, forces in the springs' per-step units.
#include "framework/core/SpringForces.h"
#include "framework/player/ViewMotionModules.h"
#include "platform/core/Math.h"

namespace Travane
{

struct EntryOffsetModule
{
    bool Enabled = false;
    // Seconds the entry offset holds before the normal offset takes over.
    float EntryOffsetDuration = 1.0f;
    float LerpToOffsetSpeed = 4.0f;
    OffsetModule Offset;
};

struct EquipmentMotionState
{
    Travane::SpringSettings SpringSettings = Travane::SpringSettings::Default();
    EntryOffsetModule EntryOffset;
    OffsetModule Offset{true, {}, {}};
    BobModule Bob{true, 1.0f, {0.35f, 0.5f, 0.0f}, {0.35f, 0.5f, 0.0f}};
    NoiseModule Noise{true, 0.0f, 1.0f, {}, {}};
    // Kicks when the state is entered or left: position spring, rotation spring.
    SpringForce PosEnterForce;
    SpringForce PosExitForce;
    SpringForce EnterForce;
    SpringForce ExitForce;
};

struct EquipmentPhysicsInfo
{
    struct GeneralSettingsInfo
    {
        hf::Vec3 BasePosOffset;
        // Degrees.
        hf::Vec3 BaseRotOffset;
    };

    struct FallImpactModule
    {
        bool Enabled = true;
        SpringForce PositionForce;
        SpringForce RotationForce;
    };

    GeneralSettingsInfo GeneralSettings;
    SwayModule Sway{1.0f, 5.0f, 0.2f, {}, {}, {}, {}, {}};
    JumpModule Jump{true, {}, {}};
    FallImpactModule FallImpact;
    StepForceModule WalkStepForce{true, {}, {}};
    StepForceModule CrouchStepForce{true, {}, {}};
    StepForceModule RunStepForce{true, {}, {}};
    EquipmentMotionState IdleState;
    EquipmentMotionState WalkState;
    EquipmentMotionState RunState;
    EquipmentMotionState AimState;
    EquipmentMotionState CrouchState;
    EquipmentMotionState ProneState;
};

} // namespace Travane

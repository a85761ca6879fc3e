#pragma once
// The movement motor of a framework player: turns MoveInput into a velocity
// of the character controller with acceleration and damping, gravity,
// jumping, slopes and sliding, switches the controller between standing,
// crouched and prone heights, and keeps the movement members of the bus up
// to date (Walk, IsGrounded, Velocity, MoveCycle, MoveCycleEnded, FallImpact).
//
// It decides who may run, jump, crouch and lie prone: it is the start tryer
// of Run, Jump, Crouch and Prone and the stop tryer of Crouch and Prone.
//
// The object's origin is the capsule's foot point: the controller's centre
// sits half its height above it. Put the motor on the controller's object so
// that it hears the controller's contacts.
#include "framework/core/PlayerComponent.h"
#include "framework/player/MovementModules.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsTypes.h"

namespace hf
{
class CharacterController;
}

namespace Travane
{

class PlayerMovement : public PlayerComponent
{
    HF_COMPONENT(PlayerMovement)

public:
    // Normal of the last surface the controller touched.
    hf::Vec3 SurfaceNormal;
    // Standing height, the controller's height at entity start.
    float DefaultHeight = 0.0f;

    // Set in the scene.
    hf::Ref<hf::CharacterController> m_Controller;
    // What blocks standing up.
    uint32_t m_ObstacleCheckMask = hf::LayerMask::Everything;
    // Downward acceleration, m/s².
    float m_Gravity = 20.0f;
    CoreMovementModule m_CoreMovement;
    MovementStateModule m_RunState;
    LowerHeightStateModule m_CrouchState;
    LowerHeightStateModule m_ProneState;
    JumpStateModule m_JumpState;
    SlidingStateModule m_SlidingState;

    bool IsGrounded() const;
    hf::Vec3 Velocity() const;
    float SlopeLimit() const;
    // The state whose speed and step length apply now; none standing.
    const MovementStateModule* CurrentMovementState() const { return m_CurrentMovementState; }
    // Velocity in the character's local frame (x right, y up, z forward).
    hf::Vec3 DesiredVelocityLocal() const { return m_DesiredVelocityLocal; }

    // Snaps the object onto the ground below it.
    void awake() override;
    void OnEntityStart() override;
    void update() override;
    void onControllerColliderHit(const hf::ControllerHit& hit) override;

    bool Try_Run();
    void StopRun();
    bool Try_Jump();
    bool Try_ToggleCrouch(const LowerHeightStateModule* state);
    bool Try_ToggleProne(const LowerHeightStateModule* state);
    bool Try_ChangeControllerHeight(const LowerHeightStateModule* state);
    void OnGroundingStateChanged(const bool& grounded);
    void OnDeath();

private:
    // The tryers of Crouch and Prone, bound as delegates.
    bool Try_StartCrouch() { return Try_ToggleCrouch(&m_CrouchState); }
    bool Try_StopCrouch() { return Try_ToggleCrouch(nullptr); }
    bool Try_StartProne() { return Try_ToggleProne(&m_ProneState); }
    bool Try_StopProne() { return Try_ToggleProne(nullptr); }

    float Now() const;
    void MoveController(float dt);
    void DetectLanding(Travane::Player& player);
    void DetectCeiling();
    hf::Vec3 TargetVelocity(Travane::Player& player) const;
    void GroundedUpdate(Travane::Player& player, hf::Vec3 target, float dt);
    void UpdateWalkAndRun(Travane::Player& player, float speedSqr);
    void UpdateSlide(Travane::Player& player, float slopeAngle, float dt);
    void UpdateStepCycle(Travane::Player& player, float dt);
    void AirborneUpdate(Travane::Player& player, hf::Vec3 target, float dt);
    hf::Vec3 ToWorld(hf::Vec3 local) const;

    const MovementStateModule* m_CurrentMovementState = nullptr;
    hf::Vec3 m_DesiredVelocityLocal;
    hf::Vec3 m_SlideVelocity;
    hf::CollisionFlags m_CollisionFlags = hf::CollisionNone;
    bool m_PreviouslyGrounded = false;
    float m_LastLandTime = 0.0f;
    float m_NextTimeCanChangeHeight = 0.0f;
    float m_DistMovedSinceLastCycleEnded = 0.0f;
    float m_CurrentStepLength = 0.0f;
};

} // namespace Travane

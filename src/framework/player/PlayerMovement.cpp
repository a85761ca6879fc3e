/*
 * Moves the character controller and decides which movement activities may start or stop. Each
 * update first moves by the velocity worked out in the previous frame, then reacts to the
 * collisions, and then computes the next velocity along a grounded or an airborne path.
 * m_DesiredVelocityLocal carries that velocity between frames in the player's local space, and
 * jumping, landing, sliding and death write to it too. The tryers installed in OnEntityStart also
 * choose m_CurrentMovementState, which sets speed and step length; it is null for plain walking.
 */
#include "framework/player/PlayerMovement.h"

#include "framework/core/FrameworkContext.h"
#include "framework/player/FrameworkPlayerDump.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"

#include <cmath>

namespace Travane
{

namespace
{
constexpr float GroundSnapProbe = 3.0f;
constexpr float GroundSnapLift = 0.08f;
// Compared with a squared speed, so the threshold is a speed of about 0.22.
constexpr float WalkSpeedSqr = 0.05f;
// Needed to start a run; one under way goes on until stamina reaches 0, so it does not flicker on
// and off near empty.
constexpr float RunMinStamina = 15.0f;
constexpr float SlideDecayRate = 10.0f;

// The clamp stops a long frame from overshooting the target: rate 10 gives 0.2 at dt 0.02, and 1
// rather than 5 at dt 0.5.
float BlendFactor(float rate, float dt) { return hf::Mathf::clamp01(rate * dt); }
} // namespace

bool PlayerMovement::IsGrounded() const { return m_Controller && m_Controller->isGrounded(); }

hf::Vec3 PlayerMovement::Velocity() const { return m_Controller ? m_Controller->velocity() : hf::Vec3{}; }

float PlayerMovement::SlopeLimit() const { return m_Controller ? m_Controller->slopeLimit : 0.0f; }

float PlayerMovement::Now() const { return FrameworkContext::Of(*this).Now(); }

hf::Vec3 PlayerMovement::ToWorld(hf::Vec3 local) const { return transform().transformDirection(local); }

void PlayerMovement::awake()
{
    InstallFrameworkPlayerDump(runtime());
    hf::Transform& t = transform();
    hf::RaycastHit hit;
    hf::QueryIgnore ignore{m_Controller.get(), nullptr};
    // Starts one unit above the position and reaches 3, so ground up to 2 units below is found.
    // The player's own controller is ignored, or the ray could hit it. With no hit the player
    // stays where the scene placed it.
    if (scene().system<hf::PhysicsWorld>().raycast(t.position() + t.up(), -t.up(), hit, GroundSnapProbe,
                                                   hf::LayerMask::Everything, hf::QueryTriggerInteraction::Ignore,
                                                   ignore))
        t.setPosition(hit.point + hf::Vec3::up() * GroundSnapLift);
}

void PlayerMovement::OnEntityStart()
{
    Travane::Player* player = Player();
    if (!player)
        return;
    // Taken as the standing height, so it must be read before any stance shrinks the controller.
    if (m_Controller)
        DefaultHeight = m_Controller->height;
    player->IsGrounded.AddChangeListener({this, &PlayerMovement::OnGroundingStateChanged});
    player->Run.SetStartTryer({this, &PlayerMovement::Try_Run});
    player->Run.AddStopListener({this, &PlayerMovement::StopRun});
    player->Jump.SetStartTryer({this, &PlayerMovement::Try_Jump});
    player->Crouch.SetStartTryer({this, &PlayerMovement::Try_StartCrouch});
    player->Crouch.SetStopTryer({this, &PlayerMovement::Try_StopCrouch});
    player->Prone.SetStartTryer({this, &PlayerMovement::Try_StartProne});
    player->Prone.SetStopTryer({this, &PlayerMovement::Try_StopProne});
    player->Death.AddListener({this, &PlayerMovement::OnDeath});
}

void PlayerMovement::update()
{
    Travane::Player* player = Player();
    if (!player || !m_Controller || !m_Controller->isActiveAndEnabled())
        return;
    const float dt = time().deltaTime();

    // The move comes first because it yields the collision flags and the grounded state that the
    // steps below depend on.
    MoveController(dt);
    DetectLanding(*player);
    DetectCeiling();

    const hf::Vec3 target = TargetVelocity(*player);
    if (!m_Controller->isGrounded())
        AirborneUpdate(*player, target, dt);
    else if (!player->Jump.Active())
        GroundedUpdate(*player, target, dt);

    const bool grounded = m_Controller->isGrounded();
    player->IsGrounded.Set(grounded);
    player->Velocity.Set(m_Controller->velocity());
    // Stored last: DetectLanding and AirborneUpdate need the value from the frame before.
    m_PreviouslyGrounded = grounded;
}

void PlayerMovement::MoveController(float dt)
{
    const Travane::Player* player = Player();
    hf::Vec3 motion;
    if (m_Controller->isGrounded())
    {
        // The push is a distance per move, not a speed, so it is not scaled by dt. A jump uses its
        // full velocity instead, as the push would hold it down.
        const hf::Vec3 w = ToWorld(m_DesiredVelocityLocal);
        // On the ground a fixed push keeps the capsule down on slopes and steps.
        motion = player->Jump.Active() ? w * dt : hf::Vec3{w.x * dt, -m_CoreMovement.AntiBumpFactor, w.z * dt};
    }
    else
        motion = ToWorld(m_DesiredVelocityLocal) * dt;
    m_CollisionFlags = m_Controller->move(motion);
}

void PlayerMovement::DetectLanding(Travane::Player& player)
{
    // Contact below counts as a landing only if the last frame ended in the air.
    if (!(m_CollisionFlags & hf::CollisionBelow) || m_PreviouslyGrounded)
        return;
    const bool wasJumping = player.Jump.Active();
    if (wasJumping)
        player.Jump.ForceStop();
    // Sent before the clamp below, so listeners get the real falling speed: a vertical velocity of
    // -6 reports 6.
    player.FallImpact.Send(std::fabs(m_DesiredVelocityLocal.y));
    m_LastLandTime = Now();
    // Landing from a jump cuts the velocity to length 1 at most, so little momentum is carried on;
    // walking off an edge keeps it.
    if (wasJumping)
        m_DesiredVelocityLocal = hf::Vec3::clampMagnitude(m_DesiredVelocityLocal, 1.0f);
}

void PlayerMovement::DetectCeiling()
{
    // Only a rise is reversed: moving up at 4 with a factor of 0.5 becomes a fall at 2.
    if ((m_CollisionFlags & hf::CollisionAbove) && !m_Controller->isGrounded() && m_DesiredVelocityLocal.y > 0.0f)
        m_DesiredVelocityLocal.y = -(m_DesiredVelocityLocal.y * m_CoreMovement.HeadBounceFactor);
}

// Turns the input into a local velocity, x sideways and z forward, with y left at 0.
hf::Vec3 PlayerMovement::TargetVelocity(Travane::Player& player) const
{
    hf::Vec2 input = player.MoveInput.Get();
    // Keeps diagonals from being faster: (1, 1) has length 1.41 and becomes about (0.71, 0.71).
    // Shorter input is kept, so a half-tilted stick gives half the speed.
    if (input.sqrLength() > 1.0f)
        input = input.normalized();
    if (input.x == 0.0f && input.y == 0.0f)
        return {};

    float speed = m_CoreMovement.ForwardSpeed;
    // Backward input takes precedence over sideways, and a forward diagonal uses SideSpeed.
    if (input.y < 0.0f)
        speed = m_CoreMovement.BackSpeed;
    else if (input.x != 0.0f)
        speed = m_CoreMovement.SideSpeed;

    const bool runnable = speed == m_CoreMovement.ForwardSpeed || speed == m_CoreMovement.SideSpeed;
    // In a run the state's SpeedMultiplier is itself the speed; in other states it scales the base
    // speed, so 4 with a multiplier of 0.5 gives 2.
    if (player.Run.Active() && runnable && m_CurrentMovementState)
        speed = m_CurrentMovementState->SpeedMultiplier;
    else if (m_CurrentMovementState)
        speed *= m_CurrentMovementState->SpeedMultiplier;
    speed *= player.MovementSpeedFactor.Get();
    return {input.x * speed, 0.0f, input.y * speed};
}

void PlayerMovement::GroundedUpdate(Travane::Player& player, hf::Vec3 target, float dt)
{
    // No surface has been touched while the normal is still zero; that counts as level ground.
    const float slopeAngle = SurfaceNormal.sqrLength() == 0.0f ? 0.0f : hf::Vec3::angle(hf::Vec3::up(), SurfaceNormal);
    const float limit = SlopeLimit();
    // The curve is read at the slope's share of the limit: 22.5 degrees with a limit of 45 reads
    // it at 0.5. A limit of 0 reads it at 0, which avoids a division by zero.
    const float slopeFactor = m_CoreMovement.SlopeSpeedMult.evaluate(limit > 0.0f ? slopeAngle / limit : 0.0f);
    target *= slopeFactor;
    const float speedSqr = target.sqrLength();

    // Acceleration applies while there is a target speed, Damping while coming to rest.
    const float rate = speedSqr > 0.0f ? m_CoreMovement.Acceleration : m_CoreMovement.Damping;
    m_DesiredVelocityLocal += (target - m_DesiredVelocityLocal) * BlendFactor(rate, dt);

    // Receives the squared target speed, not the actual one, so Walk reacts to the input at once
    // instead of after the velocity has caught up.
    UpdateWalkAndRun(player, speedSqr);
    if (m_SlidingState.Enabled)
        UpdateSlide(player, slopeAngle, dt);
    UpdateStepCycle(player, dt);
}

void PlayerMovement::UpdateWalkAndRun(Travane::Player& player, float speedSqr)
{
    // Walk gives way to the other gaits and ends as soon as one of them is active.
    const bool otherGait = player.Run.Active() || player.Crouch.Active() || player.Prone.Active();
    if (speedSqr > WalkSpeedSqr && !player.Walk.Active() && !otherGait)
        player.Walk.ForceStart();
    else if (player.Walk.Active() && (speedSqr < WalkSpeedSqr || otherGait))
        player.Walk.ForceStop();

    if (player.Run.Active() && (speedSqr == 0.0f || player.MoveInput.Get().y < 0.0f || player.Stamina.Get() == 0.0f))
        player.Run.ForceStop();
}

void PlayerMovement::UpdateSlide(Travane::Player& player, float slopeAngle, float dt)
{
    const hf::Vec2 input = player.MoveInput.Get();
    if (slopeAngle > m_SlidingState.SlideTreeshold && input.x == 0.0f && input.y == 0.0f)
        m_SlideVelocity += (SurfaceNormal + hf::Vec3::down()) * (m_SlidingState.SlideSpeed * dt);
    else
        m_SlideVelocity += (hf::Vec3{} - m_SlideVelocity) * BlendFactor(SlideDecayRate, dt);
    // The slide is built up in world space, while the desired velocity is local.
    m_DesiredVelocityLocal += transform().inverseTransformDirection(m_SlideVelocity);
}

void PlayerMovement::UpdateStepCycle(Travane::Player& player, float dt)
{
    m_DistMovedSinceLastCycleEnded += m_DesiredVelocityLocal.length() * dt;
    const float targetStep = m_CurrentMovementState ? m_CurrentMovementState->StepLength : m_CoreMovement.StepLength;
    // Eases towards the new step length by at most 1 unit per second, so a change of gait does not
    // make the cycle jump.
    m_CurrentStepLength = hf::Mathf::moveTowards(m_CurrentStepLength, targetStep, dt);
    // Guards the division below.
    if (m_CurrentStepLength <= 0.0f)
        return;
    if (m_DistMovedSinceLastCycleEnded > m_CurrentStepLength)
    {
        // The remainder carries over, which keeps the rhythm even: 1.3 moved with a step of 1.2
        // leaves 0.1, and MoveCycle becomes about 0.08.
        m_DistMovedSinceLastCycleEnded -= m_CurrentStepLength;
        player.MoveCycleEnded.Send();
    }
    player.MoveCycle.Set(m_DistMovedSinceLastCycleEnded / m_CurrentStepLength);
}

void PlayerMovement::AirborneUpdate(Travane::Player& player, hf::Vec3 target, float dt)
{
    // Walked off an edge: the fall starts from rest, not from the ground push.
    if (m_PreviouslyGrounded && !player.Jump.Active())
        m_DesiredVelocityLocal.y = 0.0f;
    // Input adds to the velocity instead of blending towards a target, so without input the
    // horizontal speed at take-off is kept.
    m_DesiredVelocityLocal += target * (m_CoreMovement.Acceleration * m_CoreMovement.AirborneControl * dt);
    m_DesiredVelocityLocal.y -= m_Gravity * dt;
}

bool PlayerMovement::Try_Run()
{
    const Travane::Player* player = Player();
    if (!player || !m_RunState.Enabled || player->Stamina.Get() < RunMinStamina || player->MoveInput.Get().y < 0.0f ||
        !player->IsGrounded.Get() || player->Crouch.Active() || player->Aim.Active() || player->Prone.Active())
        return false;
    // Set in the tryer, so the run speed applies as soon as the start is accepted; StopRun clears
    // it.
    m_CurrentMovementState = &m_RunState;
    return true;
}

void PlayerMovement::StopRun() { m_CurrentMovementState = nullptr; }

bool PlayerMovement::Try_Jump()
{
    Travane::Player* player = Player();
    if (!player)
        return false;
    // From a crouch, the jump request is spent on standing up and the jump itself is refused.
    if (player->Crouch.Active())
    {
        player->Crouch.TryStop();
        return false;
    }
    if (player->Prone.Active())
    {
        // If the player cannot stand up from prone, a crouch is tried instead, which needs less
        // headroom when its height is lower.
        if (!player->Prone.TryStop())
            player->Crouch.TryStart();
        return false;
    }
    if (m_JumpState.Enabled && IsGrounded() && Now() > m_LastLandTime + m_JumpState.JumpTimer)
    {
        // The take-off speed that just reaches JumpHeight under m_Gravity, from v = sqrt(2gh):
        // gravity 20 and height 1 give about 6.3.
        m_DesiredVelocityLocal.y = std::sqrt(2.0f * m_Gravity * m_JumpState.JumpHeight);
        return true;
    }
    return false;
}

bool PlayerMovement::Try_ToggleCrouch(const LowerHeightStateModule* state)
{
    Travane::Player* player = Player();
    if (!player || !m_CrouchState.Enabled)
        return false;
    // An active crouch asks for the standing height by passing null, so one method serves both
    // start and stop.
    if (!Try_ChangeControllerHeight(player->Crouch.Active() ? nullptr : state))
        return false;
    // Prone ends only after the height change has succeeded; a refusal leaves the current stance
    // untouched.
    player->Prone.ForceStop();
    return true;
}

bool PlayerMovement::Try_ToggleProne(const LowerHeightStateModule* state)
{
    Travane::Player* player = Player();
    if (!player || !m_ProneState.Enabled)
        return false;
    if (!Try_ChangeControllerHeight(player->Prone.Active() ? nullptr : state))
        return false;
    player->Crouch.ForceStop();
    return true;
}

// Resizes the controller for a stance, or back to DefaultHeight when state is null. All checks
// come before the first write, so a refusal changes nothing. The state pointer is kept, so the
// module must outlive the stance.
bool PlayerMovement::Try_ChangeControllerHeight(const LowerHeightStateModule* state)
{
    const Travane::Player* player = Player();
    if (!player || !m_Controller)
        return false;
    const float now = Now();
    // 0 means no stance has set a delay yet.
    if (m_NextTimeCanChangeHeight != 0.0f && now <= m_NextTimeCanChangeHeight)
        return false;
    if (!player->IsGrounded.Get() || player->Run.Active())
        return false;

    const float targetHeight = state ? state->ControllerHeight : DefaultHeight;
    const float currentHeight = m_Controller->height;
    // Only growing needs headroom. From 1.2 to 1.8, a ray of 0.6 goes up from the top of the
    // capsule, and any obstacle in the mask refuses the change.
    if (targetHeight > currentHeight)
    {
        const hf::Vec3 top = transform().position() + transform().up() * currentHeight;
        hf::QueryIgnore ignore{m_Controller.get(), nullptr};
        if (scene().system<hf::PhysicsWorld>().raycast(top, transform().up(), targetHeight - currentHeight,
                                                       m_ObstacleCheckMask, hf::QueryTriggerInteraction::Ignore,
                                                       ignore))
            return false;
    }
    // Entering a stance sets the delay before the next change; standing up sets none.
    if (state)
        m_NextTimeCanChangeHeight = now + state->TransitionDuration;

    m_Controller->setHeight(targetHeight);
    // Half the height keeps the feet at the transform's position: a height of 1.2 is centred at
    // 0.6.
    m_Controller->setCenter(hf::Vec3::up() * (targetHeight / 2.0f));
    m_CurrentMovementState = state;
    return true;
}

void PlayerMovement::OnGroundingStateChanged(const bool& grounded)
{
    // Touching down needs nothing here, as DetectLanding deals with it; leaving the ground ends
    // both gaits.
    if (grounded)
        return;
    if (Travane::Player* player = Player())
    {
        player->Walk.ForceStop();
        player->Run.ForceStop();
    }
}

// Keeps the normal of the latest contact until another one replaces it; GroundedUpdate and
// UpdateSlide read the slope from it.
void PlayerMovement::onControllerColliderHit(const hf::ControllerHit& hit) { SurfaceNormal = hit.normal; }

// Drops the carried velocity, so the body does not move on with its last speed.
void PlayerMovement::OnDeath() { m_DesiredVelocityLocal = {}; }

} // namespace Travane

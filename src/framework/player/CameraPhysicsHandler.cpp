/*
 * Moves the camera through eight springs fed with forces. In fixedUpdate, CollectStateForces picks
 * the motion state, sums offset, bob and noise, and hands the sums to the state springs; then the
 * springs take a physics step and the shakes are updated. lateUpdate advances the springs by frame
 * time and plays queued kicks that have come due. Event handlers for falls, jumps, steps, hits and
 * explosions add their forces from outside this cycle. Both updates stand still from death until
 * respawn.
 */
#include "framework/player/CameraPhysicsHandler.h"

#include "framework/core/FrameworkContext.h"
#include "platform/core/Clock.h"
#include "platform/core/Noise.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace Travane
{

namespace
{
// Compared with squared speeds, so the real limit is about 0.45.
constexpr float MovingSpeedSqr = 0.2f;
// Damage arrives as a negative change: a loss of exactly 8 gives no kick, a loss of 9 does.
constexpr float HitDamageThreshold = -8.0f;
constexpr float TwoPi = 2.0f * hf::Mathf::Pi;

// Uniform over the sphere's surface, from the shared random source.
hf::Vec3 RandomUnitVector()
{
    // Points are drawn in a cube and those outside the unit ball are thrown away; otherwise
    // directions towards the corners would come up more often. Vectors close to zero are dropped
    // too, since dividing by their length would be unreliable.
    for (;;)
    {
        hf::Vec3 v{hf::Random::range(-1.0f, 1.0f), hf::Random::range(-1.0f, 1.0f), hf::Random::range(-1.0f, 1.0f)};
        const float sqr = v.sqrLength();
        if (sqr > 1e-4f && sqr <= 1.0f)
            return v / std::sqrt(sqr);
    }
}

hf::Vec3 Scaled(hf::Vec3 v, float s) { return v * s; }
} // namespace

float CameraPhysicsHandler::Now() const { return FrameworkContext::Of(*this).Now(); }

void CameraPhysicsHandler::CreateSprings()
{
    using T = Spring::Type;
    hf::Ref<hf::Transform> self(transform());
    const float recoilLerp = m_SpringController.SpringLerpSpeed;
    // Position and rotation alternate, and the step loops visit the springs in this order, the
    // overriding pair first. Only the third pair takes its lerp speed from m_SpringController,
    // read at the moment the springs are created.
    const std::array<std::pair<T, float>, 8> kinds{{
        {T::OverrideLocalPosition, 25.0f},
        {T::OverrideLocalRotation, 25.0f},
        {T::AddToLocalPosition, 25.0f},
        {T::AddToLocalRotation, 25.0f},
        {T::AddToLocalPosition, recoilLerp},
        {T::AddToLocalRotation, recoilLerp},
        {T::AddToLocalPosition, 25.0f},
        {T::AddToLocalRotation, 25.0f},
    }};
    m_Springs.clear();
    m_Springs.reserve(kinds.size()); // never grows again: shakes point into it
    for (const auto& [type, lerp] : kinds)
    {
        m_Springs.emplace_back(type, self, hf::Vec3{}, lerp);
        m_Springs.back().Adjust(Spring::Data::Default());
    }
}

void CameraPhysicsHandler::awake()
{
    // The springs must exist before any handler below can add a force to them. The shake event is
    // hooked up ahead of the player check, so explosions shake the camera even without a player.
    CreateSprings();
    ShakeManager::ShakeEvent().AddListener({this, &CameraPhysicsHandler::On_ShakeEvent});
    Travane::Player* player = Player();
    if (!player)
        return;
    player->FallImpact.AddListener({this, &CameraPhysicsHandler::On_FallImpact});
    player->Jump.AddStartListener({this, &CameraPhysicsHandler::On_Jump});
    player->MoveCycleEnded.AddListener({this, &CameraPhysicsHandler::On_MoveCycleEnded});
    player->ChangeHealth.AddListener({this, &CameraPhysicsHandler::On_ChangeHealth});
    player->Death.AddListener({this, &CameraPhysicsHandler::On_Death});
    player->Respawn.AddListener({this, &CameraPhysicsHandler::On_Respawn});
}

void CameraPhysicsHandler::onDestroy()
{
    // The shake event is reached through ShakeManager and does not belong to this component, so a
    // listener left behind could be called after the component is gone.
    ShakeManager::ShakeEvent().RemoveListener({this, &CameraPhysicsHandler::On_ShakeEvent});
}

void CameraPhysicsHandler::fixedUpdate()
{
    if (!PhysicsEnabled)
        return;
    Travane::Player* player = Player();
    if (m_CameraPhysicsPreset && player)
        CollectStateForces(*m_CameraPhysicsPreset, *player, time().deltaTime());
    // Runs without a preset or player as well, so forces from direct calls and shakes still play
    // out.
    for (Spring& spring : m_Springs)
        spring.PhysicsStep();
    UpdateShakes();
}

void CameraPhysicsHandler::lateUpdate()
{
    if (!PhysicsEnabled)
        return;
    const float dt = time().deltaTime();
    for (Spring& spring : m_Springs)
        spring.FrameStep(dt);
    PlayDueCamForces();
}

void CameraPhysicsHandler::CollectStateForces(const CameraPhysicsPreset& preset, Travane::Player& player, float dt)
{
    // Offset, bob and noise add onto these sums, so they start from zero each step. Sway pushes
    // the springs directly and is not scaled by SpringForceMultiplier.
    m_StatePosition = {};
    m_StateRotation = {};
    // Has to come first: the steps below read m_CurrentState, which SelectState makes sure is set.
    SelectState(preset, player);
    AddOffset(player);
    MovingBob(player, dt);
    StationaryBob(preset, player, dt);
    Sway(preset, player, dt);
    Noise(preset, player);
    StatePosition().AddForce(m_StatePosition * m_SpringController.SpringForceMultiplier);
    StateRotation().AddForce(m_StateRotation * m_SpringController.SpringForceMultiplier);
}

void CameraPhysicsHandler::SelectState(const CameraPhysicsPreset& preset, Travane::Player& player)
{
    const float speedSqr = player.Velocity.Get().sqrLength();
    // The order of the tests is the priority: a visualized state beats everything, then run,
    // crouch, prone and walk. Run and walk also need real movement, so holding run while standing
    // still falls through to a later match or to idle.
    const CameraMotionState* next = &preset.IdleState;
    if (m_StateToVisualize)
        next = m_StateToVisualize;
    else if (player.Run.Active() && speedSqr > MovingSpeedSqr)
        next = &preset.RunState;
    else if (player.Crouch.Active())
        next = &preset.CrouchState;
    else if (player.Prone.Active())
        next = &preset.ProneState;
    else if (player.Walk.Active() && speedSqr > MovingSpeedSqr)
        next = &preset.WalkState;
    if (next != m_CurrentState)
        EnterState(*next);
}

void CameraPhysicsHandler::EnterState(const CameraMotionState& state)
{
    // Null on the first entry, when there is no state to leave. Exit kicks are queued ahead of the
    // new state's enter kicks.
    if (m_CurrentState)
        PlayDelayedCameraForces(&m_CurrentState->ExitForces);
    StatePosition().Adjust(state.SpringSettings.Position);
    StateRotation().Adjust(state.SpringSettings.Rotation);
    PlayDelayedCameraForces(&state.EnterForces);
    m_CurrentState = &state;
}

void CameraPhysicsHandler::AddOffset(const Travane::Player& player)
{
    const OffsetModule& offset = m_CurrentState->Offset;
    if (!offset.Enabled || player.Reload.Active())
        return;
    // Every step, so a constant offset holds the spring away from rest.
    m_StatePosition += offset.PositionOffset * 1e-4f;
    m_StateRotation += offset.RotationOffset * 0.02f;
}

// Adds one sample of the bob wave at phase p, in radians, scaled by k. Position y and rotation x
// use 2p, so they go through two waves, one for each foot, while the other axes go through one.
void CameraPhysicsHandler::AddBob(const BobModule& bob, float p, float k)
{
    const float po = m_SpringController.PositionBobOffset;
    const float ro = m_SpringController.RotationBobOffset;
    const hf::Vec3 pa = bob.PositionAmplitude;
    const hf::Vec3 ra = bob.RotationAmplitude;
    m_StatePosition += hf::Vec3{-1e-4f * pa.x * std::cos(p + po), 1e-4f * pa.y * std::cos(2.0f * p + po),
                                1e-4f * pa.z * std::cos(p + po)} *
                       k;
    m_StateRotation += hf::Vec3{0.001f * ra.x * std::cos(2.0f * p + ro), 0.001f * ra.y * std::cos(p + ro),
                                0.001f * ra.z * std::cos(p + ro)} *
                       k;
}

void CameraPhysicsHandler::MovingBob(Travane::Player& player, float dt)
{
    if (!m_CurrentState->Bob.Enabled)
        return;
    // Normal play takes the phase from the player's step cycle, which keeps the bob in time with
    // the feet: a MoveCycle of 0.5 gives pi/2 on one foot and 3pi/2 on the other.
    if (!m_StateToVisualize)
    {
        // One step covers half a cycle; the feet take alternate halves.
        const float phase = player.MoveCycle.Get() * hf::Mathf::Pi + (m_LastFootDown == 1 ? hf::Mathf::Pi : 0.0f);
        AddBob(m_CurrentState->Bob, phase, 1.0f);
        return;
    }
    // A visualized state has no real steps, so time drives the phase. At a speed of 1 it gains 2
    // radians per second, a full cycle in about 3.1 seconds.
    m_CurrentMovingBobParam += m_VisualizationSpeed * dt * 2.0f;
    // The flag limits the mid-cycle kick to one per cycle; the wrap below clears it and gives the
    // second kick.
    if (!m_FirstStepTriggered && m_CurrentMovingBobParam >= hf::Mathf::Pi)
    {
        m_FirstStepTriggered = true;
        StepKick(player);
    }
    if (m_CurrentMovingBobParam >= TwoPi)
    {
        // Subtracting a full turn keeps the overshoot, where setting zero would make the bob jump.
        m_CurrentMovingBobParam -= TwoPi;
        m_FirstStepTriggered = false;
        StepKick(player);
    }
    AddBob(m_CurrentState->Bob, m_CurrentMovingBobParam, 1.0f);
}

// Comes on top of MovingBob while aiming. Its phase is its own and holds its value between aims.
void CameraPhysicsHandler::StationaryBob(const CameraPhysicsPreset& preset, const Travane::Player& player, float dt)
{
    if (!player.Aim.Active())
        return;
    m_CurrentStaticBobParam += preset.AimState.Bob.BobSpeed * dt;
    if (m_CurrentStaticBobParam >= TwoPi)
        m_CurrentStaticBobParam -= TwoPi;
    AddBob(preset.AimState.Bob, m_CurrentStaticBobParam, AimHeadbobMod);
}

// Pushes the state springs with separate forces for look input, vertical speed and strafing. The
// factor m carries the step time and, while aiming, the aim multiplier.
void CameraPhysicsHandler::Sway(const CameraPhysicsPreset& preset, const Travane::Player& player, float dt)
{
    const SwayModule& s = preset.Sway;
    const float m = (player.Aim.Active() ? s.AimMultiplier : 1.0f) * dt;
    // Limits the length of the look vector, not each axis, so a fast flick keeps its direction.
    const hf::Vec2 look = hf::Vec2::clampMagnitude(player.LookInput.Get() * s.LookInputMultiplier, s.MaxLookInput);
    const hf::Vec3 v = player.Velocity.Get();
    // Only a real fall or climb sways; small vertical jitter does not.
    const float vy = std::fabs(v.y) < 1.5f ? 0.0f : v.y;
    const hf::Vec3 lv = transform().inverseTransformDirection({v.x / 60.0f, vy / 60.0f, 0.0f});

    const hf::Vec3 lp = s.LookPositionSway;
    const hf::Vec3 lr = s.LookRotationSway;
    StatePosition().AddForce(Scaled({lp.x * look.x, -lp.y * look.y, -lp.z * look.y}, 0.125f * m));
    // Looking up or down turns about x; looking sideways turns about both y and z.
    StateRotation().AddForce(Scaled({lr.x * look.y, -lr.y * look.x, -lr.z * look.x}, 1.25f * m));

    const hf::Vec3 fs = s.FallSway;
    hf::Vec2 fall{fs.x * vy * 0.2f * m, fs.y * vy * 0.2f * m};
    if (player.IsGrounded.Get())
        fall *= 15.0f * m;
    StateRotation().AddForce({fall.x, fall.y, std::max(fs.z, 0.0f)});

    const hf::Vec3 sp = s.StrafePositionSway;
    const hf::Vec3 sr = s.StrafeRotationSway;
    // The fabs terms push the same way for left and right strafing, while the others change sign
    // with the direction.
    StatePosition().AddForce({sp.x * lv.x * 0.08f * m, -std::fabs(sp.y * lv.x * 0.08f) * m, -sp.z * lv.z * 0.08f * m});
    StateRotation().AddForce({-std::fabs(sr.x * lv.x * 8.0f) * m, -sr.y * lv.x * 8.0f * m, sr.z * lv.x * 8.0f * m});
}

// The current state decides whether there is noise, and sets its jitter and speed; aiming replaces
// only the amplitudes.
void CameraPhysicsHandler::Noise(const CameraPhysicsPreset& preset, const Travane::Player& player)
{
    const NoiseModule& own = m_CurrentState->Noise;
    if (!own.Enabled)
        return;
    const NoiseModule& amplitudes = player.Aim.Active() ? preset.AimState.Noise : own;
    const float j = hf::Random::range(0.0f, own.MaxJitter);
    const float t = Now() * own.NoiseSpeed;
    // Perlin noise varies around 0.5, so the subtraction centres it on zero. The offsets of 1 and
    // 2 sample other places in the noise, so the axes do not move in step.
    const hf::Vec3 n{hf::PerlinNoise(j, t) - 0.5f, hf::PerlinNoise(j + 1.0f, t) - 0.5f,
                     hf::PerlinNoise(j + 2.0f, t) - 0.5f};
    m_StatePosition += hf::Vec3::scale(n, amplitudes.PosNoiseAmplitude) / 1000.0f;
    m_StateRotation += hf::Vec3::scale(n, amplitudes.RotNoiseAmplitude) / 10.0f;
}

// Shared by real steps, through On_MoveCycleEnded, and by the simulated ones in MovingBob. The
// state can still be null if a step ends before the first fixed update.
void CameraPhysicsHandler::StepKick(const Travane::Player& player)
{
    if (!m_CurrentState || !m_CurrentState->StepForce.Enabled || player.Aim.Active())
        return;
    const StepForceModule& step = m_CurrentState->StepForce;
    StatePosition().AddForce(step.PositionForce.Force * 1e-4f, step.PositionForce.Distribution);
    StateRotation().AddForce(step.RotationForce.Force * 0.01f, step.RotationForce.Distribution);
}

void CameraPhysicsHandler::UpdateShakes()
{
    const float now = Now();
    // Finished shakes are moved to the spare list before being erased, and DoShake takes them from
    // there again.
    std::erase_if(m_Shakes, [&](CameraShake& s) {
        if (!s.IsDone(now))
            return false;
        m_SpareShakes.push_back(std::move(s));
        return true;
    });
    for (CameraShake& shake : m_Shakes)
        shake.Update(now);
}

void CameraPhysicsHandler::PlayDueCamForces()
{
    if (m_QueuedCamForces.empty())
        return;
    const float now = Now();
    // Kicks are taken out before they play, so one may queue another.
    std::vector<QueuedCameraForce>& due = m_DueCamForces;
    // Clearing keeps the list's storage, so later frames can reuse it.
    due.clear();
    std::erase_if(m_QueuedCamForces, [&](const QueuedCameraForce& q) {
        if (q.PlayTime > now)
            return false;
        due.push_back(q);
        return true;
    });
    for (const QueuedCameraForce& q : due)
        AddRotationForce(q.DelayedForce.Force.Force, q.DelayedForce.Force.Distribution);
}

void CameraPhysicsHandler::AddPositionForce(hf::Vec3 force, int distribution)
{
    ForcePosition().AddForce(force, distribution);
}

void CameraPhysicsHandler::AddRotationForce(hf::Vec3 force, int distribution)
{
    ForceRotation().AddForce(force, distribution);
}

void CameraPhysicsHandler::PlayDelayedCameraForces(const std::vector<DelayedCameraForce>* delayedCamForces)
{
    if (!delayedCamForces)
        return;
    for (const DelayedCameraForce& force : *delayedCamForces)
        PlayDelayedCameraForce(force);
}

void CameraPhysicsHandler::PlayDelayedCameraForce(const DelayedCameraForce& force)
{
    // Even a delay of 0 waits for the next PlayDueCamForces.
    m_QueuedCamForces.push_back({force, Now() + force.Delay});
}

void CameraPhysicsHandler::DoShake(const CameraShakeSettings& settings, float scale)
{
    if (m_SpareShakes.empty())
    {
        m_Shakes.emplace_back(settings, ShakePosition(), ShakeRotation(), scale, Now());
        return;
    }
    m_Shakes.push_back(std::move(m_SpareShakes.back()));
    m_SpareShakes.pop_back();
    // Restart is given no springs: a spare shake keeps the pair it was built with.
    m_Shakes.back().Restart(settings, scale, Now());
}

void CameraPhysicsHandler::AdjustRecoilSprings(const SpringSettings& springSettings)
{
    RecoilPosition().Adjust(springSettings.Position);
    RecoilRotation().Adjust(springSettings.Rotation);
}

// Null hands the choice back to the normal rules in SelectState. The state is held by pointer, so
// it has to stay alive while it is shown.
void CameraPhysicsHandler::SetStateToVisualize(const CameraMotionState* state, float speed)
{
    m_StateToVisualize = state;
    m_VisualizationSpeed = speed;
    m_CurrentMovingBobParam = 0.0f;
    m_FirstStepTriggered = false;
}

void CameraPhysicsHandler::On_FallImpact(const float& impactSpeed)
{
    if (!m_CameraPhysicsPreset)
        return;
    const auto& fall = m_CameraPhysicsPreset->FallImpact;
    const float speed = std::fabs(impactSpeed);
    if (speed <= fall.FallImpactRange.x)
        return;
    // Strength is measured from zero, not from the lower limit. With a range of 2 to 10, a speed
    // of 2 is ignored, 5 gives half force and 15 gives full force. An upper limit of 0 gives full
    // force instead of a division by zero.
    const float t = fall.FallImpactRange.y > 0.0f ? hf::Mathf::clamp01(speed / fall.FallImpactRange.y) : 1.0f;
    AddPositionForce(transform().inverseTransformVector(fall.PosForce.Force * t), fall.PosForce.Distribution);
    AddRotationForce(fall.RotForce.Force * t, fall.RotForce.Distribution);
}

void CameraPhysicsHandler::On_Jump()
{
    if (!m_CameraPhysicsPreset || !m_CameraPhysicsPreset->Jump.Enabled)
        return;
    const JumpModule& jump = m_CameraPhysicsPreset->Jump;
    StatePosition().AddDistributedForce(jump.PositionForce.Force / 100.0f, jump.PositionForce.Distribution);
    StateRotation().AddDistributedForce(jump.RotationForce.Force / 10.0f, jump.RotationForce.Distribution);
}

void CameraPhysicsHandler::On_MoveCycleEnded()
{
    const Travane::Player* player = Player();
    if (player && m_CameraPhysicsPreset && player->Velocity.Get().sqrLength() > MovingSpeedSqr)
        StepKick(*player);
    // Flips even when no kick was played, because MovingBob uses it to choose the half of the
    // cycle.
    m_LastFootDown = m_LastFootDown == 0 ? 1 : 0;
}

void CameraPhysicsHandler::On_ChangeHealth(const DamageInfo& damage)
{
    if (damage.Delta >= HitDamageThreshold || !m_CameraPhysicsPreset)
        return;
    const SimpleSpringForce& hit = m_CameraPhysicsPreset->GetHitForce;
    hf::Vec3 direction = damage.HitDirection;
    // An exactly zero direction counts as none given and is replaced by a random one; a tiny
    // non-zero one gives no push.
    if (direction == hf::Vec3{})
        direction = RandomUnitVector();
    else
        direction = direction.length() < 0.00001f ? hf::Vec3{} : direction.normalized();
    // A loss of 40 makes a push 0.5 long before it is turned into local space. The rotation kick
    // below ignores both the size and the direction of the hit.
    const hf::Vec3 push = transform().inverseTransformVector(direction * (std::fabs(damage.Delta) / 80.0f));
    ForcePosition().AddForce(push * hit.PosForce, hit.Distribution);
    ForceRotation().AddForce(RandomUnitVector() * hit.RotForce, hit.Distribution);
}

void CameraPhysicsHandler::On_Death() { PhysicsEnabled = false; }

void CameraPhysicsHandler::On_Respawn()
{
    PhysicsEnabled = true;
    // Death stopped the springs in mid-motion, so they are reset instead of carrying on from
    // there.
    for (Spring& spring : m_Springs)
        spring.Reset();
}

void CameraPhysicsHandler::On_ShakeEvent(const ShakeEventData& shake)
{
    if (shake.ShakeType != ShakeType::Explosion || !m_CameraPhysicsPreset)
        return;
    const float distanceSqr = (transform().position() - shake.Position).sqrLength();
    const float radiusSqr = shake.Radius * shake.Radius;
    // The falloff uses squared distance: at half the radius the shake has 1 - 0.25 = 0.75 of its
    // scale. A radius of 0 fails the test, so it never reaches the division.
    if (distanceSqr < radiusSqr)
        DoShake(m_CameraPhysicsPreset->CameraShakes.ExplosionShake, (1.0f - distanceSqr / radiusSqr) * shake.Scale);
}

} // namespace Travane

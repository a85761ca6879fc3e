/*
 * Turns the player's movement, look input and landings into spring forces that move the held item.
 * start() builds a pivot driven by four springs, and an item change re-centres the rig on the new
 * item's pivot, if it has one. Each fixed step picks one motion state, sums its offset, bob and
 * noise, feeds the sums to the state springs, adds sway directly and then steps all springs;
 * update() advances them per frame. Steps, jumps, landings and recoil add kicks from outside that
 * loop. The springs stand still while the held item has no physics settings.
 */
#include "framework/equipment/EquipmentPhysicsHandler.h"

#include "framework/core/FrameworkContext.h"
#include "framework/equipment/EquipmentHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Noise.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

#include <array>
#include <cmath>

namespace Travane
{

namespace
{
// Compared with squared speed, so it stands for a speed of about 0.45.
constexpr float MovingSpeedSqr = 0.2f;
// No bob while aiming nearly still.
constexpr float AimBobSpeedSqr = 0.1f;
// Running pose only this long after the last use.
constexpr float RunAfterUse = 0.3f;
// Kicks between a state and aiming are softened to this.
constexpr float AimKickScale = 0.15f;
constexpr float RecoilLerpSpeed = 25.0f;
constexpr float TwoPi = 2.0f * hf::Mathf::Pi;

float Normalized360(float degrees)
{
    // fmod keeps the sign of its input, hence the correction below: -90 becomes 270, and 450
    // becomes 90.
    const float d = std::fmod(degrees, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}
} // namespace

float EquipmentPhysicsHandler::Now() const { return FrameworkContext::Of(*this).Now(); }

void EquipmentPhysicsHandler::start()
{
    ListenToPlayer(true);
    m_FPHandler = hf::Ref<EquipmentHandler>(gameObject().getComponent<EquipmentHandler>());
    if (m_FPHandler)
        m_FPHandler->OnChangeItem.AddListener({this, &EquipmentPhysicsHandler::On_ChangeItem});
    // Has to precede the call below, since On_ChangeItem returns at once while there is no pivot.
    CreatePivot();
    // An item equipped before this started is re-rooted now.
    if (m_FPHandler && m_FPHandler->EquipmentItem())
        On_ChangeItem();
}

void EquipmentPhysicsHandler::onDestroy()
{
    ListenToPlayer(false);
    if (m_FPHandler)
        m_FPHandler->OnChangeItem.RemoveListener({this, &EquipmentPhysicsHandler::On_ChangeItem});
}

// Each listener added here needs its matching removal in the second half, or the player would keep
// calling this object after onDestroy.
void EquipmentPhysicsHandler::ListenToPlayer(bool listen)
{
    Travane::Player* player = Player();
    if (!player)
        return;
    if (listen)
    {
        player->FallImpact.AddListener({this, &EquipmentPhysicsHandler::On_FallImpact});
        player->MoveCycleEnded.AddListener({this, &EquipmentPhysicsHandler::On_StepTaken});
        player->Death.AddListener({this, &EquipmentPhysicsHandler::ClearCurrentState});
        player->Jump.AddStartListener({this, &EquipmentPhysicsHandler::On_Jump});
        return;
    }
    player->FallImpact.RemoveListener({this, &EquipmentPhysicsHandler::On_FallImpact});
    player->MoveCycleEnded.RemoveListener({this, &EquipmentPhysicsHandler::On_StepTaken});
    player->Death.RemoveListener({this, &EquipmentPhysicsHandler::ClearCurrentState});
    player->Jump.RemoveStartListener({this, &EquipmentPhysicsHandler::On_Jump});
}

void EquipmentPhysicsHandler::CreatePivot()
{
    hf::Transform& self = transform();
    self.setLocalPositionAndRotation({}, hf::Quat::identity());
    // The list is taken before the new pivot is created, so it holds only the models and ReRoot
    // never tries to parent the pivot to itself.
    m_PivotChildren.clear();
    for (hf::Transform* child : self.children())
        m_PivotChildren.emplace_back(child);
    // The first child's position serves as the resting offset of all children in ReRoot.
    m_ModelOffset = m_PivotChildren.empty() ? hf::Vec3{} : m_PivotChildren.front()->localPosition();

    hf::GameObject& pivot = scene().createObject("Pivot", &self);
    pivot.transform().setLocalPositionAndRotation({}, hf::Quat::identity());
    m_Pivot = hf::Ref<hf::Transform>(pivot.transform());

    using T = Spring::Type;
    const float lerp = m_SpringController.SpringLerpSpeed;
    // update() steps the springs in this order. The override kinds come first so that recoil is
    // added on top of the state pose instead of being overwritten by it.
    const std::array<std::pair<T, float>, 4> kinds{{{T::OverrideLocalPosition, lerp},
                                                    {T::OverrideLocalRotation, lerp},
                                                    {T::AddToLocalPosition, RecoilLerpSpeed},
                                                    {T::AddToLocalRotation, RecoilLerpSpeed}}};
    m_Springs.clear();
    m_Springs.reserve(kinds.size());
    for (const auto& [type, speed] : kinds)
    {
        m_Springs.emplace_back(type, m_Pivot, hf::Vec3{}, speed);
        m_Springs.back().Adjust(Spring::Data::Default());
    }
}

void EquipmentPhysicsHandler::On_ChangeItem()
{
    if (!m_FPHandler || !m_Pivot)
        return;
    EquipmentItem* item = m_FPHandler->EquipmentItem();
    m_Physics = item ? item->m_GeneralInfo.EquipmentPhysicsInfo : nullptr;
    // Motion states are told apart by address, so the pointer into the previous item's settings is
    // dropped before the next fixed step compares it.
    if (m_Physics)
        ClearCurrentState();
    ReRoot(item ? item->PhysicsPivot() : nullptr);
}

// Moves the rig's origin to the item's pivot without moving the models. The children are parked
// under the rig's parent, the rig is placed on the pivot, and the children return with their world
// pose kept. With a pivot at z 0.3 in the parent and a model at 0, the rig ends at 0.3 and the
// model sits at -0.3 below it, where it was before.
void EquipmentPhysicsHandler::ReRoot(hf::Transform* physicsPivot)
{
    hf::Transform& self = transform();
    hf::Transform* parent = self.parent();
    for (const hf::Ref<hf::Transform>& child : m_PivotChildren)
        if (child)
        {
            // Putting the children back in their resting pose comes before the pivot's position is
            // read below; a pivot that hangs under a model would otherwise be measured while
            // swayed or kicked.
            child->setParent(parent, false);
            child->setLocalPositionAndRotation(m_ModelOffset, hf::Quat::identity());
        }
    hf::Transform& pivot = *m_Pivot;
    pivot.setParent(parent, true);
    // Without a pivot of its own the item turns about the rig's last root,
    // not about that root plus the previous item's offset.
    const hf::Vec3 at = physicsPivot ? (parent ? parent->inverseTransformPoint(physicsPivot->position())
                                               : physicsPivot->position())
                                     : m_OriginalRootPosition;
    pivot.setLocalPositionAndRotation(at, hf::Quat::identity());
    self.setPositionAndRotation(pivot.position(), pivot.rotation());
    // Recorded before SetOffset adds the item's base offset, so offsets do not pile up from one
    // item to the next.
    m_OriginalRootPosition = self.localPosition();
    m_OriginalRootRotation = self.localRotation();

    // The rig already stands exactly on the pivot, so the pivot's local pose becomes zero, which
    // is the rest pose ClearCurrentState returns to.
    pivot.setParent(&self, true);
    for (const hf::Ref<hf::Transform>& child : m_PivotChildren)
        if (child)
            child->setParent(&pivot, true);
    SetOffset();
}

// Always starts from the recorded root pose, so calling it again gives the same result. Angles are
// brought into 0 to 360 before the offset is added: -10 with an offset of 5 gives 350 + 5 = 355.
void EquipmentPhysicsHandler::SetOffset()
{
    const EquipmentPhysicsInfo::GeneralSettingsInfo general =
        m_Physics ? m_Physics->GeneralSettings : EquipmentPhysicsInfo::GeneralSettingsInfo{};
    const hf::Vec3 e = m_OriginalRootRotation.eulerAngles();
    transform().setLocalPositionAndRotation(
        m_OriginalRootPosition + general.BasePosOffset,
        hf::Quat::euler(hf::Vec3{Normalized360(e.x), Normalized360(e.y), Normalized360(e.z)} + general.BaseRotOffset));
}

void EquipmentPhysicsHandler::ClearCurrentState()
{
    if (m_Springs.empty())
        return;
    // Only the state springs are reset; recoil still in progress is left to settle by itself.
    StatePosition().Reset();
    StateRotation().Reset();
    if (m_Pivot)
        m_Pivot->setLocalPositionAndRotation({}, hf::Quat::identity());
    // With no current state, the next fixed step enters its state afresh: spring settings and
    // enter forces apply, but no exit force.
    m_CurrentState = nullptr;
    m_StatePosition = {};
    m_StateRotation = {};
}

void EquipmentPhysicsHandler::fixedUpdate()
{
    Travane::Player* player = Player();
    if (!m_Physics || m_Springs.empty() || !player)
        return;
    const float dt = time().deltaTime();
    // The sums start from zero each step, so an offset acts as a steady push that the spring
    // balances, not as one that grows.
    m_StatePosition = {};
    m_StateRotation = {};
    // Comes before the calls below because AddOffset, Bob and Noise use the current state without
    // a null check. A state set for preview replaces the choice.
    TrySetState(m_StateToVisualize ? *m_StateToVisualize : ChooseState(*m_Physics, *player));
    AddOffset(*player, dt);
    Bob(*player, dt);
    Sway(*m_Physics, *player, dt);
    Noise();
    // Only the summed forces get this multiplier; sway and the kicks reach the springs without it.
    StatePosition().AddForce(m_StatePosition * m_SpringController.SpringForceMultiplier);
    StateRotation().AddForce(m_StateRotation * m_SpringController.SpringForceMultiplier);
    for (Spring& spring : m_Springs)
        spring.PhysicsStep();
}

void EquipmentPhysicsHandler::update()
{
    if (!m_Physics || m_Springs.empty())
        return;
    const float dt = time().deltaTime();
    for (Spring& spring : m_Springs)
        spring.FrameStep(dt);
}

const EquipmentMotionState& EquipmentPhysicsHandler::ChooseState(const EquipmentPhysicsInfo& physics,
                                                                  const Travane::Player& player) const
{
    // The order of the tests is the priority: running beats aiming, aiming beats crouching and
    // prone, and walking comes last. Run or walk input with hardly any speed falls through to the
    // later cases.
    const float speedSqr = player.Velocity.Get().sqrLength();
    // Without a handler the last use counts as 0.3 s before time zero, so the pause after a use
    // does not hold back the running pose once time has passed zero.
    const float lastUse = m_FPHandler ? m_FPHandler->LastUseTime() : -RunAfterUse;
    if (player.Run.Active() && speedSqr > MovingSpeedSqr && Now() - lastUse > RunAfterUse)
        return physics.RunState;
    if (player.Aim.Active())
        return physics.AimState;
    if (player.Crouch.Active())
        return physics.CrouchState;
    if (player.Prone.Active())
        return physics.ProneState;
    if (player.Walk.Active() && speedSqr > MovingSpeedSqr)
        return physics.WalkState;
    return physics.IdleState;
}

void EquipmentPhysicsHandler::TrySetState(const EquipmentMotionState& state)
{
    if (&state == m_CurrentState)
        return;
    const EquipmentMotionState* aim = &m_Physics->AimState;
    const EquipmentMotionState* previous = m_CurrentState;
    if (previous)
    {
        // Leaving a state before its entry phase is over gives no exit kick: with an entry
        // duration of 0.5 s, leaving after 0.2 s is silent. Going from crouch to aim skips it too.
        const bool entryOver = !previous->EntryOffset.Enabled || Now() >= m_ChangeToDefaultOffestTime;
        const bool crouchToAim = previous == &m_Physics->CrouchState && &state == aim;
        if (entryOver && !crouchToAim)
        {
            const float k = &state == aim ? AimKickScale : 1.0f;
            StateRotation().AddForce(previous->ExitForce * k);
            StatePosition().AddForce(previous->PosExitForce * k);
        }
    }
    m_CurrentState = &state;
    StatePosition().Adjust(state.SpringSettings.Position);
    StateRotation().Adjust(state.SpringSettings.Rotation);
    if (state.EntryOffset.Enabled)
        m_ChangeToDefaultOffestTime = Now() + state.EntryOffset.EntryOffsetDuration;
    // Restarts the blend towards the normal offset, which AddOffset begins once the entry time has
    // passed.
    m_LerpedOffset = 0.0f;
    const float k = previous == aim ? AimKickScale : 1.0f;
    StateRotation().AddForce(state.EnterForce * k);
    StatePosition().AddForce(state.PosEnterForce * k);
}

void EquipmentPhysicsHandler::AddOffset(const Travane::Player& player, float dt)
{
    const EquipmentMotionState& s = *m_CurrentState;
    // During a reload the offset is withheld, while bob, sway and noise go on.
    if (!s.Offset.Enabled || player.Reload.Active())
        return;
    if (!s.EntryOffset.Enabled)
    {
        m_StatePosition += s.Offset.PositionOffset * 1e-4f;
        m_StateRotation += s.Offset.RotationOffset * 0.02f;
        return;
    }
    if (Now() < m_ChangeToDefaultOffestTime)
    {
        m_StatePosition += s.EntryOffset.Offset.PositionOffset * 1e-4f;
        m_StateRotation += s.EntryOffset.Offset.RotationOffset * 0.02f;
        return;
    }
    // Closes a share of the remaining gap each step, so the offset eases in. With dt 0.02 and a
    // speed of 5 the share is 0.1, giving 0.1, then 0.19, then 0.271. The clamp keeps a long step
    // from overshooting 1.
    m_LerpedOffset += (1.0f - m_LerpedOffset) * hf::Mathf::clamp01(dt * s.EntryOffset.LerpToOffsetSpeed);
    m_StatePosition += s.Offset.PositionOffset * (1e-4f * m_LerpedOffset);
    m_StateRotation += s.Offset.RotationOffset * (0.02f * m_LerpedOffset);
}

void EquipmentPhysicsHandler::Bob(const Travane::Player& player, float dt)
{
    if (!m_CurrentState->Bob.Enabled)
        return;
    if (player.Aim.Active() && player.Velocity.Get().sqrLength() < AimBobSpeedSqr)
        return;
    if (!m_StateToVisualize)
    {
        // One step covers half a cycle; the feet take alternate halves.
        AddBob(player.MoveCycle.Get() * hf::Mathf::Pi + (m_LastFootDown == 1 ? hf::Mathf::Pi : 0.0f));
        return;
    }
    // A preview has no walking player to supply the phase, so it runs on its own clock and fires
    // the step forces itself, at half and at full cycle.
    m_CurrentBobParam += m_VisualizationSpeed * dt * 2.0f;
    if (!m_FirstStepTriggered && m_CurrentBobParam >= hf::Mathf::Pi)
    {
        m_FirstStepTriggered = true;
        ApplyStepForce(player);
    }
    if (m_CurrentBobParam >= TwoPi)
    {
        // Subtracting a full turn instead of setting zero keeps the remainder, so the bob does not
        // jerk at the wrap.
        m_CurrentBobParam -= TwoPi;
        m_FirstStepTriggered = false;
        ApplyStepForce(player);
    }
    AddBob(m_CurrentBobParam);
}

void EquipmentPhysicsHandler::AddBob(float p)
{
    const BobModule& bob = m_CurrentState->Bob;
    const float bp = m_SpringController.PositionBobOffset;
    const float br = m_SpringController.RotationBobOffset;
    const hf::Vec3 a = bob.PositionAmplitude;
    const hf::Vec3 r = bob.RotationAmplitude;
    // Height runs at twice the phase of the sideways motion, so the item dips once for each foot
    // while it swings left and right once per two steps. With a zero phase offset, phases 0 and pi
    // give the same height but opposite sides.
    m_StatePosition += hf::Vec3{-a.x * std::cos(p + bp), a.y * std::cos(2.0f * p + bp), a.z * std::cos(p + bp)} * 1e-5f;
    m_StateRotation +=
        hf::Vec3{r.x * std::cos(2.0f * p + br), r.y * std::cos(p + br), r.z * std::cos(p + br)} * 0.001f;
}

void EquipmentPhysicsHandler::Sway(const EquipmentPhysicsInfo& physics, const Travane::Player& player, float dt)
{
    const SwayModule& s = physics.Sway;
    // Aiming scales look and strafe sway through this factor; the fall sway below uses plain dt.
    const float d = dt * (player.Aim.Active() ? s.AimMultiplier : 1.0f);
    // The limit applies to the input after its multiplier, so a fast flick of the view cannot
    // throw the item further than MaxLookInput allows.
    const hf::Vec2 l = hf::Vec2::clampMagnitude(player.LookInput.Get() * s.LookInputMultiplier, s.MaxLookInput);
    const hf::Vec3 lp = s.LookPositionSway;
    const hf::Vec3 lr = s.LookRotationSway;
    StatePosition().AddForce(hf::Vec3{l.x * lp.x * 0.125f, l.y * lp.y * -0.125f, l.y * lp.z * -0.125f} * d);
    StateRotation().AddForce(hf::Vec3{l.y * lr.x * 1.25f, l.x * lr.y * -1.25f, l.x * lr.z * -1.25f} * d);

    // Only a real fall or climb sways; small vertical jitter does not.
    const hf::Vec3 velocity = player.Velocity.Get();
    const float vy = std::fabs(velocity.y) < 1.5f ? 0.0f : velocity.y;
    hf::Vec2 f{s.FallSway.x * vy * 0.2f * dt, s.FallSway.y * vy * 0.2f * dt};
    // On the ground the x and y sway shrinks: at dt 0.02 the factor is 0.6.
    if (player.IsGrounded.Get())
        f *= dt * 30.0f;
    StateRotation().AddForce({f.x, f.y, std::max(s.FallSway.z, 0.0f)});

    // Taken into the rig's own space, so that strafing acts along the item's sideways axis
    // whichever way the player faces.
    const hf::Vec3 v = transform().inverseTransformDirection(velocity / 60.0f);
    const hf::Vec3 sp = s.StrafePositionSway;
    const hf::Vec3 sr = s.StrafeRotationSway;
    // The absolute value makes strafing either way push the height in the same direction, while
    // the sideways push follows the movement.
    StatePosition().AddForce(
        hf::Vec3{v.x * sp.x * 0.08f, -std::fabs(v.x * sp.y * 0.08f), v.z * sp.z * -0.08f} * d);
    StateRotation().AddForce(hf::Vec3{-std::fabs(v.x * sr.x * 8.0f), v.x * sr.y * -8.0f, v.x * sr.z * 8.0f} * d);
}

void EquipmentPhysicsHandler::Noise()
{
    const NoiseModule& noise = m_CurrentState->Noise;
    if (!noise.Enabled)
        return;
    const float j = hf::Random::range(0.0f, noise.MaxJitter);
    const float t = Now() * noise.NoiseSpeed;
    // Subtracting 0.5 centres the noise around zero, so it shakes the item without pushing it to
    // one side. The shifts of 1 and 2 give each axis its own curve.
    const hf::Vec3 n{hf::PerlinNoise(j, t) - 0.5f, hf::PerlinNoise(j + 1.0f, t) - 0.5f,
                     hf::PerlinNoise(j + 2.0f, t) - 0.5f};
    m_StatePosition += hf::Vec3::scale(n, noise.PosNoiseAmplitude) / 1000.0f;
    m_StateRotation += hf::Vec3::scale(n, noise.RotNoiseAmplitude) / 10.0f;
}

// While a state is previewed, it alone decides and the player's activities are ignored. Other
// states, such as idle or aim, yield null, which ApplyStepForce takes as no kick.
const StepForceModule* EquipmentPhysicsHandler::StepForce(const Travane::Player& player) const
{
    const EquipmentPhysicsInfo& p = *m_Physics;
    const EquipmentMotionState* preview = m_StateToVisualize;
    if (preview ? preview == &p.RunState : player.Run.Active())
        return &p.RunStepForce;
    if (preview ? preview == &p.CrouchState : player.Crouch.Active())
        return &p.CrouchStepForce;
    if (preview ? preview == &p.WalkState : player.Walk.Active())
        return &p.WalkStepForce;
    return nullptr;
}

// Callers must have checked that physics settings and springs exist, as StepForce dereferences the
// settings directly.
void EquipmentPhysicsHandler::ApplyStepForce(const Travane::Player& player)
{
    const StepForceModule* step = StepForce(player);
    if (!step || !step->Enabled || player.Aim.Active())
        return;
    StatePosition().AddForce(step->PositionForce.Force * 1e-4f, step->PositionForce.Distribution);
    StateRotation().AddForce(step->RotationForce.Force * 0.01f, step->RotationForce.Distribution);
}

void EquipmentPhysicsHandler::On_StepTaken()
{
    const Travane::Player* player = Player();
    if (player && m_Physics && !m_Springs.empty() && player->Velocity.Get().sqrLength() > MovingSpeedSqr)
        ApplyStepForce(*player);
    // Switches even when no force was applied, because Bob takes its half of the cycle from it. If
    // a step ends at cycle 1 with foot 0, the phase is pi; the next, starting at 0 with foot 1,
    // continues from pi.
    m_LastFootDown = m_LastFootDown == 0 ? 1 : 0;
}

void EquipmentPhysicsHandler::On_Jump()
{
    if (!m_Physics || !m_Physics->Jump.Enabled || m_Springs.empty())
        return;
    const JumpModule& jump = m_Physics->Jump;
    StatePosition().AddDistributedForce(jump.PositionForce.Force / 100.0f, jump.PositionForce.Distribution);
    StateRotation().AddDistributedForce(jump.RotationForce.Force / 10.0f, jump.RotationForce.Distribution);
}

void EquipmentPhysicsHandler::On_FallImpact(const float& impactSpeed)
{
    if (!m_Physics || !m_Physics->FallImpact.Enabled || m_Springs.empty())
        return;
    const auto& fall = m_Physics->FallImpact;
    const Travane::Player* player = Player();
    // Aiming halves the impact: a speed of 8 counts as 4 for both position and rotation.
    const float s = impactSpeed * (player && player->Aim.Active() ? 0.5f : 1.0f);
    StatePosition().AddDistributedForce(fall.PositionForce.Force * (s * 1e-4f), fall.PositionForce.Distribution);
    StateRotation().AddDistributedForce(fall.RotationForce.Force * s, fall.RotationForce.Distribution);
}

void EquipmentPhysicsHandler::AdjustRecoilSprings(const SpringSettings& springSettings)
{
    // The springs exist only after start(), so recoil settings and kicks that arrive earlier are
    // dropped, not stored.
    if (m_Springs.empty())
        return;
    RecoilPosition().Adjust(springSettings.Position);
    RecoilRotation().Adjust(springSettings.Rotation);
}

void EquipmentPhysicsHandler::ApplyPositionRecoil(hf::Vec3 force, int distribution)
{
    if (!m_Springs.empty())
        RecoilPosition().AddForce(force, distribution);
}

void EquipmentPhysicsHandler::ApplyRotationRecoil(hf::Vec3 force, int distribution)
{
    if (!m_Springs.empty())
        RecoilRotation().AddForce(force, distribution);
}

// Null ends the preview. The state is matched by address, so only one belonging to the held item's
// settings gets step forces. The phase restarts, so each preview begins at the same point of the
// bob.
void EquipmentPhysicsHandler::SetStateToVisualize(const EquipmentMotionState* state, float speed)
{
    m_StateToVisualize = state;
    m_VisualizationSpeed = speed;
    m_CurrentBobParam = 0.0f;
    m_FirstStepTriggered = false;
}

} // namespace Travane

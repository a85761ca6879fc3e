/*
 * Turns the weapon's use and shot messages into kicks on the hands rig and camera, a view drift
 * along the pattern, and a later return of that drift. The kicks act at once inside the message
 * callbacks, while drift and return are stepped by update() from flags set when a use starts or
 * stops. Both steps share m_RecoilToAdd, the view movement still owed back: StepPattern builds it
 * up and StepPullBack spends it. Initialize has to come before OnSelected, since without a weapon
 * there is no handler to listen to.
 */
#include "framework/equipment/ProjectileWeaponRecoil.h"

#include "framework/core/FrameworkContext.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/IWeaponRecoilSprings.h"
#include "framework/equipment/ProjectileWeapon.h"
#include "framework/player/CameraPhysicsHandler.h"
#include "framework/player/PlayerCamera.h"
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Travane
{
namespace
{
// Compared with a squared length in degrees, so the pull-back ends once about 0.39 degrees are
// left.
constexpr float kRecoilDoneSqr = 0.15f;
constexpr float kNoShakeSqr = 1e-10f;

float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

const ProjectileWeaponRecoilInfo& DefaultInfo()
{
    static const ProjectileWeaponRecoilInfo info;
    return info;
}
} // namespace

const ProjectileWeaponRecoilInfo& ProjectileWeaponRecoil::Info()
{
    return m_RecoilInfo ? *m_RecoilInfo : DefaultInfo();
}

void ProjectileWeaponRecoil::Initialize(EquipmentItem& equipmentItem)
{
    // The cast gives null for an item of another kind; Handler() is then null as well and no
    // listeners are added.
    m_Weapon = hf::Ref<ProjectileWeapon>(dynamic_cast<ProjectileWeapon*>(&equipmentItem));
}

EquipmentHandler* ProjectileWeaponRecoil::Handler() const { return m_Weapon ? m_Weapon->EHandler : nullptr; }

PlayerCamera* ProjectileWeaponRecoil::Camera()
{
    Travane::Player* player = Player();
    return player ? player->Camera() : nullptr;
}

IWeaponRecoilSprings* ProjectileWeaponRecoil::RigSprings() const
{
    EquipmentHandler* handler = Handler();
    return handler ? handler->gameObject().getComponent<IWeaponRecoilSprings>() : nullptr;
}

bool ProjectileWeaponRecoil::Aiming()
{
    Travane::Player* player = Player();
    return player && player->Aim.Active();
}

void ProjectileWeaponRecoil::OnSelected()
{
    // The springs belong to the rig and the camera, not to this weapon, so its own spring data is
    // loaded on selection.
    if (IWeaponRecoilSprings* springs = RigSprings())
        springs->AdjustRecoilSprings(Info().ViewModelRecoil.SpringData);
    if (EquipmentHandler* handler = Handler())
        if (CameraPhysicsHandler* camera = handler->CameraPhysics())
            camera->AdjustRecoilSprings(Info().CameraRecoil.SpringData);
    Listen(true);
}

void ProjectileWeaponRecoil::onDisable() { Listen(false); }

void ProjectileWeaponRecoil::Listen(bool listen)
{
    EquipmentHandler* handler = Handler();
    Travane::Player* player = Player();
    // OnSelected can come again without a disable in between; the check keeps the listeners from
    // being added twice, which would double the kicks.
    if (listen == m_Listening || !handler || !m_Weapon)
        return;
    m_Listening = listen;
    using Self = ProjectileWeaponRecoil;
    if (listen)
    {
        handler->UsingItem.AddStartListener({this, &Self::StartRecoil});
        handler->UsingItem.AddStopListener({this, &Self::StopRecoil});
        m_Weapon->FireHitPoints.AddListener({this, &Self::AddImpulseRecoil});
        m_Weapon->DryFire.AddListener({this, &Self::AddDryFireForce});
        if (player)
            player->ChangeUseMode.AddListener({this, &Self::ChangeFireModeForce});
        return;
    }
    handler->UsingItem.RemoveStartListener({this, &Self::StartRecoil});
    handler->UsingItem.RemoveStopListener({this, &Self::StopRecoil});
    m_Weapon->FireHitPoints.RemoveListener({this, &Self::AddImpulseRecoil});
    m_Weapon->DryFire.RemoveListener({this, &Self::AddDryFireForce});
    if (player)
        player->ChangeUseMode.RemoveListener({this, &Self::ChangeFireModeForce});
}

// Runs once per shot, with one point for each ray. The weapon needs no check of its own, because
// Handler() is non-null only while m_Weapon is set.
void ProjectileWeaponRecoil::AddImpulseRecoil(const std::span<const hf::Vec3>& impactPoints)
{
    EquipmentHandler* handler = Handler();
    if (!handler)
        return;
    const ProjectileWeaponRecoilInfo& info = Info();
    const float uses = float(handler->ContinuouslyUsedTimes());
    // The curve is read at continuous uses over magazine size: 15 uses with a magazine of 30 read
    // it at 0.5. The lower bound of 1 avoids dividing by zero. Only the hands kick gets this
    // factor; the camera kick is scaled by aiming alone.
    const float m = info.ViewModelRecoil.RecoilOverTime.evaluate(uses / float(std::max(m_Weapon->MagazineSize(), 1)));
    const bool aiming = Aiming();
    const RecoilForce& modelForce = aiming ? info.ViewModelRecoil.AimShootForce : info.ViewModelRecoil.ShootForce;
    const float camFactor = aiming ? info.CameraRecoil.AimMultiplier : 1.0f;
    // The forces add up per ray, so a shot of 8 rays kicks 8 times as often as a single-ray one,
    // while the shake below plays once.
    for (std::size_t i = 0; i < impactPoints.size(); ++i)
    {
        ApplyModelRecoilForce(modelForce, m);
        ApplyCamRecoilForce(info.CameraRecoil.ShootForce, camFactor);
    }
    const CameraShakeSettings& shake = info.CameraRecoil.ShootShake;
    if (shake.PositionAmplitude.sqrLength() >= kNoShakeSqr || shake.RotationAmplitude.sqrLength() >= kNoShakeSqr)
        if (CameraPhysicsHandler* camera = handler->CameraPhysics())
            camera->DoShake(shake, 1.0f);
}

void ProjectileWeaponRecoil::ApplyModelRecoilForce(const RecoilForce& force, float forceMultiplier)
{
    if (IWeaponRecoilSprings* springs = RigSprings())
    {
        springs->ApplyPositionRecoil(force.PositionForce() * forceMultiplier, 1);
        springs->ApplyRotationRecoil(force.RotationForce() * forceMultiplier, 1);
    }
}

void ProjectileWeaponRecoil::ApplyCamRecoilForce(const RecoilForce& force, float forceMultiplier)
{
    EquipmentHandler* handler = Handler();
    if (CameraPhysicsHandler* camera = handler ? handler->CameraPhysics() : nullptr)
    {
        camera->AddPositionForce(force.PositionForce() * forceMultiplier, force.Distribution);
        camera->AddRotationForce(force.RotationForce() * forceMultiplier, force.Distribution);
    }
}

void ProjectileWeaponRecoil::AddDryFireForce() { ApplyModelRecoilForce(Info().ViewModelRecoil.DryFireForce, 1.0f); }

void ProjectileWeaponRecoil::ChangeFireModeForce()
{
    ApplyModelRecoilForce(Info().ViewModelRecoil.ChangeFireModeForce, 1.0f);
}

// A new use forgets what was still owed from the last one and cancels a waiting or running
// pull-back, so the view is not drawn back while the pattern drives it.
void ProjectileWeaponRecoil::StartRecoil()
{
    m_RecoilStartTime = FrameworkContext::Of(*this).Now();
    m_AdditiveRecoilActive = true;
    m_RecoilControlActive = false;
    m_RecoilToAdd = {};
    m_PullBackPending = false;
}

// Only sets the due time; update() polls it and calls BeginPullBack once the delay is over.
void ProjectileWeaponRecoil::StopRecoil()
{
    m_AdditiveRecoilActive = false;
    m_PullBackPending = true;
    m_PullBackTime = FrameworkContext::Of(*this).Now() + Info().CameraRecoil.RecoilControlDelay;
}

void ProjectileWeaponRecoil::BeginPullBack()
{
    m_PullBackPending = false;
    EquipmentHandler* handler = Handler();
    // If the item is in use again, the pull-back is dropped rather than postponed; the next
    // StopRecoil schedules a new one.
    if (handler && handler->UsingItem.Active())
        return;
    const ProjectileWeaponRecoilInfo::CameraRecoilModule& camera = Info().CameraRecoil;
    const float now = FrameworkContext::Of(*this).Now();
    m_RecoilControlActive = true;
    // Kept unchanged during the pull-back, as the base StepPullBack measures its progress against.
    m_RecoilToAddStart = m_RecoilToAdd;
    const float held = camera.RecoilControlSpeedMod * (now - m_RecoilStartTime);
    const float speed = std::max(1.0f - 1.0f / held, 1.0f);
    m_RecoilFrameRemove =
        std::clamp(m_RecoilToAdd.x * speed, camera.RecoilControlSpeedRange.x, camera.RecoilControlSpeedRange.y);
}

void ProjectileWeaponRecoil::update()
{
    // Without a pattern nothing was added to the view, so there is nothing to return; the kicks do
    // not pass through here and still work.
    if (Info().CameraRecoil.RecoilPattern.empty())
        return;
    if (m_PullBackPending && FrameworkContext::Of(*this).Now() >= m_PullBackTime)
        BeginPullBack();
    PlayerCamera* camera = Camera();
    if (!camera)
        return;
    const float frameTime = time().deltaTime();
    if (m_AdditiveRecoilActive)
        StepPattern(*camera, frameTime);
    else if (Info().CameraRecoil.HasRecoilControl && m_RecoilControlActive)
        StepPullBack(*camera, frameTime);
}

void ProjectileWeaponRecoil::StepPattern(PlayerCamera& camera, float frameTime)
{
    const ProjectileWeaponRecoilInfo::CameraRecoilModule& info = Info().CameraRecoil;
    const int last = int(info.RecoilPattern.size()) - 1;
    const int uses = Handler() ? Handler()->ContinuouslyUsedTimes() : 0;
    // Use 1 takes entry 0, and uses beyond the end stay on the last entry: with 4 entries, use 10
    // takes entry 3.
    const hf::Vec2 entry = info.RecoilPattern[std::size_t(std::clamp(uses - 1, 0, last))];
    // Entries act as speeds, not as steps per shot. An entry of (-2, 0) with multiplier 1 moves
    // the view by -0.032 in a frame of 0.016 s, at any rate of fire.
    const float scale = info.RecoilPatternMultiplier * frameTime * (Aiming() ? info.AimMultiplier : 1.0f);
    const hf::Vec2 move = entry * scale;
    camera.MoveCamera(move.x, move.y);
    // The debt has the opposite sign of the movement, so adding it to the view later undoes the
    // drift: a climb of -0.032 leaves +0.032 owed.
    m_RecoilToAdd = m_RecoilToAdd - move;

    // What the player took back while shooting is not pulled back later.
    const hf::Vec2 l = camera.LastMovement;
    // For a climb the debt is positive, and looking down by 0.5 with 2 owed leaves 1.5; the floor
    // at 0 stops the player's own movement from creating a debt the other way.
    auto takeBack = [](float& r, float l) {
        if (r != 0.0f && Sign(-l) != Sign(r))
            r = std::max(r - l, 0.0f);
    };
    takeBack(m_RecoilToAdd.x, l.x);
    takeBack(m_RecoilToAdd.y, l.y);
}

void ProjectileWeaponRecoil::StepPullBack(PlayerCamera& camera, float frameTime)
{
    const hf::Vec2 l = camera.LastMovement;
    auto followPlayer = [](float& r, float l) {
        if (r != 0.0f && Sign(l) != Sign(r))
            r = std::max(l + r, 0.0f);
    };
    followPlayer(m_RecoilToAdd.x, l.x);
    followPlayer(m_RecoilToAdd.y, l.y);
    const hf::Vec2 before = m_RecoilToAdd;

    // Progress follows the vertical part alone: 4 owed at the start and 1 now give 0.75. A start
    // of zero makes the division non-finite, and progress then counts as 0.
    float progress = 1.0f - before.x / m_RecoilToAddStart.x;
    if (!std::isfinite(progress))
        progress = 0.0f;
    progress = std::clamp(progress, 0.0f, 1.0f);
    // The amount is a fraction of the remainder, not degrees, so the return slows down as the debt
    // shrinks unless the curve makes up for it.
    const float amount = Info().CameraRecoil.RecoilControlCurve.evaluate(progress) * frameTime * m_RecoilFrameRemove;
    RemoveRecoil(m_RecoilToAdd, amount);
    // The camera is moved by exactly what left the debt, which keeps the two in step even when
    // RemoveRecoil stops at zero.
    const hf::Vec2 removed = before - m_RecoilToAdd;
    camera.MoveCamera(removed.x, removed.y);
    // A shrinking fraction might never reach zero, so a small rest ends the pull-back and is not
    // returned.
    if (m_RecoilToAdd.sqrLength() < kRecoilDoneSqr)
        m_RecoilControlActive = false;
}

// Takes the same fraction off both axes. With 2 owed, an amount of 0.25 leaves 1.5; an amount of
// 1.5, as a long frame can give, would leave -1 and is cut to 0 so the view does not overshoot.
void ProjectileWeaponRecoil::RemoveRecoil(hf::Vec2& recoil, float amount)
{
    auto remove = [amount](float& r) {
        const float next = r - r * amount;
        r = Sign(next) != Sign(r) ? 0.0f : next;
    };
    remove(recoil.x);
    remove(recoil.y);
}

} // namespace Travane

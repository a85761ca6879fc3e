#pragma once
// Recoil of a projectile weapon, beside it on its object: kicks the hands
// rig's recoil springs and the camera on every shot, walks the view along a
// pattern while the trigger is held, and once the use has ended and a delay
// has passed pulls the view back by what the pattern added (less what the
// player took back himself).
//
// Angles are look degrees as the player camera keeps them: (vertical,
// horizontal), vertical positive looking down, so a pattern that climbs has
// negative vertical entries.
#include "framework/core/PlayerComponent.h"
#include "framework/equipment/IEquipmentComponent.h"
#include "framework/equipment/ProjectileWeaponRecoilInfo.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <memory>
#include <span>

namespace Travane
{

class EquipmentHandler;
class IWeaponRecoilSprings;
class PlayerCamera;
class ProjectileWeapon;

class ProjectileWeaponRecoil : public PlayerComponent, public IEquipmentComponent
{
    HF_COMPONENT(ProjectileWeaponRecoil)

public:
    // Set in the scene.
    std::shared_ptr<const ProjectileWeaponRecoilInfo> m_RecoilInfo;

    void Initialize(EquipmentItem& equipmentItem) override;
    void OnSelected() override;
    void onDisable() override;
    void update() override;

    void StartRecoil();
    void StopRecoil();
    void AddImpulseRecoil(const std::span<const hf::Vec3>& impactPoints);
    void AddDryFireForce();
    void ChangeFireModeForce();
    void ApplyModelRecoilForce(const RecoilForce& force, float forceMultiplier);
    void ApplyCamRecoilForce(const RecoilForce& force, float forceMultiplier);
    static void RemoveRecoil(hf::Vec2& recoil, float amount);

    bool AdditiveRecoilActive() const { return m_AdditiveRecoilActive; }
    bool RecoilControlActive() const { return m_RecoilControlActive; }
    bool PullBackPending() const { return m_PullBackPending; }
    hf::Vec2 RecoilToAdd() const { return m_RecoilToAdd; }

private:
    const ProjectileWeaponRecoilInfo& Info();
    EquipmentHandler* Handler() const;
    PlayerCamera* Camera();
    IWeaponRecoilSprings* RigSprings() const;
    bool Aiming();
    void Listen(bool listen);
    void BeginPullBack();
    void StepPattern(PlayerCamera& camera, float frameTime);
    void StepPullBack(PlayerCamera& camera, float frameTime);

    hf::Ref<ProjectileWeapon> m_Weapon;
    bool m_AdditiveRecoilActive = false;
    bool m_RecoilControlActive = false;
    float m_RecoilStartTime = 0.0f;
    hf::Vec2 m_RecoilToAdd;
    hf::Vec2 m_RecoilToAddStart;
    float m_RecoilFrameRemove = 0.0f;
    // The pull-back waits for its delay; a new use cancels it.
    bool m_PullBackPending = false;
    float m_PullBackTime = 0.0f;
    bool m_Listening = false;
};

} // namespace Travane

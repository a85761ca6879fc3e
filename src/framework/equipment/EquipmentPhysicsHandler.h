#pragma once
// The motion of a hands rig: it lags behind looking and strafing, bobs with
// each step, dips on jumps and landings, drifts with a little noise, shifts
// between the poses of the motion states and kicks back with recoil.
//
// Sits on the object of the EquipmentHandler. On start it creates a "Pivot"
// child and, at every item change, re-roots the rig at the held item's
// physics pivot so that the models turn about it:
//
//   rig parent
//     this      at the item's pivot + its base offset
//       Pivot   written by the springs
//         the rig's former children (arms, items, audio)
//
// Four springs drive the pivot: the state pair overrides its local pose with
// the summed forces of the motion state (offset, bob, noise) and the sway;
// the recoil pair adds the weapons' kicks on top. The settings come from the
// held item's EquipmentPhysicsInfo; an item without them gets no motion.
#include "framework/core/PlayerComponent.h"
#include "framework/core/Spring.h"
#include "framework/equipment/EquipmentPhysicsInfo.h"
#include "framework/equipment/IWeaponRecoilSprings.h"
#include "platform/core/Ref.h"

#include <memory>
#include <vector>

namespace Travane
{

class EquipmentHandler;

class EquipmentPhysicsHandler : public PlayerComponent, public IWeaponRecoilSprings
{
    HF_COMPONENT(EquipmentPhysicsHandler)

public:
    // Set in the scene.
    SpringControlInfo m_SpringController;

    void AdjustRecoilSprings(const SpringSettings& springSettings) override;
    void ApplyPositionRecoil(hf::Vec3 force, int distribution) override;
    void ApplyRotationRecoil(hf::Vec3 force, int distribution) override;
    // Forces a state for previewing (none: chosen from the movement again),
    // bobbing at `speed`.
    void SetStateToVisualize(const EquipmentMotionState* state, float speed);
    void ClearCurrentState();

    void start() override;
    void onDestroy() override;
    void fixedUpdate() override;
    void update() override;

    void On_FallImpact(const float& impactSpeed);
    void On_StepTaken();
    void On_Jump();
    void On_ChangeItem();

    const EquipmentPhysicsInfo* Physics() const { return m_Physics.get(); }
    const EquipmentMotionState* CurrentState() const { return m_CurrentState; }
    hf::Transform* Pivot() const { return m_Pivot.get(); }
    // Valid after start.
    const Spring& PositionSpring() const { return m_Springs[0]; }
    const Spring& RotationSpring() const { return m_Springs[1]; }
    const Spring& PosRecoilSpring() const { return m_Springs[2]; }
    const Spring& RotRecoilSpring() const { return m_Springs[3]; }

private:
    Spring& StatePosition() { return m_Springs[0]; }
    Spring& StateRotation() { return m_Springs[1]; }
    Spring& RecoilPosition() { return m_Springs[2]; }
    Spring& RecoilRotation() { return m_Springs[3]; }

    float Now() const;
    void ListenToPlayer(bool listen);
    void CreatePivot();
    void ReRoot(hf::Transform* physicsPivot);
    void SetOffset();
    const EquipmentMotionState& ChooseState(const EquipmentPhysicsInfo& physics, const Travane::Player& player) const;
    void TrySetState(const EquipmentMotionState& state);
    void AddOffset(const Travane::Player& player, float dt);
    void Bob(const Travane::Player& player, float dt);
    void AddBob(float phase);
    void Sway(const EquipmentPhysicsInfo& physics, const Travane::Player& player, float dt);
    void Noise();
    const StepForceModule* StepForce(const Travane::Player& player) const;
    void ApplyStepForce(const Travane::Player& player);

    hf::Ref<EquipmentHandler> m_FPHandler;
    std::shared_ptr<const EquipmentPhysicsInfo> m_Physics;
    hf::Ref<hf::Transform> m_Pivot;
    hf::Vec3 m_ModelOffset;
    hf::Vec3 m_OriginalRootPosition;
    hf::Quat m_OriginalRootRotation = hf::Quat::identity();
    // State position, state rotation, recoil position, recoil rotation; in
    // the order they are stepped and written, so the overriding pair sets the
    // pivot before the recoil adds to it.
    std::vector<Spring> m_Springs;
    const EquipmentMotionState* m_CurrentState = nullptr;
    hf::Vec3 m_StatePosition;
    hf::Vec3 m_StateRotation;
    float m_ChangeToDefaultOffestTime = 0.0f;
    float m_LerpedOffset = 0.0f;
    int m_LastFootDown = 0;
    float m_CurrentBobParam = 0.0f;
    const EquipmentMotionState* m_StateToVisualize = nullptr;
    float m_VisualizationSpeed = 4.0f;
    bool m_FirstStepTriggered = false;
    std::vector<hf::Ref<hf::Transform>> m_PivotChildren;
};

} // namespace Travane

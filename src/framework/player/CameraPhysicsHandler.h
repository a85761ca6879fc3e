#pragma once
// Procedural motion of the player's camera rig. Sits on the transform
// between the look root and the camera and writes only that transform's
// local position and rotation, through eight springs:
//
//   state pair  (override)  the motion state's offset, bob, noise and sway
//   force pair  (additive)  kicks: steps, landings, hits, equipment
//   recoil pair (additive)  the weapons' recoil (they drive it themselves)
//   shake pair  (additive)  running camera shakes
//
// They are stepped and written in that order, so the overriding pair sets
// the channels before the additive ones add to them.
//
// The motion state follows the movement activities (idle, walk, run, crouch,
// prone, with an aim overlay); its forces are collected every physics step.
// Without a preset the springs still step and take kicks, but no state
// motion is produced. Dead, the rig holds still; a respawn resets it.
#include "framework/core/DamageInfo.h"
#include "framework/core/PlayerComponent.h"
#include "framework/core/Spring.h"
#include "framework/player/CameraPhysicsPreset.h"
#include "framework/player/CameraShake.h"
#include "framework/player/ShakeManager.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace Travane
{

class CameraPhysicsHandler : public PlayerComponent
{
    HF_COMPONENT(CameraPhysicsHandler)

public:
    // Strength of the stationary bob while aiming; set by the equipment.
    float AimHeadbobMod = 0.0f;
    bool PhysicsEnabled = true;

    // Set in the scene.
    SpringControlInfo m_SpringController;
    std::shared_ptr<const CameraPhysicsPreset> m_CameraPhysicsPreset;

    // Kicks on the force pair: spread over `distribution` physics steps when above 1.
    void AddPositionForce(hf::Vec3 force, int distribution = 1);
    void AddRotationForce(hf::Vec3 force, int distribution = 1);
    void PlayDelayedCameraForces(const std::vector<DelayedCameraForce>* delayedCamForces);
    void PlayDelayedCameraForce(const DelayedCameraForce& force);
    void ClearQueuedCamForces() { m_QueuedCamForces.clear(); }
    void DoShake(const CameraShakeSettings& settings, float scale);
    void AdjustRecoilSprings(const SpringSettings& springSettings);
    // Forces a motion state (none: automatic again) bobbing at `speed`.
    void SetStateToVisualize(const CameraMotionState* state, float speed);

    const CameraMotionState* CurrentState() const { return m_CurrentState; }
    std::size_t RunningShakes() const { return m_Shakes.size(); }
    std::size_t QueuedCamForces() const { return m_QueuedCamForces.size(); }
    const Spring& PositionSpring() const { return m_Springs[0]; }
    const Spring& RotationSpring() const { return m_Springs[1]; }
    const Spring& PositionForceSpring() const { return m_Springs[2]; }
    const Spring& RotationForceSpring() const { return m_Springs[3]; }
    const Spring& PositionShakeSpring() const { return m_Springs[6]; }
    const Spring& RotationShakeSpring() const { return m_Springs[7]; }

    void awake() override;
    void onDestroy() override;
    void fixedUpdate() override;
    void lateUpdate() override;

    void On_FallImpact(const float& impactSpeed);
    void On_Jump();
    void On_MoveCycleEnded();
    void On_ChangeHealth(const DamageInfo& damage);
    void On_Death();
    void On_Respawn();
    void On_ShakeEvent(const ShakeEventData& shake);

private:
    Spring& StatePosition() { return m_Springs[0]; }
    Spring& StateRotation() { return m_Springs[1]; }
    Spring& ForcePosition() { return m_Springs[2]; }
    Spring& ForceRotation() { return m_Springs[3]; }
    Spring& RecoilPosition() { return m_Springs[4]; }
    Spring& RecoilRotation() { return m_Springs[5]; }
    Spring& ShakePosition() { return m_Springs[6]; }
    Spring& ShakeRotation() { return m_Springs[7]; }

    float Now() const;
    void CreateSprings();
    void CollectStateForces(const CameraPhysicsPreset& preset, Travane::Player& player, float dt);
    void SelectState(const CameraPhysicsPreset& preset, Travane::Player& player);
    void EnterState(const CameraMotionState& state);
    void AddOffset(const Travane::Player& player);
    void MovingBob(Travane::Player& player, float dt);
    void StationaryBob(const CameraPhysicsPreset& preset, const Travane::Player& player, float dt);
    void AddBob(const BobModule& bob, float phase, float strength);
    void Sway(const CameraPhysicsPreset& preset, const Travane::Player& player, float dt);
    void Noise(const CameraPhysicsPreset& preset, const Travane::Player& player);
    void StepKick(const Travane::Player& player);
    void UpdateShakes();
    void PlayDueCamForces();

    // In the order they are stepped and written (see the file comment).
    std::vector<Spring> m_Springs;
    const CameraMotionState* m_CurrentState = nullptr;
    hf::Vec3 m_StatePosition;
    hf::Vec3 m_StateRotation;
    int m_LastFootDown = 0;
    float m_CurrentMovingBobParam = 0.0f;
    float m_CurrentStaticBobParam = 0.0f;
    std::vector<CameraShake> m_Shakes;
    // Finished shakes kept for reuse, and the kicks due this step: steady
    // firing then allocates nothing.
    std::vector<CameraShake> m_SpareShakes;
    std::vector<QueuedCameraForce> m_DueCamForces;
    const CameraMotionState* m_StateToVisualize = nullptr;
    float m_VisualizationSpeed = 4.0f;
    bool m_FirstStepTriggered = false;
    std::vector<QueuedCameraForce> m_QueuedCamForces;
};

} // namespace Travane

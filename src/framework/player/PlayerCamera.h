#pragma once
// The player's look: LookInput turns the player root (yaw) and the look root
// (pitch), with optional input smoothing, a sensitivity that drops in the
// air, pitch limits and inversion; the view direction is published as
// LookDirection. Sits on the look root; runs after every frame update.
//
// Angles in degrees; pitch positive looks down.
#include "framework/core/PlayerComponent.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <vector>

namespace hf
{
class Camera;
class Transform;
} // namespace hf

namespace Travane
{

class CameraPhysicsHandler;

class PlayerCamera : public PlayerComponent
{
    HF_COMPONENT(PlayerCamera)

public:
    // Change of (pitch, yaw) in the last frame.
    hf::Vec2 LastMovement;

    // Set in the scene.
    hf::Ref<hf::Transform> m_LookRoot;
    hf::Ref<hf::Transform> m_PlayerRoot;
    hf::Ref<hf::Camera> m_WorldCamera;
    hf::Ref<CameraPhysicsHandler> m_CameraPhysicsHandler;
    bool m_Invert = false;
    // Degrees per unit of input, on ground and in the air.
    float m_Sensitivity = 5.0f;
    float m_AirborneSensitivity = 1.5f;
    bool m_Raw = false;
    // Clamped to 1..20 and 0..1 on use.
    int m_SmoothSteps = 10;
    float m_SmoothWeight = 0.4f;
    // Pitch limits (min, max).
    hf::Vec2 m_DefaultLookLimits{-60.0f, 90.0f};
    // Uniform scale of the camera object, set on creation.
    float m_EquipmentWorldScale = 0.5f;

    hf::Camera* WorldCamera() const { return m_WorldCamera.get(); }
    CameraPhysicsHandler* Physics() const { return m_CameraPhysicsHandler.get(); }
    // (pitch, yaw).
    hf::Vec2 LookAngles() const { return m_LookAngles; }
    void SetLookAngles(hf::Vec2 angles) { m_LookAngles = angles; }
    float CurrentSensitivity() const { return m_CurrentSensitivity; }
    float SensitivityMod() const { return m_SensitivityMod; }
    void SetSensitivityMod(float mod) { m_SensitivityMod = mod; }

    // Adds to pitch and yaw (weapon recoil).
    void MoveCamera(float verticalMove, float horizontalMove);
    // The angles were restored: start() keeps them instead of reading the scene.
    void OnLoad() { m_Loaded = true; }

    void awake() override;
    void start() override;
    void lateUpdate() override;

private:
    void MoveView(float verticalInput, float horizontalInput, float dt);
    hf::Vec2 Smooth(hf::Vec2 sample, float dt);
    void ApplyAngles();

    hf::Vec2 m_LookAngles;
    float m_CurrentSensitivity = 0.0f;
    hf::Vec2 m_CurrentMouseLook;
    hf::Vec2 m_SmoothMove;
    std::vector<hf::Vec2> m_SmoothBuffer;
    float m_SensitivityMod = 1.0f;
    bool m_Loaded = false;
};

} // namespace Travane

#pragma once
// Eases the world camera's field of view towards a target per movement
// state: idle, run, crouch, prone and aim. Targets are horizontal angles,
// turned into the camera's vertical angle at the screen's aspect ratio when
// a transition starts. A newer state cancels the running transition.
#include "framework/core/PlayerComponent.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace hf
{
class Camera;
}

namespace Travane
{

struct FOVCameraState
{
    // Degrees per second.
    float FOVSetSpeed = 30.0f;
    // Horizontal degrees.
    float TargetFOV = 90.0f;
};

class CameraFOVHandler : public PlayerComponent
{
    HF_COMPONENT(CameraFOVHandler)

public:
    float m_GlobalFOVMod = 1.0f;
    FOVCameraState m_IdleCameraFOV;
    FOVCameraState m_CrouchCameraFOV;
    FOVCameraState m_RunCameraFOV;
    FOVCameraState m_ProneCameraFOV;
    FOVCameraState m_AimCameraFOV;

    const FOVCameraState* CurrentFOVState() const { return m_CurrentFOVState; }
    // Vertical angle for a horizontal one at this width / height.
    static float VerticalFOV(float horizontalDegrees, float aspect);

    void OnEntityStart() override;

private:
    void SetState(const FOVCameraState& state);
    void On_Idle() { SetState(m_IdleCameraFOV); }
    void On_Aim() { SetState(m_AimCameraFOV); }
    void On_Run() { SetState(m_RunCameraFOV); }
    void On_Crouch() { SetState(m_CrouchCameraFOV); }
    void On_Prone() { SetState(m_ProneCameraFOV); }
    float Aspect() const;
    hf::Sequence C_Transition(const FOVCameraState* state);

    hf::Ref<hf::Camera> m_PlayerCam;
    const FOVCameraState* m_CurrentFOVState = nullptr;
};

} // namespace Travane

/*
 * Turns look input into yaw on m_PlayerRoot and pitch on m_LookRoot. Each lateUpdate blends the
 * sensitivity, then MoveView smooths and scales the input, and ApplyAngles limits the pitch,
 * writes the rotations and publishes the look direction. m_LookAngles, pitch in x and yaw in y, is
 * the state they share: the rotations are written from it and read back only in start. MoveCamera
 * adds angles to it directly, without sensitivity or smoothing.
 */
#include "framework/player/PlayerCamera.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

#include <algorithm>

namespace Travane
{

namespace
{
constexpr float SensitivityBlendRate = 8.0f;

// 0..360 as the transform gives it, to -180..180.
float Signed(float degrees) { return hf::Mathf::deltaAngle(0.0f, degrees); }
} // namespace

void PlayerCamera::awake()
{
    if (hf::Camera* camera = m_WorldCamera.get())
        camera->transform().setLocalScale(hf::Vec3::one() * m_EquipmentWorldScale);
}

void PlayerCamera::start()
{
    if (!m_LookRoot)
    {
        hf::Log::error("Assign the view root in the inspector!");
        setEnabled(false);
        return;
    }
    // With m_Loaded set, the angles already held are kept and not read from the transforms.
    if (m_Loaded)
        return;
    // Made signed so that the limits work: 350 degrees becomes -10.
    m_LookAngles.x = Signed(transform().localEulerAngles().x);
    if (m_PlayerRoot)
        m_LookAngles.y = m_PlayerRoot->localEulerAngles().y;
}

void PlayerCamera::lateUpdate()
{
    Travane::Player* player = Player();
    if (!player || !m_LookRoot)
        return;
    const float dt = time().deltaTime();
    const float target = player->IsGrounded.Get() ? m_Sensitivity : m_AirborneSensitivity;
    // Covers a share of the gap each frame, 0.4 of it at a dt of 0.05. The clamp stops a long
    // frame from overshooting: from 0.125 s on, it lands on the target.
    m_CurrentSensitivity +=
        (target * m_SensitivityMod - m_CurrentSensitivity) * hf::Mathf::clamp01(dt * SensitivityBlendRate);
    if (player->Pause.Active())
    {
        // Cleared so that readers do not see the last movement before the pause.
        LastMovement = {};
        return;
    }
    const hf::Vec2 before = m_LookAngles;
    const hf::Vec2 look = player->LookInput.Get();
    MoveView(look.y, look.x, dt);
    // Taken from the stored angles, so pitch cut off by the limits does not count as movement.
    LastMovement = m_LookAngles - before;
}

void PlayerCamera::MoveView(float verticalInput, float horizontalInput, float dt)
{
    hf::Vec2 move{verticalInput, horizontalInput};
    if (!m_Raw)
        move = Smooth(move, dt);
    // Without m_Invert, positive vertical input lowers the pitch angle.
    m_LookAngles.x += move.x * m_CurrentSensitivity * (m_Invert ? 1.0f : -1.0f);
    m_LookAngles.y += move.y * m_CurrentSensitivity;
    ApplyAngles();
}

void PlayerCamera::MoveCamera(float verticalMove, float horizontalMove)
{
    m_LookAngles.x += verticalMove;
    m_LookAngles.y += horizontalMove;
    ApplyAngles();
}

void PlayerCamera::ApplyAngles()
{
    float& pitch = m_LookAngles.x;
    // Takes off one full turn before the clamp, so 370 is limited as 10. Yaw is neither wrapped
    // nor limited.
    if (pitch > 360.0f)
        pitch -= 360.0f;
    else if (pitch < -360.0f)
        pitch += 360.0f;
    pitch = hf::Mathf::clamp(pitch, m_DefaultLookLimits.x, m_DefaultLookLimits.y);
    if (m_PlayerRoot)
        m_PlayerRoot->setLocalRotation(hf::Quat::euler(0.0f, m_LookAngles.y, 0.0f));
    if (!m_LookRoot)
        return;
    m_LookRoot->setLocalRotation(hf::Quat::euler(pitch, 0.0f, 0.0f));
    // Comes after both rotations are written, so listeners get the new direction.
    if (Travane::Player* player = Player())
        player->LookDirection.Set(m_LookRoot->forward());
}

// Weighted average of the recent samples, newest first; the oldest kept
// sample only pads the window, so a single sample smooths to zero.
hf::Vec2 PlayerCamera::Smooth(hf::Vec2 sample, float dt)
{
    // A dt of zero would divide by zero in the decay below, so the last result stands.
    if (dt == 0.0f)
        return m_CurrentMouseLook;
    m_SmoothSteps = std::clamp(m_SmoothSteps, 1, 20);
    m_SmoothWeight = hf::Mathf::clamp01(m_SmoothWeight);
    m_SmoothMove = sample;
    // Trimmed before the push, so the buffer holds up to m_SmoothSteps + 1 samples.
    while (m_SmoothBuffer.size() > std::size_t(m_SmoothSteps))
        m_SmoothBuffer.erase(m_SmoothBuffer.begin());
    m_SmoothBuffer.push_back(sample);

    // At 60 frames per second the decay equals m_SmoothWeight: 0.5 weighs the samples 1, 0.5,
    // 0.25. At 30 it halves to 0.25, so older samples fade faster per frame.
    const float decay = m_SmoothWeight / (dt * 60.0f);
    float weight = 1.0f;
    float total = 0.0f;
    hf::Vec2 sum;
    for (std::size_t i = m_SmoothBuffer.size() - 1; i > 0; --i)
    {
        sum += m_SmoothBuffer[i] * weight;
        total += weight;
        weight *= decay;
    }
    // The total is at least 1 once a sample has counted; the max only matters when none has,
    // giving 0 instead of 0/0.
    m_CurrentMouseLook = sum / std::max(total, 1.0f);
    return m_CurrentMouseLook;
}

} // namespace Travane

/*
 * Turns look input into two accumulated target rotations, yaw for the body and pitch for the
 * camera, and writes them to the two transforms. Init() has to run first: LookRotation() adds to
 * the targets copied there, so a rotation set elsewhere is overwritten or smoothed away.
 * LookRotation() ends with the cursor lock, which a closed canLook gate therefore skips too.
 */
#include "player/MouseLook.h"

#include "platform/core/Transform.h"
#include "platform/input/Input.h"

#include <cmath>

namespace hf
{

void MouseLook::Init(const Transform& character, const Transform& camera)
{
    m_CharacterTargetRot = character.localRotation();
    m_CameraTargetRot = camera.localRotation();
}

void MouseLook::LookRotation(Transform& character, Transform& camera, Input* input, float deltaTime)
{
    if (!canLook)
        return;
    XSensitivity = xSensOption;
    YSensitivity = ySensOption;

    float yaw = 0.0f;
    float pitch = 0.0f;
    if (isMobile)
    {
        // Pixels this frame, deliberately not scaled by the frame time.
        yaw = lookAxies.x * XSensitivity;
        pitch = lookAxies.y * YSensitivity;
    }
    else if (input)
    {
        yaw = input->getAxis("Mouse X") * XSensitivity;
        pitch = input->getAxis("Mouse Y") * YSensitivity;
    }

    m_CharacterTargetRot = m_CharacterTargetRot * Quat::angleAxis(yaw, Vec3::up());
    // A positive turn about x lowers the view, so the sign is flipped to make a positive delta
    // look up.
    m_CameraTargetRot = m_CameraTargetRot * Quat::angleAxis(-pitch, Vec3::right());
    if (clampVerticalRotation)
        m_CameraTargetRot = ClampRotationAroundXAxis(m_CameraTargetRot);

    if (smooth)
    {
        // With smoothTime 5 and a 1/60 s frame, t is about 0.083: a twelfth of the remaining turn.
        const float t = smoothTime * deltaTime;
        character.setLocalRotation(Quat::slerp(character.localRotation(), m_CharacterTargetRot.normalized(), t));
        camera.setLocalRotation(Quat::slerp(camera.localRotation(), m_CameraTargetRot.normalized(), t));
    }
    else
    {
        character.setLocalRotation(m_CharacterTargetRot.normalized());
        camera.setLocalRotation(m_CameraTargetRot.normalized());
    }
    UpdateCursorLock(input);
}

void MouseLook::UpdateCursorLock(Input* input)
{
    if (lockCursor && input)
        InternalLockUpdate(*input);
}

void MouseLook::InternalLockUpdate(Input& input)
{
    if (input.getKeyUp(KeyCode::Escape))
        m_cursorIsLocked = false;
    else if (input.getMouseButtonUp(0))
        m_cursorIsLocked = true;

    input.setCursorLockState(m_cursorIsLocked ? CursorLockMode::Locked : CursorLockMode::None);
    input.setCursorVisible(!m_cursorIsLocked);
}

Quat MouseLook::ClampRotationAroundXAxis(Quat q) const
{
    // A rotation about x alone is (sin(a/2), 0, 0, cos(a/2)); with w scaled to
    // 1, x is tan(a/2), so the angle can be read and limited directly.
    if (std::fabs(q.w) < 1e-6f)
        return q; // a half turn has no pitch to read
    // q and -q are the same rotation; dividing by w gives both the same x.
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1.0f;
    float angle = 2.0f * Mathf::Rad2Deg * std::atan(q.x);
    // A pitch of 100 degrees arrives as x = tan(50°) = 1.19, is cut to 90, and leaves as tan(45°)
    // = 1.
    angle = Mathf::clamp(angle, MinimumX, MaximumX);
    q.x = std::tan(0.5f * Mathf::Deg2Rad * angle);
    return q;
}

} // namespace hf

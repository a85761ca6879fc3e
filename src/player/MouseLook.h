#pragma once
// Look control: yaw on the body, pitch on the camera, from the touch look
// delta (touch mode) or the mouse axes (desktop), scaled by the sensitivity
// chosen in the options. A plain object owned and driven by the player's
// controller; it keeps its own target rotations, which accumulate from
// Init() on and are never reset during a level.
//
// Two process-wide values meet here: the sensitivity options written by
// OptionManager, and the canLook gate the enemy closes for the kill.
#include "platform/core/Math.h"

namespace hf
{

class Input;
class Transform;

class MouseLook
{
public:
    // Closed by the kill sequence, opened again by every controller start.
    static inline bool canLook = true;
    // Written by OptionManager when a scene with a player starts, and by the
    // option screen; 0 until then, so the view does not turn.
    static inline float xSensOption = 0.0f;
    static inline float ySensOption = 0.0f;

    // Overwritten from the options at every look update.
    float XSensitivity = 2.0f;
    float YSensitivity = 2.0f;
    bool clampVerticalRotation = true;
    float MinimumX = -90.0f; // degrees
    float MaximumX = 90.0f;
    bool smooth = false;
    float smoothTime = 5.0f; // fraction of the remaining turn per second
    bool lockCursor = true;
    // Touch look delta of this frame in screen pixels (written by the touch bridge).
    Vec2 lookAxies;
    bool isMobile = false;

    void Init(const Transform& character, const Transform& camera);
    // [in] input: may be null (no desktop axes, no cursor handling).
    // [in] deltaTime: frame time, used only when smoothing.
    void LookRotation(Transform& character, Transform& camera, Input* input, float deltaTime);
    // Runs the cursor lock when lockCursor is set.
    void UpdateCursorLock(Input* input);
    // Limits the pitch of a rotation about the x axis; the result is not
    // normalised (w = 1).
    Quat ClampRotationAroundXAxis(Quat q) const;

    Quat characterTargetRot() const { return m_CharacterTargetRot; }
    Quat cameraTargetRot() const { return m_CameraTargetRot; }
    bool cursorIsLocked() const { return m_cursorIsLocked; }

private:
    void InternalLockUpdate(Input& input);

    Quat m_CharacterTargetRot;
    Quat m_CameraTargetRot;
    bool m_cursorIsLocked = true;
};

} // namespace hf

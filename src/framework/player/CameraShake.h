#pragma once
// One running camera shake: a decaying oscillation pushed into a pair of
// springs (position and rotation) every physics step until it ends. Owned
// by the camera rig that drives those springs.
#include "framework/core/Spring.h"
#include "framework/player/CameraPhysicsPreset.h"

namespace Travane
{

class CameraShake
{
public:
    // Signs are drawn at random per axis; the shake ends `Duration` seconds from `now`.
    CameraShake(const CameraShakeSettings& settings, Spring& positionSpring, Spring& rotationSpring, float scale,
                float now);

    bool IsDone(float now) const { return now > m_EndTime; }
    // Starts this shake again as a new one; the settings are copied into the
    // storage it already has, so a reused shake allocates nothing.
    void Restart(const CameraShakeSettings& settings, float scale, float now);
    // Adds this step's forces to both springs.
    void Update(float now);

private:
    hf::Vec3 Force(hf::Vec3 amplitude, float r, float decay) const;

    CameraShakeSettings m_Settings;
    Spring* m_PositionSpring;
    Spring* m_RotationSpring;
    float m_Speed;
    float m_Scale;
    float xSign;
    float ySign;
    float zSign;
    float m_EndTime;
};

} // namespace Travane

/*
 * Computes the oscillating push of one camera shake and feeds it to a position and a rotation
 * spring. The constructor and Restart fix the random signs and the end time; Update then derives
 * phase and decay from the time left. Restart keeps the spring pointers, so a reused shake drives
 * the same pair, which must outlive it.
 */
#include "framework/player/CameraShake.h"

#include "platform/core/Random.h"

#include <cmath>

namespace Travane
{

namespace
{
float RandomSign() { return hf::Random::range(0, 100) > 50 ? 1.0f : -1.0f; }
} // namespace

CameraShake::CameraShake(const CameraShakeSettings& settings, Spring& positionSpring, Spring& rotationSpring,
                         float scale, float now)
    : m_Settings(settings.Clone()), m_PositionSpring(&positionSpring), m_RotationSpring(&rotationSpring),
      m_Speed(settings.Speed), m_Scale(scale), xSign(RandomSign()), ySign(RandomSign()), zSign(RandomSign()),
      m_EndTime(now + settings.Duration)
{}

void CameraShake::Restart(const CameraShakeSettings& settings, float scale, float now)
{
    m_Settings = settings;
    m_Speed = settings.Speed;
    m_Scale = scale;
    xSign = RandomSign();
    ySign = RandomSign();
    zSign = RandomSign();
    m_EndTime = now + settings.Duration;
}

hf::Vec3 CameraShake::Force(hf::Vec3 a, float r, float decay) const
{
    // Y follows the cosine while x and z follow the sine, so y peaks where the others cross zero.
    return hf::Vec3{a.x * xSign * std::sin(r), a.y * ySign * std::cos(r), a.z * zSign * std::sin(r)} *
           (m_Scale * decay);
}

void CameraShake::Update(float now)
{
    const float left = m_EndTime - now;
    const float r = left * m_Speed;
    // Runs from 0 at the start to 1 at the end: with a Duration of 2 and 0.5 left, 1 - 0.25 =
    // 0.75. A Duration of zero skips the division and counts as the end.
    const float life = m_Settings.Duration > 0.0f ? 1.0f - left / m_Settings.Duration : 1.0f;
    const float decay = m_Settings.Decay.evaluate(life);
    m_PositionSpring->AddForce(Force(m_Settings.PositionAmplitude, r, decay));
    m_RotationSpring->AddForce(Force(m_Settings.RotationAmplitude, r, decay));
}

} // namespace Travane

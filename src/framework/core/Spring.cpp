/*
 * Simulates a damped spring on a vector and writes the result to a transform. A force changes the
 * velocity and moves the position at once. PhysicsStep releases one queued share of force, then
 * updates velocity and position; FrameStep smooths that position and outputs it, so the two can
 * run at different rates.
 */
#include "framework/core/Spring.h"

#include <algorithm>
#include <cmath>

namespace Travane
{
namespace
{
constexpr float kZeroForceSqr = 1e-10f;

float ZeroIfNaN(float v) { return std::isnan(v) ? 0.0f : v; }
} // namespace

Spring::Spring(Type type, hf::Ref<hf::Transform> transform, hf::Vec3 restVector, float lerpSpeed)
    : LerpSpeed(lerpSpeed), m_Type(type), m_Transform(std::move(transform)), m_RestPosition(restVector)
{}

void Spring::Adjust(hf::Vec3 stiffness, hf::Vec3 damping)
{
    m_Stiffness = stiffness;
    m_Damping = damping;
}

void Spring::Reset()
{
    m_Position = {};
    m_Velocity = {};
    m_DistributedForce.fill({});
}

void Spring::AddForce(hf::Vec3 force)
{
    m_Velocity += force;
    UpdatePosition();
}

void Spring::AddForce(hf::Vec3 force, int distribution)
{
    if (distribution > 1)
        AddDistributedForce(force, distribution);
    else
        AddForce(force);
}

void Spring::AddDistributedForce(hf::Vec3 force, int distribution)
{
    int n = std::clamp(distribution, 1, MaxDistribution);
    // A force of 12 over 4 gives shares of 3: one applied now, the others added to slots 0 to 2
    // for later physics steps.
    hf::Vec3 share = force / float(n);
    AddForce(share);
    for (int i = 0; i < n - 1; ++i)
        m_DistributedForce[std::size_t(i)] += share;
}

void Spring::PhysicsStep()
{
    if (m_DistributedForce[0].sqrLength() >= kZeroForceSqr)
    {
        AddForce(m_DistributedForce[0]);
        // Pending forces are packed at the front, so the shift can stop at
        // the first entry that becomes zero.
        std::size_t i = 0;
        for (; i + 1 < m_DistributedForce.size(); ++i)
        {
            m_DistributedForce[i] = m_DistributedForce[i + 1];
            if (m_DistributedForce[i].sqrLength() < kZeroForceSqr)
                break;
        }
        // True only if the loop met no zero entry; the last slot has then been copied forward and
        // would be released twice if kept.
        if (i + 1 == m_DistributedForce.size())
            m_DistributedForce.back() = {};
    }
    UpdateSpring();
    UpdatePosition();
}

void Spring::FrameStep(float frameTime)
{
    // The clamp prevents overshoot: at LerpSpeed 10, a 0.02 frame closes a fifth of the gap, 0.1
    // or longer all of it.
    if (LerpSpeed > 0.0f)
        m_LerpedPosition += (m_Position - m_LerpedPosition) * hf::Mathf::clamp01(frameTime * LerpSpeed);
    else
        m_LerpedPosition = m_Position;
    WriteOutput();
}

void Spring::UpdatePosition()
{
    m_Position = (m_Position + m_Velocity) * Scale;
    m_Position = {ZeroIfNaN(m_Position.x), ZeroIfNaN(m_Position.y), ZeroIfNaN(m_Position.z)};
}

void Spring::UpdateSpring()
{
    m_Velocity += hf::Vec3::scale(m_RestPosition - m_Position, m_Stiffness);
    // Damping is the fraction lost per step: at 0.25, a velocity of 0.2 becomes 0.15.
    m_Velocity = hf::Vec3::scale(m_Velocity, hf::Vec3::one() - m_Damping);
}

void Spring::WriteOutput()
{
    hf::Transform* t = m_Transform.get();
    if (!t)
        return;
    const hf::Vec3 p = m_LerpedPosition;
    switch (m_Type)
    {
    case Type::DontUpdate: break;
    case Type::OverrideLocalPosition: t->setLocalPosition(p); break;
    // Builds on the transform's current value, so offsets accumulate across frames unless other
    // code resets it.
    case Type::AddToLocalPosition: t->setLocalPosition(t->localPosition() + p); break;
    case Type::OverrideLocalRotation: t->setLocalEulerAngles(p); break;
    case Type::AddToLocalRotation: t->setLocalEulerAngles(t->localEulerAngles() + p); break;
    case Type::OverrideLocalScale: t->setLocalScale(p); break;
    case Type::AddToLocalScale: t->setLocalScale(t->localScale() + p); break;
    }
}

} // namespace Travane

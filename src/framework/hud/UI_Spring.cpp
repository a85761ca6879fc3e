/*
 * Steps a damped spring and writes a smoothed copy of its position to the frame's size.
 * FixedUpdate applies one queued share of force and then the spring's pull, with no time step, so
 * stiffness and damping act per call. Update eases the shown size towards the position using frame
 * time.
 */
#include "framework/hud/UI_Spring.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Travane
{

namespace
{
float NumberOrZero(float v) { return std::isnan(v) ? 0.0f : v; }
// This compares the squared length, so vectors shorter than 0.00001 count as zero.
bool IsZero(hf::Vec2 v) { return v.x * v.x + v.y * v.y < 1e-10f; }
} // namespace

UI_Spring::UI_Spring(hf::Ref<hf::RectTransform> rectTransform, hf::Vec2 restVector, float lerpSpeed)
    : LerpSpeed(lerpSpeed), m_RectTransform(std::move(rectTransform)), m_RestPosition(restVector)
{}

void UI_Spring::Adjust(const UI_SpringData& data)
{
    m_Stiffness = data.Stiffness;
    m_Damping = data.Damping;
}

void UI_Spring::UpdatePosition()
{
    m_Position = (m_Position + m_Velocity) * Scale;
    m_Position = {NumberOrZero(m_Position.x), NumberOrZero(m_Position.y)};
}

void UI_Spring::AddForce(hf::Vec2 forceVector)
{
    m_Velocity = m_Velocity + forceVector;
    UpdatePosition();
}

void UI_Spring::AddForce(const UI_SpringForce& force)
{
    if (force.Distribution > 1)
        AddDistributedForce(force.Force, force.Distribution);
    else
        AddForce(force.Force);
}

void UI_Spring::AddDistributedForce(hf::Vec2 force, int distribution)
{
    // A force of 10 over 5 steps gives shares of 2: one acts now and four wait in entries 0 to 3.
    // Forces that overlap add up in the same entries.
    const int n = std::max(1, std::min(distribution, MaxDistribution));
    const hf::Vec2 share = force / float(n);
    AddForce(share);
    for (int i = 0; i < n - 1; ++i)
        m_DistributedForce[size_t(i)] = m_DistributedForce[size_t(i)] + share;
}

void UI_Spring::FixedUpdate()
{
    if (!IsZero(m_DistributedForce[0]))
    {
        AddForce(m_DistributedForce[0]);
        // Entry 0 has just been used, so the rest move down one place and the last becomes zero.
        // The shift stops once it has written a zero.
        for (size_t i = 0; i < m_DistributedForce.size(); ++i)
        {
            const bool last = i + 1 == m_DistributedForce.size();
            const hf::Vec2 next = last ? hf::Vec2{} : m_DistributedForce[i + 1];
            m_DistributedForce[i] = next;
            if (IsZero(next))
                break;
        }
    }
    UpdateSpring();
}

void UI_Spring::UpdateSpring()
{
    // With the default spring data, Scale 1, rest 0 and no velocity, a position of 10 gives a
    // velocity of -1, damped to -0.75, and a new position of 9.25.
    const hf::Vec2 pull = m_RestPosition - m_Position;
    m_Velocity = m_Velocity + hf::Vec2{pull.x * m_Stiffness.x, pull.y * m_Stiffness.y};
    m_Velocity = {m_Velocity.x * (1.0f - m_Damping.x), m_Velocity.y * (1.0f - m_Damping.y)};
    UpdatePosition();
}

void UI_Spring::Update(float deltaTime)
{
    if (LerpSpeed > 0.0f)
        m_LerpedPosition =
            m_LerpedPosition + (m_Position - m_LerpedPosition) * std::clamp(deltaTime * LerpSpeed, 0.0f, 1.0f);
    else
        m_LerpedPosition = m_Position;
    UpdateTransform();
}

void UI_Spring::UpdateTransform()
{
    if (hf::RectTransform* rect = m_RectTransform.get())
        rect->sizeDelta = m_LerpedPosition;
}

void UI_Spring::Reset()
{
    // The shown size is not cleared here; it follows at the next Update.
    m_Position = {};
    m_Velocity = {};
    m_DistributedForce.fill({});
}

} // namespace Travane

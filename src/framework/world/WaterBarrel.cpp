/*
 * Simulates a barrel draining through its bullet holes. TakeDamage adds jets to m_WaterLeaks, and
 * update drains water in proportion to their number, then derives jet speed and body mass from
 * what is left. Both rely on start having filled the barrel.
 */
#include "framework/world/WaterBarrel.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

#include <algorithm>

namespace Travane
{

namespace
{
bool IsZero(hf::Vec3 v) { return v.sqrLength() < 1e-10f; }
} // namespace

void WaterBarrel::start()
{
    m_CurrentWaterQuantity = m_WaterQuantity;
    m_InitialMass = m_Rigidbody ? m_Rigidbody->mass : 0.0f;
}

void WaterBarrel::TakeDamage(const DamageInfo& damage)
{
    if (m_CurrentWaterQuantity <= 0.0f || IsZero(damage.HitPoint) || IsZero(damage.HitDirection) || !m_WaterFX)
        return;
    // Without a normal, the jet points back against the hit direction.
    const hf::Vec3 facing = IsZero(damage.HitNormal) ? -damage.HitDirection : damage.HitNormal;
    hf::GameObject& leak =
        scene().instantiate(*m_WaterFX, damage.HitPoint, hf::Quat::lookRotation(facing), &transform());
    auto* jet = leak.getComponent<hf::ParticleSystem>();
    if (!jet)
        return;
    m_WaterLeaks.emplace_back(jet);
    // Only the first leak starts the sound; later ones share it.
    if (m_WaterLeaks.size() == 1 && m_AudioSource && m_AudioSource->clip())
        m_AudioSource->play();
}

void WaterBarrel::update()
{
    if (m_CurrentWaterQuantity <= 0.0f || m_WaterLeaks.empty())
        return;
    // With 10 units, two leaks and a 0.1 s frame, 9.8 remain and a full speed of 2 drops to 1.96.
    m_CurrentWaterQuantity = std::max(0.0f, m_CurrentWaterQuantity - time().deltaTime() * float(m_WaterLeaks.size()));
    const float speed =
        std::clamp(m_DefaultStartSpeed * m_CurrentWaterQuantity / m_WaterQuantity, 0.0f, m_DefaultStartSpeed);
    for (const hf::Ref<hf::ParticleSystem>& leak : m_WaterLeaks)
    {
        if (!leak)
            continue;
        leak->startSpeed = speed;
        // Reached once, on the frame the water runs out; afterwards the early return skips update.
        if (speed <= 0.0f)
        {
            leak->stop();
            if (m_AudioSource)
                m_AudioSource->stop();
        }
    }
    // Blends between empty and initial mass: 15 empty and 100 at start gives 57.5 at half full.
    if (m_Rigidbody)
        m_Rigidbody->setMass(m_MassWithoutWater +
                             m_CurrentWaterQuantity / m_WaterQuantity * (m_InitialMass - m_MassWithoutWater));
}

} // namespace Travane

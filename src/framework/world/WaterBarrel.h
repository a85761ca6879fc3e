#pragma once
// A barrel of water that springs a leak at every hit (at the hit point, along
// the hit normal), loses one unit of water per second through each leak and
// gets lighter as it empties; the jets weaken with the water left.
#include "framework/core/DamageInfo.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"

#include <vector>

namespace hf
{
class AudioSource;
class ParticleSystem;
class Rigidbody;
} // namespace hf

namespace Travane
{

class WaterBarrel : public hf::Component, public IDamageable
{
    HF_COMPONENT(WaterBarrel)

public:
    // Set in the scene.
    hf::Ref<hf::AudioSource> m_AudioSource;
    hf::Ref<hf::Rigidbody> m_Rigidbody;
    float m_MassWithoutWater = 15.0f;
    // One leak jet (a particle system on the template's root).
    hf::TemplateRef m_WaterFX;
    float m_WaterQuantity = 10.0f;
    // Jet speed when full, m/s.
    float m_DefaultStartSpeed = 2.0f;

    float CurrentWaterQuantity() const { return m_CurrentWaterQuantity; }
    int LeakCount() const { return int(m_WaterLeaks.size()); }

    void TakeDamage(const DamageInfo& damage) override;

    void start() override;
    void update() override;

private:
    std::vector<hf::Ref<hf::ParticleSystem>> m_WaterLeaks;
    float m_CurrentWaterQuantity = 0.0f;
    float m_InitialMass = 0.0f;
};

} // namespace Travane

#pragma once
// A target board of the shooting range: counts the hits it takes and the
// damage they carry, for the state dump.
#include "framework/core/DamageInfo.h"
#include "platform/core/Component.h"

namespace hf::sandbox
{

class ShootingTarget : public Component, public Travane::IDamageable
{
    HF_COMPONENT(ShootingTarget)

public:
    // Metres from the firing line, as its sign says.
    float m_Distance = 0.0f;

    void TakeDamage(const Travane::DamageInfo& damageInfo) override;

    int Hits() const { return m_Hits; }
    float Damage() const { return m_Damage; }
    float LastDamage() const { return m_LastDamage; }

private:
    int m_Hits = 0;
    float m_Damage = 0.0f;
    float m_LastDamage = 0.0f;
};

} // namespace hf::sandbox

#include "content/sandbox/equipment/ShootingTarget.h"

namespace hf::sandbox
{

// Damage arrives as a negative change of health.
void ShootingTarget::TakeDamage(const Travane::DamageInfo& damageInfo)
{
    if (damageInfo.Delta >= 0.0f)
        return;
    ++m_Hits;
    m_LastDamage = -damageInfo.Delta;
    m_Damage += m_LastDamage;
}

} // namespace hf::sandbox

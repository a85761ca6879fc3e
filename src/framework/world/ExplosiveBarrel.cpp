/*
 * Adds each hit's negative Delta to the health and, at zero or below, fires the explosion and
 * destroys the barrel.
 */
#include "framework/world/ExplosiveBarrel.h"

#include "framework/world/DamageDealerObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace Travane
{

void ExplosiveBarrel::TakeDamage(const DamageInfo& damageInfo)
{
    if (m_Exploded)
        return;
    m_Health += damageInfo.Delta;
    if (m_Health > 0.0f)
        return;
    // Set before the blast, which can reach this barrel and call TakeDamage again.
    m_Exploded = true;
    if (DamageDealerObject* explosion = m_Explosion.get())
    {
        explosion->gameObject().setActive(true);
        explosion->ActivateDamage(nullptr);
    }
    scene().destroy(gameObject());
}

} // namespace Travane

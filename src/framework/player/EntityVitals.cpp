/*
 * Turns a landing speed into a health loss and sends it through ChangeHealth, whose tryer decides
 * what it really costs.
 */
#include "framework/player/EntityVitals.h"

#include "framework/core/Entity.h"

namespace Travane
{

void EntityVitals::awake()
{
    GenericVitals::awake();
    if (Travane::Entity* entity = Entity())
        entity->FallImpact.AddListener({this, &EntityVitals::On_FallImpact});
}

float EntityVitals::FallDamage(float impactSpeed) const
{
    if (!m_FallDamage.Enabled || impactSpeed < m_FallDamage.MinFallSpeed || m_FallDamage.FatalFallSpeed <= 0.0f)
        return 0.0f;
    // With the default FatalFallSpeed of 30, a landing at 15 gives -50 and one at 30 gives -100.
    return -100.0f * impactSpeed / m_FallDamage.FatalFallSpeed;
}

void EntityVitals::On_FallImpact(const float& impactSpeed)
{
    const float delta = FallDamage(impactSpeed);
    if (delta == 0.0f)
        return;
    if (Travane::Entity* entity = Entity())
        entity->ChangeHealth.Try(DamageInfo(delta, nullptr, nullptr));
}

} // namespace Travane

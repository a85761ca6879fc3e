/*
 * Damage and healing arrive as ChangeHealth attempts, which awake routes to Try_ChangeHealth, and
 * the result is written to the entity's Health. Each update may send a small healing delta down
 * the same path, unless recent damage has paused m_HealthStat.
 */
#include "framework/player/GenericVitals.h"

#include "framework/core/Entity.h"
#include "framework/core/FrameworkContext.h"
#include "platform/core/Clock.h"

namespace Travane
{

float GenericVitals::Now() const { return FrameworkContext::Of(*this).Now(); }

void GenericVitals::awake()
{
    if (Travane::Entity* entity = Entity())
        entity->ChangeHealth.SetTryer({this, &GenericVitals::Try_ChangeHealth});
    SetOriginalMaxHealth();
}

void GenericVitals::SetOriginalMaxHealth()
{
    // Set directly, because the gate would refuse any change from 0.
    if (Travane::Entity* entity = Entity())
        entity->Health.Set(m_HealthStat.InitialValue());
}

bool GenericVitals::Try_ChangeHealth(const DamageInfo& damageInfo)
{
    Travane::Entity* entity = Entity();
    if (!entity)
        return false;
    const float health = entity->Health.Get();
    if (health == 0.0f)
        return false;
    float delta = damageInfo.Delta;
    if (delta > 0.0f && health == MaxHealth)
        return false;
    // Only damage is scaled: at a resistance of 0.25, -40 becomes -30 and 100 health drops to 70.
    if (delta < 0.0f)
        delta *= 1.0f - m_DamageResistance.GetDamageResistance(damageInfo);
    entity->Health.Set(hf::Mathf::clamp(health + delta, 0.0f, MaxHealth));
    // Tested after scaling, so damage cancelled entirely by resistance does not pause
    // regeneration.
    if (delta < 0.0f)
        m_HealthStat.Pause(Now());
    return true;
}

void GenericVitals::update()
{
    Travane::Entity* entity = Entity();
    if (!entity || !m_HealthStat.CanRegenerate(Now()))
        return;
    const float health = entity->Health.Get();
    if (health > 0.0f && health < MaxHealth)
        entity->ChangeHealth.Try(DamageInfo(m_HealthStat.RegenDelta(time().deltaTime()), nullptr, nullptr));
}

} // namespace Travane

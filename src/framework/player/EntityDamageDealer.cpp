/*
 * Registers itself as the handler for an entity's damage attempts and forwards each one to a
 * target's TakeDamage. A target passed in wins over a search of the hit object.
 */
#include "framework/player/EntityDamageDealer.h"

#include "framework/core/Entity.h"
#include "platform/core/GameObject.h"

namespace Travane
{

namespace
{
IDamageable* DamageableOn(const hf::Transform& hitObject)
{
    // The first living component that implements IDamageable is taken, so component order decides
    // between several.
    for (const auto& component : hitObject.gameObject().components())
        if (component->alive())
            if (auto* damageable = dynamic_cast<IDamageable*>(component.get()))
                return damageable;
    return nullptr;
}
} // namespace

void EntityDamageDealer::start()
{
    // DealDamage is overloaded, so the cast is needed to select the version that returns bool.
    if (Travane::Entity* entity = Entity())
        entity->DealDamage.SetTryer(
            {this, static_cast<bool (EntityDamageDealer::*)(const DamageInfo&, IDamageable* const&)>(
                       &EntityDamageDealer::DealDamage)});
}

bool EntityDamageDealer::DealDamage(const DamageInfo& damageInfo, IDamageable* const& damageable)
{
    IDamageable* target = damageable;
    if (!target && damageInfo.HitObject)
        target = DamageableOn(*damageInfo.HitObject);
    if (!target)
        return false;
    DealDamage(*target, damageInfo);
    return true;
}

void EntityDamageDealer::DealDamage(IDamageable& damageable, const DamageInfo& damageInfo)
{
    damageable.TakeDamage(damageInfo);
}

} // namespace Travane

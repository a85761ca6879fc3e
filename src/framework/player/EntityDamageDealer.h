#pragma once
// The tryer of an entity's DealDamage: hands the damage to the target given,
// or to a damageable component on the hit object. Refuses when there is
// neither.
#include "framework/core/DamageInfo.h"
#include "framework/core/EntityComponent.h"

namespace Travane
{

class EntityDamageDealer : public EntityComponent
{
    HF_COMPONENT(EntityDamageDealer)

public:
    virtual bool DealDamage(const DamageInfo& damageInfo, IDamageable* const& damageable);

    void start() override;

protected:
    virtual void DealDamage(IDamageable& damageable, const DamageInfo& damageInfo);
};

} // namespace Travane

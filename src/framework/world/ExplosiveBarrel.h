#pragma once
// A barrel that loses health by the hits' deltas and, when it runs out, sets
// off its explosion on behalf of nobody (its damage applies directly) and is
// removed. Barrels in each other's reach chain.
#include "framework/core/DamageInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Travane
{

class DamageDealerObject;

class ExplosiveBarrel : public hf::Component, public IDamageable
{
    HF_COMPONENT(ExplosiveBarrel)

public:
    // Set in the scene.
    float m_Health = 100.0f;
    hf::Ref<DamageDealerObject> m_Explosion;

    bool Exploded() const { return m_Exploded; }

    void TakeDamage(const DamageInfo& damageInfo) override;

private:
    bool m_Exploded = false;
};

} // namespace Travane

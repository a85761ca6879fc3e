#pragma once
// A grenade or charge: carries damage dealers (explosions, fires) among its
// descendants and sets them off m_DetonationDelay seconds after its launch,
// or after its first collision once launched when it detonates on impact.
// Detonating activates every dealer on behalf of the launcher and removes
// the explosive (the dealers detach themselves and stay).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

#include <functional>
#include <vector>

namespace Travane
{

class DamageDealerObject;
class Entity;

class Explosive : public hf::Component
{
    HF_COMPONENT(Explosive)

public:
    // Set in the scene.
    bool m_DetonateOnImpact = false;
    // Seconds.
    float m_DetonationDelay = 1.5f;
    std::vector<std::function<void()>> m_OnExplosiveLaunched;
    std::vector<std::function<void()>> m_OnExplosiveDetonate;

    // Nothing when already launched.
    void Launch(Entity* launcher);
    void Detonate(Entity* launcher);
    Entity* GetEntity() const { return nullptr; }

    bool IsDetonating() const { return m_IsDetonating; }
    bool Detonated() const { return m_Detonated; }
    const std::vector<hf::Ref<DamageDealerObject>>& DamageDealers() const { return m_DamageDealers; }

    void onCollisionEnter(const hf::Collision& collision) override;

private:
    hf::Sequence C_DelayedDetonation(hf::Ref<Entity> launcher);
    void CollectDamageDealers();

    std::vector<hf::Ref<DamageDealerObject>> m_DamageDealers;
    hf::Ref<Entity> m_Detonator;
    bool m_IsDetonating = false;
    bool m_Detonated = false;
};

} // namespace Travane

/*
 * Launch arms the explosive once, tells its listeners and collects the dealers; a sequence then
 * waits out the delay and calls Detonate, which sets the dealers off and destroys the object. On
 * impact detonation a collision starts that sequence instead, so the launcher is held in
 * m_Detonator until then.
 */
#include "framework/world/Explosive.h"

#include "framework/core/Entity.h"
#include "framework/world/DamageDealerObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace Travane
{

void Explosive::Launch(Entity* launcher)
{
    if (m_IsDetonating)
        return;
    m_IsDetonating = true;
    for (const auto& listener : m_OnExplosiveLaunched)
        listener();
    CollectDamageDealers();
    if (!m_DetonateOnImpact)
        startSequence(C_DelayedDetonation(hf::Ref<Entity>(launcher)));
    m_Detonator = hf::Ref<Entity>(launcher);
}

void Explosive::onCollisionEnter(const hf::Collision&)
{
    // Collisions before the launch are ignored. Each one during the delay starts its own wait, and
    // the first to end detonates.
    if (m_DetonateOnImpact && m_IsDetonating)
        startSequence(C_DelayedDetonation(m_Detonator));
}

hf::Sequence Explosive::C_DelayedDetonation(hf::Ref<Entity> launcher)
{
    co_await hf::Wait(m_DetonationDelay);
    Detonate(launcher.get());
}

void Explosive::CollectDamageDealers()
{
    m_DamageDealers.clear();
    for (DamageDealerObject* dealer : gameObject().getComponentsInChildren<DamageDealerObject>(true))
        m_DamageDealers.emplace_back(dealer);
}

void Explosive::Detonate(Entity* launcher)
{
    // A second fuse of a bounced impact explosive finds it already gone.
    if (m_Detonated)
        return;
    m_Detonated = true;
    // Detonate can be called without Launch, and the dealers have not been collected then.
    if (!m_IsDetonating)
        CollectDamageDealers();
    // Later collisions start nothing.
    m_DetonateOnImpact = false;
    for (const auto& listener : m_OnExplosiveDetonate)
        listener();
    for (const hf::Ref<DamageDealerObject>& dealer : m_DamageDealers)
        if (dealer)
        {
            dealer->gameObject().setActive(true);
            dealer->ActivateDamage(launcher);
        }
    // Destroyed last, once the dealers have had their chance to detach; one still attached would
    // go with it.
    scene().destroy(gameObject());
}

} // namespace Travane

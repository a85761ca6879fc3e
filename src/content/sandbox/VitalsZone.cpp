/*
 * Keeps a list of the entities that touch the trigger and, on one timer shared by them all, asks
 * each living one to change its health. Entering and leaving edit the list, and update walks it.
 */
#include "content/sandbox/VitalsZone.h"

#include "framework/core/Entity.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

#include <algorithm>

namespace hf::sandbox
{

void VitalsZone::onTriggerEnter(Collider& other)
{
    auto* entity = other.gameObject().getComponentInParent<Travane::Entity>();
    if (!entity)
        return;
    if (std::none_of(m_Inside.begin(), m_Inside.end(), [entity](const auto& e) { return e.get() == entity; }))
        m_Inside.emplace_back(entity);
    // The first tick comes at once.
    m_NextTick = std::min(m_NextTick, time().time());
}

void VitalsZone::onTriggerExit(Collider& other)
{
    auto* entity = other.gameObject().getComponentInParent<Travane::Entity>();
    // A collider without an entity matches nothing here, but the pass still drops entries whose
    // entity is gone.
    std::erase_if(m_Inside, [entity](const auto& e) { return !e || e.get() == entity; });
}

void VitalsZone::update()
{
    if (m_Inside.empty() || time().time() < m_NextTick)
        return;
    // Counting from now means a long frame yields one tick, not a burst of missed ones.
    m_NextTick = time().time() + m_TickSeconds;
    for (const Ref<Travane::Entity>& entity : m_Inside)
        if (entity && entity->Health.Get() > 0.0f)
            entity->ChangeHealth.Try(Travane::DamageInfo(m_HealthPerTick, {}, Ref<Transform>(&transform())));
}

} // namespace hf::sandbox

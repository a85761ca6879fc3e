/*
 * Starts the components of an entity's hierarchy and keeps its hitbox list, where entries of
 * destroyed hitboxes are dropped whenever the list is next used, not at the moment of destruction.
 */
#include "framework/core/Entity.h"

#include "framework/core/EntityComponent.h"
#include "framework/core/FrameworkContext.h"
#include "platform/core/GameObject.h"

#include <algorithm>

namespace Travane
{

void Entity::awake() { FrameworkContext::Of(*this); }

void Entity::start()
{
    for (EntityComponent* c : gameObject().getComponentsInChildren<EntityComponent>(true))
        c->OnEntityStart();
}

void Entity::RegisterHitbox(hf::Ref<Hitbox> hitbox)
{
    ForgetDestroyedHitboxes();
    if (hitbox && std::find(m_Hitboxes.begin(), m_Hitboxes.end(), hitbox) == m_Hitboxes.end())
        m_Hitboxes.push_back(std::move(hitbox));
}

void Entity::UnregisterHitbox(const Hitbox* hitbox)
{
    std::erase_if(m_Hitboxes, [hitbox](const hf::Ref<Hitbox>& h) { return !h || h.get() == hitbox; });
}

const std::vector<hf::Ref<Hitbox>>& Entity::Hitboxes()
{
    ForgetDestroyedHitboxes();
    // Callers get the member itself, so a hitbox registering or unregistering while they loop over
    // it can invalidate their iterators.
    return m_Hitboxes;
}

void Entity::ForgetDestroyedHitboxes()
{
    std::erase_if(m_Hitboxes, [](const hf::Ref<Hitbox>& h) { return !h; });
}

Travane::Entity* EntityComponent::Entity() { return detail::FindInSelfOrAncestors(*this, m_Entity); }

} // namespace Travane

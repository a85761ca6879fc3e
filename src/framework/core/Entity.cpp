#include "framework/core/Entity.h"

#include "framework/core/EntityComponent.h"
#include "framework/core/GameTime.h"
#include "platform/core/GameObject.h"

#if __has_include("framework/world/Hitbox.h")
#include "framework/world/Hitbox.h"
#define TRAVANE_HAS_HITBOX 1
#endif

namespace Travane
{

void Entity::awake() { GameTime::Bind(*this); }

void Entity::start()
{
    Hitboxes.clear();
#ifdef TRAVANE_HAS_HITBOX
    for (Hitbox* h : gameObject().getComponentsInChildren<Hitbox>(false))
        if (h->isActiveAndEnabled())
            Hitboxes.emplace_back(h);
#endif
    for (EntityComponent* c : gameObject().getComponentsInChildren<EntityComponent>(true))
        c->OnEntityStart();
}

Travane::Entity* EntityComponent::Entity() { return detail::FindInSelfOrAncestors(*this, m_Entity); }

} // namespace Travane

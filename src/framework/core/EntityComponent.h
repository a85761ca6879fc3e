#pragma once
// Base of every component that belongs to an entity. The entity is found on
// the component's own object, else on the nearest ancestor that has one, and
// cached until it is destroyed.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace Travane
{

class Entity;

class EntityComponent : public hf::Component
{
    HF_COMPONENT(EntityComponent)

public:
    Travane::Entity* Entity();

    // Called once by the entity when it starts, for every entity component of
    // its hierarchy at that moment. Register tryers and listeners here.
    virtual void OnEntityStart() {}

protected:
    hf::Ref<Travane::Entity> m_Entity;
};

namespace detail
{
// Own object first, then ancestors; inactive ones too.
template <class T>
T* FindInSelfOrAncestors(hf::Component& c, hf::Ref<T>& cache)
{
    if (!cache)
        cache = hf::Ref<T>(c.gameObject().getComponentInParent<T>(true));
    return cache.get();
}
} // namespace detail

} // namespace Travane

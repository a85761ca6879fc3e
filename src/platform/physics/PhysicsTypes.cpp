/*
 * Resolves the collider handle of a hit, a collision or a controller touch to its object and
 * transform. A handle whose collider is gone gives null, so callers have to test the result before
 * they use it.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace hf
{

namespace
{
GameObject* objectOf(const Ref<Collider>& c) { return c ? &c->gameObject() : nullptr; }
Transform* transformOf(const Ref<Collider>& c) { return c ? &c->transform() : nullptr; }
} // namespace

Transform* RaycastHit::transform() const { return transformOf(collider); }
GameObject* RaycastHit::gameObject() const { return objectOf(collider); }
GameObject* Collision::gameObject() const { return objectOf(collider); }
Transform* Collision::transform() const { return transformOf(collider); }
GameObject* ControllerHit::gameObject() const { return objectOf(collider); }
Transform* ControllerHit::transform() const { return transformOf(collider); }

} // namespace hf

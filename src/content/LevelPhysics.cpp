/*
 * Adds one box collider to an object, setting size, centre and trigger flag in the component's
 * setup callback.
 */
#include "content/LevelPhysics.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"

namespace hf
{

void addBoxCollider(GameObject& object, Vec3 size, Vec3 centre, bool isTrigger)
{
    object.addComponent<BoxCollider>([&](BoxCollider& b) {
        b.size = size;
        b.center = centre;
        b.isTrigger = isTrigger;
    });
}

} // namespace hf

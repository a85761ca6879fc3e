#pragma once
// What dropping an item needs from the world: a wall probe, the pickup's
// template, its rigid body and the pickup component that receives the item.
// The physics-backed implementation lives with the scene content; tests use
// a fake.
#include "framework/items/Item.h"
#include "platform/core/Math.h"

#include <cstdint>

namespace hf
{
class GameObject;
}

namespace Travane
{

class IItemDropWorld
{
public:
    virtual ~IItemDropWorld() = default;

    // [in] direction normalised; true when something of layerMask is hit
    // within maxDistance metres.
    virtual bool Raycast(hf::Vec3 origin, hf::Vec3 direction, float maxDistance, uint32_t layerMask) = 0;
    // Instantiates the item type's pickup template; none if it cannot.
    virtual hf::GameObject* SpawnPickup(const ItemInfo& item, hf::Vec3 position, hf::Quat rotation) = 0;
    // Readies the spawned body: collisions with the dropper's own collider
    // ignored, no longer kinematic. False when the object has no rigid body.
    virtual bool ReleaseBody(hf::GameObject& spawned, hf::GameObject& dropper) = 0;
    // A spin (the authored torque: random Euler degrees x angular factor; a
    // world caps it to a sane spin) and a velocity change in m/s.
    virtual void Throw(hf::GameObject& spawned, hf::Vec3 torque, hf::Vec3 velocityChange) = 0;
    // Hands the instance to the spawned object's pickup, if it has one.
    virtual void HandOver(hf::GameObject& spawned, const ItemPtr& item) = 0;
};

} // namespace Travane

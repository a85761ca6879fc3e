#include "framework/items/PhysicsItemDropWorld.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace Travane
{
namespace
{
constexpr float kMaxDropSpin = 7.0f; // radians per second
}

PhysicsItemDropWorld::PhysicsItemDropWorld(hf::Scene& scene, TemplateLookup templates, HandOverFn handOver)
    : m_Scene(&scene), m_Templates(std::move(templates)), m_HandOver(std::move(handOver))
{}

bool PhysicsItemDropWorld::Raycast(hf::Vec3 origin, hf::Vec3 direction, float maxDistance, uint32_t layerMask)
{
    return m_Scene->system<hf::PhysicsWorld>().raycast(origin, direction, maxDistance, layerMask);
}

hf::GameObject* PhysicsItemDropWorld::SpawnPickup(const ItemInfo& item, hf::Vec3 position, hf::Quat rotation)
{
    hf::TemplateRef recipe = m_Templates ? m_Templates(item.Pickup()) : nullptr;
    if (!recipe)
    {
        hf::Log::warning("No object template named '" + item.Pickup() + "' for the pickup of '" + item.Name() + "'.");
        return nullptr;
    }
    return &m_Scene->instantiate(*recipe, position, rotation);
}

bool PhysicsItemDropWorld::ReleaseBody(hf::GameObject& spawned, hf::GameObject& dropper)
{
    hf::Rigidbody* body = spawned.getComponent<hf::Rigidbody>();
    if (!body)
        return false;
    // The dropper's own collider would otherwise shove the item away.
    if (hf::Collider* own = dropper.getComponent<hf::Collider>())
        for (hf::Collider* c : spawned.getComponentsInChildren<hf::Collider>(true))
            c->ignoreCollision(*own);
    body->setIsKinematic(false);
    return true;
}

void PhysicsItemDropWorld::Throw(hf::GameObject& spawned, hf::Vec3 torque, hf::Vec3 velocityChange)
{
    hf::Rigidbody* body = spawned.getComponent<hf::Rigidbody>();
    if (!body)
        return;
    // The authored torque (degrees x 150) is meant to be capped by the body's
    // maximum spin; our bodies have no cap, so the spin is set directly along
    // the torque at that cap instead of tumbling the pickup out of the level.
    body->setAngularVelocity(hf::Vec3::clampMagnitude(torque, kMaxDropSpin));
    body->addForce(velocityChange, hf::ForceMode::VelocityChange);
}

void PhysicsItemDropWorld::HandOver(hf::GameObject& spawned, const ItemPtr& item)
{
    if (m_HandOver)
        m_HandOver(spawned, item);
}

} // namespace Travane

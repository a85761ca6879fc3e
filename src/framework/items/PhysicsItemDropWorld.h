#pragma once
// The drop world of a scene: ray casts and rigid bodies through the scene's
// physics, pickup templates by name from the content's lookup, and the
// pickup's own hand-over (the pickup component decides how it carries the
// item). Lives as long as the scene it was made for.
#include "framework/items/ItemDropWorld.h"
#include "platform/core/ObjectTemplate.h"

#include <functional>
#include <string>

namespace hf
{
class Scene;
}

namespace Travane
{

class PhysicsItemDropWorld : public IItemDropWorld
{
public:
    using TemplateLookup = std::function<hf::TemplateRef(const std::string& pickupName)>;
    using HandOverFn = std::function<void(hf::GameObject& pickup, const ItemPtr& item)>;

    PhysicsItemDropWorld(hf::Scene& scene, TemplateLookup templates, HandOverFn handOver = {});

    bool Raycast(hf::Vec3 origin, hf::Vec3 direction, float maxDistance, uint32_t layerMask) override;
    hf::GameObject* SpawnPickup(const ItemInfo& item, hf::Vec3 position, hf::Quat rotation) override;
    bool ReleaseBody(hf::GameObject& spawned, hf::GameObject& dropper) override;
    void Throw(hf::GameObject& spawned, hf::Vec3 torque, hf::Vec3 velocityChange) override;
    void HandOver(hf::GameObject& spawned, const ItemPtr& item) override;

private:
    hf::Scene* m_Scene;
    TemplateLookup m_Templates;
    HandOverFn m_HandOver;
};

} // namespace Travane

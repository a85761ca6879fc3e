#pragma once
// The scene's pools by id, and the automatic returns of copies taken from
// them (at most one per frame). Found through the framework context:
// FrameworkContext::Of(*this).Find<PoolingManager>().
#include "framework/world/ObjectPool.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Travane
{

class PoolableObject;

class PoolingManager : public hf::Component
{
    HF_COMPONENT(PoolingManager)

public:
    PoolingManager();

    // An existing pool under that id is returned as it is.
    ObjectPool* CreatePool(hf::TemplateRef objectTemplate, int minSize, int maxSize, bool autoShrink,
                           const std::string& poolId, float autoReleaseDelay = ObjectPool::NoAutoRelease);
    ObjectPool* FindPool(const std::string& poolId);

    // By template: its pool is made on first use (10 copies, up to 30,
    // never released by itself).
    PoolableObject* GetObject(const hf::TemplateRef& objectTemplate, hf::Vec3 position, hf::Quat rotation,
                              hf::Transform* parent);
    PoolableObject* GetObject(const hf::TemplateRef& objectTemplate, hf::Vec3 position, hf::Quat rotation);
    // By id: none when no pool has it.
    PoolableObject* GetObject(const std::string& poolId);
    PoolableObject* GetObject(const std::string& poolId, hf::Vec3 position, hf::Quat rotation);
    PoolableObject* GetObject(const std::string& poolId, hf::Vec3 position, hf::Quat rotation, hf::Transform* parent);

    bool ReleaseObject(PoolableObject* obj);
    void QueueObjectRelease(PoolableObject* obj, float delay);

    // Pool id of a template-based pool.
    static std::string TemplatePoolId(const hf::ObjectTemplate& objectTemplate);

    float Now() const;
    const std::unordered_map<std::string, std::unique_ptr<ObjectPool>>& Pools() const { return m_Pools; }
    size_t QueuedReleases() const { return m_ObjectsToRelease.size(); }

    void update() override;

private:
    using Release = std::pair<float, hf::Ref<PoolableObject>>;

    std::unordered_map<std::string, std::unique_ptr<ObjectPool>> m_Pools;
    // Sorted by release time, times unique; kept in a vector so a steady
    // stream of releases needs no allocation.
    std::vector<Release> m_ObjectsToRelease;
};

} // namespace Travane

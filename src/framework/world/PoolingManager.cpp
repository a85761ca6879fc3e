/*
 * Keeps object pools in a map by id and hands out their copies, by pool id or by template. A
 * template's first request builds its pool, while an unknown id gives nothing. The longer
 * GetObject forms build on the shorter ones: take, then place, then attach to the parent. Copies
 * go back through ReleaseObject, which finds the pool by the id the copy carries; update calls it
 * too, for delayed releases waiting in a time-sorted queue.
 */
#include "framework/world/PoolingManager.h"

#include "framework/core/FrameworkContext.h"
#include "framework/world/PoolableObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cstdint>

namespace Travane
{

namespace
{
constexpr int TemplatePoolMin = 10;
constexpr int TemplatePoolMax = 30;
constexpr size_t ReleaseCapacity = 512;

PoolableObject* Place(PoolableObject* obj, hf::Vec3 position, hf::Quat rotation)
{
    if (obj)
        obj->transform().setPositionAndRotation(position, rotation);
    return obj;
}

PoolableObject* Adopt(PoolableObject* obj, hf::Transform* parent)
{
    if (obj)
        obj->transform().setParent(parent, true);
    return obj;
}
} // namespace

PoolingManager::PoolingManager()
{
    m_Pools.reserve(50);
    m_ObjectsToRelease.reserve(ReleaseCapacity);
}

float PoolingManager::Now() const { return FrameworkContext::Of(*this).Now(); }

// The id is the template's address as decimal text, so two templates with equal content still get
// separate pools.
std::string PoolingManager::TemplatePoolId(const hf::ObjectTemplate& objectTemplate)
{
    return std::to_string(reinterpret_cast<std::uintptr_t>(&objectTemplate));
}

ObjectPool* PoolingManager::CreatePool(hf::TemplateRef objectTemplate, int minSize, int maxSize, bool autoShrink,
                                       const std::string& poolId, float autoReleaseDelay)
{
    // An id already in use wins: the existing pool is returned and the sizes and delay passed here
    // are ignored.
    if (ObjectPool* existing = FindPool(poolId))
        return existing;
    auto pool = std::make_unique<ObjectPool>(poolId, std::move(objectTemplate), minSize, maxSize, autoShrink,
                                             autoReleaseDelay, &transform(), this);
    // Taken before the move empties the owner; the pool itself stays put when the map grows.
    ObjectPool* raw = pool.get();
    m_Pools.emplace(poolId, std::move(pool));
    return raw;
}

ObjectPool* PoolingManager::FindPool(const std::string& poolId)
{
    auto found = m_Pools.find(poolId);
    return found == m_Pools.end() ? nullptr : found->second.get();
}

PoolableObject* PoolingManager::GetObject(const hf::TemplateRef& objectTemplate, hf::Vec3 position, hf::Quat rotation)
{
    if (!objectTemplate)
        return nullptr;
    const std::string id = TemplatePoolId(*objectTemplate);
    ObjectPool* pool = FindPool(id);
    if (!pool)
        pool = CreatePool(objectTemplate, TemplatePoolMin, TemplatePoolMax, true, id);
    return Place(pool->GetObject(), position, rotation);
}

PoolableObject* PoolingManager::GetObject(const hf::TemplateRef& objectTemplate, hf::Vec3 position, hf::Quat rotation,
                                          hf::Transform* parent)
{
    return Adopt(GetObject(objectTemplate, position, rotation), parent);
}

PoolableObject* PoolingManager::GetObject(const std::string& poolId)
{
    ObjectPool* pool = FindPool(poolId);
    return pool ? pool->GetObject() : nullptr;
}

PoolableObject* PoolingManager::GetObject(const std::string& poolId, hf::Vec3 position, hf::Quat rotation)
{
    return Place(GetObject(poolId), position, rotation);
}

PoolableObject* PoolingManager::GetObject(const std::string& poolId, hf::Vec3 position, hf::Quat rotation,
                                          hf::Transform* parent)
{
    return Adopt(GetObject(poolId, position, rotation), parent);
}

bool PoolingManager::ReleaseObject(PoolableObject* obj)
{
    if (!obj)
        return false;
    ObjectPool* pool = FindPool(obj->PoolId());
    if (!pool)
    {
        hf::Log::error("key not found: " + obj->PoolId());
        return false;
    }
    return pool->TryPoolObject(obj);
}

void PoolingManager::QueueObjectRelease(PoolableObject* obj, float delay)
{
    float at = Now() + delay;
    auto byTime = [](const Release& r, float t) { return r.first < t; };
    // Insertion keeps the earliest time at the front, the only entry update looks at.
    auto slot = std::lower_bound(m_ObjectsToRelease.begin(), m_ObjectsToRelease.end(), at, byTime);
    if (slot != m_ObjectsToRelease.end() && slot->first == at)
    {
        // A time already taken is pushed back by a random 0.05 to 0.5 seconds, so 12.0 becomes
        // 12.05 to 12.5; the slot is then searched again to keep the order.
        at += hf::Random::range(0.05f, 0.5f);
        slot = std::lower_bound(m_ObjectsToRelease.begin(), m_ObjectsToRelease.end(), at, byTime);
    }
    m_ObjectsToRelease.insert(slot, Release(at, hf::Ref<PoolableObject>(obj)));
}

void PoolingManager::update()
{
    // At most one copy goes back per call, once its time has passed; others already due wait for
    // later calls.
    if (m_ObjectsToRelease.empty() || Now() <= m_ObjectsToRelease.front().first)
        return;
    // Removed from the queue before the release, so an insertion made during it cannot shift this
    // entry.
    hf::Ref<PoolableObject> due = std::move(m_ObjectsToRelease.front().second);
    m_ObjectsToRelease.erase(m_ObjectsToRelease.begin());
    ReleaseObject(due.get());
}

} // namespace Travane

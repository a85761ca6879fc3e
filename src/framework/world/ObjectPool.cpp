/*
 * Keeps copies of one template in two lists, available and in use, and moves them between the two
 * instead of creating and destroying them. The constructor fills the available list up to the
 * minimum; GetObject reuses, grows or takes over a copy, activates it and may queue its timed
 * release with the manager; TryPoolObject brings it back. Every copy carries the pool's id, which
 * is how a returned object is recognised.
 */
#include "framework/world/ObjectPool.h"

#include "framework/core/GameTime.h"
#include "framework/world/PoolableObject.h"
#include "framework/world/PoolingManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Travane
{

namespace
{
constexpr const char* NotInitialized = "This pool can not be used, it's not initialized properly!";
} // namespace

ObjectPool::ObjectPool(std::string id, hf::TemplateRef objectTemplate, int minSize, int maxSize, bool autoShrink,
                       float autoReleaseDelay, hf::Transform* parent, PoolingManager* manager)
{
    // Returns before m_Initialized is set, so GetObject and TryPoolObject go on to log an error
    // and refuse.
    if (!objectTemplate || !parent)
    {
        hf::Log::error("You want to create an object pool for an object that is null!!");
        return;
    }
    m_Template = std::move(objectTemplate);
    m_Parent = parent;
    m_Manager = manager;
    m_Id = std::move(id);
    // Odd sizes are brought into line: a minimum of -3 becomes 0, and a maximum of 5 with a
    // minimum of 10 becomes 10.
    m_MinSize = std::max(minSize, 0);
    m_MaxSize = std::max(maxSize, m_MinSize);
    m_CurrentSize = m_MinSize;
    // Room for the maximum is taken up front, so growing to it does not reallocate the lists.
    m_AvailableObjects.reserve(size_t(m_MaxSize));
    m_InUseObjects.reserve(size_t(m_MaxSize));
    for (int i = 0; i < m_CurrentSize; ++i)
        if (PoolableObject* copy = CreateNewObject())
            m_AvailableObjects.emplace_back(copy);
    m_AutoReleaseDelay = autoReleaseDelay;
    m_AutoShrink = autoShrink;
    m_Initialized = true;
}

PoolableObject* ObjectPool::CreateNewObject()
{
    hf::GameObject& copy = m_Parent->gameObject().scene().instantiate(*m_Template, m_Parent);
    copy.setActive(false);
    auto* poolable = copy.getComponent<PoolableObject>();
    // A template without the component still works: its copies are given one.
    if (!poolable)
        poolable = &copy.addComponent<PoolableObject>();
    poolable->Init(m_Id);
    return poolable;
}

// With a manager its clock is used, otherwise the game's.
float ObjectPool::Now() const { return m_Manager ? m_Manager->Now() : Travane::Now(); }

PoolableObject* ObjectPool::GetObject()
{
    if (!m_Initialized)
    {
        hf::Log::error(NotInitialized);
        return nullptr;
    }
    // Copies destroyed with their objects leave the lists; the pool owns that many fewer.
    auto gone = [](const hf::Ref<PoolableObject>& r) { return !r; };
    // If 6 copies were listed and 2 are gone, 4 remain and m_CurrentSize drops by 2, which leaves
    // room to create replacements below the maximum.
    const size_t before = m_AvailableObjects.size() + m_InUseObjects.size();
    std::erase_if(m_AvailableObjects, gone);
    std::erase_if(m_InUseObjects, gone);
    m_CurrentSize -= int(before - m_AvailableObjects.size() - m_InUseObjects.size());

    PoolableObject* obj = nullptr;
    if (!m_AvailableObjects.empty())
    {
        // The pointer is read before the reference is moved out. Taking from the back gives the
        // copy returned last and shifts no others.
        obj = m_AvailableObjects.back().get();
        m_InUseObjects.push_back(std::move(m_AvailableObjects.back()));
        m_AvailableObjects.pop_back();
    }
    else if (m_CurrentSize < m_MaxSize)
    {
        ++m_CurrentSize;
        obj = CreateNewObject();
        m_InUseObjects.emplace_back(obj);
    }
    else if (!m_InUseObjects.empty())
    {
        // With the pool full and nothing free, a copy still in use is handed out again without
        // OnReleased being called on it.
        obj = m_InUseObjects.front().get();
        std::swap(m_InUseObjects.front(), m_InUseObjects.back());
    }
    if (!obj)
        return nullptr;
    m_LastObjectGetTime = Now();
    // Active before OnUse, so the object is already live when told it is in use.
    obj->gameObject().setActive(true);
    obj->OnUse();
    // An infinite delay means no timed release; the copy stays out until someone returns it.
    if (!std::isinf(m_AutoReleaseDelay) && m_Manager)
        m_Manager->QueueObjectRelease(obj, m_AutoReleaseDelay);
    return obj;
}

bool ObjectPool::TryPoolObject(PoolableObject* obj)
{
    if (!m_Initialized)
    {
        hf::Log::error(NotInitialized);
        return false;
    }
    if (!obj)
    {
        hf::Log::error("The object you want to pool is null!!");
        return false;
    }
    if (obj->PoolId() != m_Id)
    {
        hf::Log::error("You want to put an object back in this pool, but it doesn't belong here!!");
        return false;
    }
    auto inUse = std::find_if(m_InUseObjects.begin(), m_InUseObjects.end(),
                              [obj](const hf::Ref<PoolableObject>& r) { return r.get() == obj; });
    // Already back, or dropped from the list: this counts as success and changes nothing, so a
    // queued release arriving after a manual one does not list the copy twice.
    if (inUse == m_InUseObjects.end())
        return true;
    m_AvailableObjects.push_back(std::move(*inUse));
    m_InUseObjects.erase(inUse);
    obj->OnReleased();
    // The user may have attached the copy elsewhere. Back under the pool's parent it no longer
    // depends on that object's life.
    obj->transform().setParent(m_Parent);
    obj->gameObject().setActive(false);
    return true;
}

} // namespace Travane

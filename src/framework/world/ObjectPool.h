#pragma once
// Ready-made inactive copies of one object template. Idle copies live under
// the pool's parent; a take activates one, grows the pool up to its maximum
// when none is idle, and past that hands out the oldest copy in use again.
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"

#include <limits>
#include <string>
#include <vector>

namespace hf
{
class Transform;
}

namespace Travane
{

class PoolableObject;
class PoolingManager;

class ObjectPool
{
public:
    static constexpr float NoAutoRelease = std::numeric_limits<float>::infinity();

    // Copies are made under `parent`; `manager` times automatic releases.
    ObjectPool(std::string id, hf::TemplateRef objectTemplate, int minSize, int maxSize, bool autoShrink,
               float autoReleaseDelay, hf::Transform* parent, PoolingManager* manager = nullptr);

    const std::string& Id() const { return m_Id; }
    bool Initialized() const { return m_Initialized; }
    int CurrentSize() const { return m_CurrentSize; }
    int MaxSize() const { return m_MaxSize; }
    int AvailableCount() const { return int(m_AvailableObjects.size()); }
    int InUseCount() const { return int(m_InUseObjects.size()); }
    float LastObjectGetTime() const { return m_LastObjectGetTime; }

    // None when the pool was never built.
    PoolableObject* GetObject();
    // Back to the idle list; refused for a copy of another pool. A copy that
    // is already idle leaves the pool as it is (and reports success).
    bool TryPoolObject(PoolableObject* obj);

private:
    PoolableObject* CreateNewObject();
    float Now() const;

    hf::TemplateRef m_Template;
    hf::Transform* m_Parent = nullptr;
    PoolingManager* m_Manager = nullptr;
    std::string m_Id;
    std::vector<hf::Ref<PoolableObject>> m_AvailableObjects;
    std::vector<hf::Ref<PoolableObject>> m_InUseObjects;
    int m_MinSize = 0;
    int m_MaxSize = 0;
    int m_CurrentSize = 0;
    bool m_Initialized = false;
    float m_LastObjectGetTime = 0.0f;
    // Recorded only: nothing shrinks a pool.
    bool m_AutoShrink = false;
    float m_NextShrinkTime = 0.0f;
    float m_AutoReleaseDelay = NoAutoRelease;
};

} // namespace Travane

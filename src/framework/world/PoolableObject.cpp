/*
 * Ties a pooled copy to its pool by id, once only, and relays its use and release to the listeners
 * in the order they stand in their lists.
 */
#include "framework/world/PoolableObject.h"

#include "platform/core/Log.h"

namespace Travane
{

void PoolableObject::Init(const std::string& poolId)
{
    if (m_Initialized)
    {
        hf::Log::error("You are attempting to initialize a poolable object, but it's already initialized!!");
        return;
    }
    m_PoolId = poolId;
    m_Initialized = true;
}

void PoolableObject::OnUse()
{
    for (const auto& listener : OnUseEvent)
        listener();
}

void PoolableObject::OnReleased()
{
    for (const auto& listener : OnReleasedEvent)
        listener();
}

} // namespace Travane

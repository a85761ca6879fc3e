#pragma once
// Carried by every copy a pool hands out: knows its pool and tells the
// copy's other components when it is taken and when it comes back.
#include "platform/core/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace Travane
{

class PoolableObject : public hf::Component
{
    HF_COMPONENT(PoolableObject)

public:
    // Set in the scene (or by the copy's template).
    std::vector<std::function<void()>> OnReleasedEvent;
    std::vector<std::function<void()>> OnUseEvent;

    const std::string& PoolId() const { return m_PoolId; }
    bool Initialized() const { return m_Initialized; }

    // Once per copy; a second call is refused with an error.
    void Init(const std::string& poolId);
    void OnUse();
    void OnReleased();

private:
    bool m_Initialized = false;
    std::string m_PoolId;
};

} // namespace Travane

#pragma once
// Scene-wide facts the equipment reads: where north lies. One per scene,
// found by type (FrameworkContext::Find<WorldManager>()).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace Travane
{

class WorldManager : public hf::Component
{
    HF_COMPONENT(WorldManager)

public:
    // Degrees about the world's up axis from +z.
    float m_NorthAngleDirection = 0.0f;

    hf::Vec3 NorthDirection() const { return hf::Quat::euler(0.0f, m_NorthAngleDirection, 0.0f) * hf::Vec3{0, 0, 1}; }
};

} // namespace Travane

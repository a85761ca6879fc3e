#pragma once
// Where the player may (re)appear: this object and every object below it.
// A pick is dropped onto the ground found within m_MaxVerticalRaycast below.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

namespace hf
{
class Transform;
}

namespace Travane
{

class PlayerSpawnPoints : public hf::Component
{
    HF_COMPONENT(PlayerSpawnPoints)

public:
    float m_MaxVerticalRaycast = 2.0f;
    uint32_t m_GroundLayerMask = 0;
    std::vector<hf::Ref<hf::Transform>> m_Spawnpoints;

    void awake() override;
    // Zero without spawn points.
    hf::Vec3 GetRandomSpawnPoint();
    hf::Quat GetRandomRotation();
};

} // namespace Travane

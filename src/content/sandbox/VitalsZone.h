#pragma once
// A trigger volume that changes the health of every entity inside it by
// m_HealthPerTick each m_TickSeconds: negative hurts (a damage zone),
// positive heals. Goes through the entity's ChangeHealth attempt, so the
// vitals decide.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace Travane
{
class Entity;
}

namespace hf::sandbox
{

class VitalsZone : public Component
{
    HF_COMPONENT(VitalsZone)

public:
    float m_HealthPerTick = -10.0f;
    float m_TickSeconds = 0.5f;

    int EntitiesInside() const { return int(m_Inside.size()); }

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void update() override;

private:
    std::vector<Ref<Travane::Entity>> m_Inside;
    float m_NextTick = 0.0f;
};

} // namespace hf::sandbox

#pragma once
// The one gate of an entity's health: the tryer of ChangeHealth. It refuses
// changes to a dead entity and healing of a full one, scales damage by the
// resistance for its type, clamps health to 0..100 and pauses regeneration
// after damage. Health regenerates through the same gate.
//
// Health 0 is death: the gate refuses everything from then on, so the death
// handlers run once and only a respawn (which sets 100 directly) revives.
#include "framework/core/EntityComponent.h"
#include "framework/player/VitalsData.h"

namespace Travane
{

class GenericVitals : public EntityComponent
{
    HF_COMPONENT(GenericVitals)

public:
    static constexpr float MaxHealth = 100.0f;

    // Set in the scene.
    GenericStatData m_HealthStat;
    DamageResistance m_DamageResistance;

    virtual bool Try_ChangeHealth(const DamageInfo& damageInfo);
    // Health back to the stat's initial value.
    void SetOriginalMaxHealth();

    void awake() override;
    void update() override;

protected:
    float Now() const;
};

} // namespace Travane

#pragma once
// Vitals with fall damage: a landing at MinFallSpeed or faster costs
// 100 × speed / FatalFallSpeed, as generic damage (so the generic
// resistance applies).
#include "framework/player/GenericVitals.h"

namespace Travane
{

class EntityVitals : public GenericVitals
{
    HF_COMPONENT(EntityVitals)

public:
    struct FallImpactModule
    {
        bool Enabled = true;
        // Metres per second.
        float MinFallSpeed = 12.0f;
        float FatalFallSpeed = 30.0f;
    };

    // Set in the scene.
    FallImpactModule m_FallDamage;

    // Health change of a landing at that speed, before resistance (0: none).
    float FallDamage(float impactSpeed) const;

    void awake() override;
    void On_FallImpact(const float& impactSpeed);
};

} // namespace Travane

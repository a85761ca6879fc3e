#pragma once
// The player's vitals: health and fall damage, plus stamina. Running drains
// stamina, a jump costs a share; every loss delays regeneration by the
// pause from the last loss. Stamina is set directly, not through an attempt.
#include "framework/core/Player.h"
#include "framework/player/EntityVitals.h"

namespace Travane
{

class PlayerVitals : public EntityVitals
{
    HF_COMPONENT(PlayerVitals)

public:
    // Set in the scene.
    StaminaSettings m_StaminaStat;

    void awake() override;
    void update() override;
    void On_StaminaChange(const float& stamina);
    void On_PlayerJump();

private:
    void SetStamina(float value);

    float m_NextAllowedStaminaRegen = 0.0f;
    hf::Ref<Travane::Player> m_Player;
};

} // namespace Travane

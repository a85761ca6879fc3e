/*
 * Drains the player's stamina while running, refills it otherwise and charges for each jump. These
 * changes go through SetStamina, which clamps to 0 to 100 and does nothing without a player. The
 * change listener then compares the new value with the previous one, and a drop moves the time
 * that update waits for before it refills.
 */
#include "framework/player/PlayerVitals.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"

namespace Travane
{

void PlayerVitals::awake()
{
    EntityVitals::awake();
    m_Player = hf::Ref<Travane::Player>(gameObject().getComponentInParent<Travane::Player>(true));
    Travane::Player* player = m_Player.get();
    if (!player)
        return;
    // Set before the listener is added, so the starting value cannot count as a loss.
    player->Stamina.Set(m_StaminaStat.InitialValue);
    player->Stamina.AddChangeListener({this, &PlayerVitals::On_StaminaChange});
    player->Jump.AddStartListener({this, &PlayerVitals::On_PlayerJump});
}

void PlayerVitals::SetStamina(float value)
{
    if (Travane::Player* player = m_Player.get())
        player->Stamina.Set(hf::Mathf::clamp(value, 0.0f, 100.0f));
}

void PlayerVitals::update()
{
    EntityVitals::update();
    const Travane::Player* player = m_Player.get();
    if (!player)
        return;
    const float dt = time().deltaTime();
    const float stamina = player->Stamina.Get();
    if (player->Run.Active())
        SetStamina(stamina - m_StaminaStat.DepletionSpeed * dt);
    else if (Now() > m_NextAllowedStaminaRegen)
        SetStamina(stamina + m_StaminaStat.RegenSpeed * dt);
}

void PlayerVitals::On_StaminaChange(const float& stamina)
{
    const Travane::Player* player = m_Player.get();
    // With a pause of 3, a loss at time 10 holds regeneration back until after 13; a gain leaves
    // the time alone.
    if (player && player->Stamina.PrevVal() > stamina)
        m_NextAllowedStaminaRegen = Now() + m_StaminaStat.RegenPause;
}

void PlayerVitals::On_PlayerJump()
{
    if (const Travane::Player* player = m_Player.get())
        SetStamina(player->Stamina.Get() - m_StaminaStat.JumpStaminaTake);
}

} // namespace Travane

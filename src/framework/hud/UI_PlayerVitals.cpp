/*
 * Binds the health and stamina displays to the player's stats and refreshes them every frame. The
 * list points at the member displays that initialised successfully, so updating and releasing
 * touch just those.
 */
#include "framework/hud/UI_PlayerVitals.h"

#include "framework/core/FrameworkContext.h"
#include "framework/core/Player.h"
#include "framework/hud/UIManager.h"

namespace Travane
{

void UI_PlayerVitals::OnPostAttachment()
{
    Travane::Player* player = UIManager() ? UIManager()->Player() : nullptr;
    if (!player)
        return;
    // Attaching again releases the displays bound earlier before TryInitialize runs on them once
    // more.
    for (PlayerStatHUD* hud : m_PlayerVitalSettings)
        hud->Release();
    m_PlayerVitalSettings.clear();
    const float now = FrameworkContext::Of(*this).Now();
    if (m_HealthHUD.TryInitialize(player->Health, now))
        m_PlayerVitalSettings.push_back(&m_HealthHUD);
    if (m_StaminaHUD.TryInitialize(player->Stamina, now))
        m_PlayerVitalSettings.push_back(&m_StaminaHUD);
}

void UI_PlayerVitals::update()
{
    const float now = FrameworkContext::Of(*this).Now();
    for (PlayerStatHUD* hud : m_PlayerVitalSettings)
        hud->UpdateHUD(now);
}

void UI_PlayerVitals::onDestroy()
{
    for (PlayerStatHUD* hud : m_PlayerVitalSettings)
        hud->Release();
    m_PlayerVitalSettings.clear();
}

} // namespace Travane

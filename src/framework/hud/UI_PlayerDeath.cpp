/*
 * Listens to the player's Death and Respawn events and eases one canvas group's alpha towards 0 or
 * 1. Both events go through FadeTo, which runs the fade under a single name so that a new one
 * replaces the old. The player is remembered in m_Listened, so the listeners are removed from the
 * same one they were added to.
 */
#include "framework/hud/UI_PlayerDeath.h"

#include "framework/core/FrameworkContext.h"
#include "framework/core/Player.h"
#include "framework/hud/GameManager.h"
#include "framework/hud/UIManager.h"
#include "platform/core/Clock.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

namespace Travane
{

namespace
{
constexpr const char* FadeName = "C_FadeCanvas";
}

void UI_PlayerDeath::start()
{
    Travane::Player* player = UIManager() ? UIManager()->Player() : nullptr;
    // The interface root may have no player yet at start, so the game manager's current player is
    // the second choice.
    if (!player)
        if (GameManager* manager = FrameworkContext::Of(*this).Find<GameManager>())
            player = manager->CurrentPlayer.get();
    if (!player)
        return;
    player->Death.AddListener({this, &UI_PlayerDeath::On_Death});
    player->Respawn.AddListener({this, &UI_PlayerDeath::On_Respawn});
    m_Listened = hf::Ref<Travane::Player>(player);
}

void UI_PlayerDeath::onDestroy()
{
    if (Travane::Player* player = m_Listened.get())
    {
        player->Death.RemoveListener({this, &UI_PlayerDeath::On_Death});
        player->Respawn.RemoveListener({this, &UI_PlayerDeath::On_Respawn});
    }
}

float UI_PlayerDeath::Alpha() const
{
    const hf::CanvasGroup* group = m_CanvasGroup.get();
    return group ? group->alpha : 1.0f;
}

void UI_PlayerDeath::On_Death() { FadeTo(0.0f); }
void UI_PlayerDeath::On_Respawn() { FadeTo(1.0f); }

void UI_PlayerDeath::FadeTo(float target)
{
    // Without this, a respawn during the death fade would leave two sequences pulling the alpha in
    // opposite directions.
    stopSequence(FadeName);
    startSequence(C_FadeCanvas(target), FadeName);
}

hf::Sequence UI_PlayerDeath::C_FadeCanvas(float target)
{
    while (hf::CanvasGroup* group = m_CanvasGroup.get())
    {
        // Each step covers a share of the remaining distance, so the fade needs a tolerance to
        // end.
        if (std::abs(group->alpha - target) <= 0.001f)
            break;
        // At a speed of 1 and a frame of 0.02 seconds, alpha goes from 1 to 0.98, then 0.9604.
        group->alpha += (target - group->alpha) * std::clamp(m_FadeSpeed * time().deltaTime(), 0.0f, 1.0f);
        co_await hf::NextFrame();
    }
}

} // namespace Travane

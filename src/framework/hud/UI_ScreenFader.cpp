/*
 * Fades a full-screen image's alpha to 1 on death and back to 0 on respawn. Every request goes
 * through StartFade, which stops the sequence running under the same name first, so two fades
 * never pull the alpha in different directions.
 */
#include "framework/hud/UI_ScreenFader.h"

#include "framework/core/FrameworkContext.h"
#include "framework/core/Player.h"
#include "framework/hud/GameManager.h"
#include "platform/core/Clock.h"
#include "platform/ui/UiImage.h"

namespace Travane
{

namespace
{
constexpr const char* FadeName = "C_Fade";
} // namespace

void UI_ScreenFader::start()
{
    Travane::Player* player = nullptr;
    if (GameManager* manager = FrameworkContext::Of(*this).Find<GameManager>())
        player = manager->CurrentPlayer.get();
    if (!player)
        player = FrameworkContext::Of(*this).Find<Travane::Player>();
    if (player)
    {
        player->Death.AddListener({this, &UI_ScreenFader::On_Death});
        player->Respawn.AddListener({this, &UI_ScreenFader::On_Respawn});
    }
    // The image starts opaque, so the first fade uncovers the scene after the pause.
    if (hf::UiImage* image = m_Image.get())
        image->color.a = 1.0f;
    StartFade(0.0f, m_FadePause);
}

void UI_ScreenFader::On_Death() { StartFade(1.0f, 0.0f); }
void UI_ScreenFader::On_Respawn() { StartFade(0.0f, m_FadePause); }
void UI_ScreenFader::FadeScreen(float alpha) { StartFade(alpha, 0.0f); }

void UI_ScreenFader::StartFade(float alpha, float pause)
{
    stopSequence(FadeName);
    startSequence(C_Fade(alpha, pause), FadeName);
}

hf::Sequence UI_ScreenFader::C_Fade(float alpha, float pause)
{
    m_CurrentFadeSpeed = 1.0f;
    if (pause > 0.0f)
        co_await hf::Wait(pause);
    while (hf::UiImage* image = m_Image.get())
    {
        if (image->color.a == alpha)
            break;
        const float dt = time().deltaTime();
        // The step lands exactly on the target, which lets the equality test above end the loop.
        // At a speed of 0.3, with the multiplier growing by 1 per second, a full fade takes about
        // 1.8 seconds.
        image->color.a = hf::Mathf::moveTowards(image->color.a, alpha, dt * m_FadeSpeed * m_CurrentFadeSpeed);
        m_CurrentFadeSpeed += dt;
        co_await hf::NextFrame();
    }
}

} // namespace Travane

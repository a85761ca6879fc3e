#pragma once
// A full-screen image that goes black at once on death and clears after a
// pause on respawn (and once at start), faster the longer the fade runs.
#include "framework/hud/UserInterfaceBehaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace hf
{
class UiImage;
}

namespace Travane
{

class UI_ScreenFader : public UserInterfaceBehaviour
{
    HF_COMPONENT(UI_ScreenFader)

public:
    hf::Ref<hf::UiImage> m_Image;
    float m_FadeSpeed = 0.3f;
    float m_FadePause = 1.0f;
    float m_CurrentFadeSpeed = 1.0f;

    void start() override;
    void FadeScreen(float alpha);

private:
    void On_Death();
    void On_Respawn();
    void StartFade(float alpha, float pause);
    hf::Sequence C_Fade(float alpha, float pause);
};

} // namespace Travane

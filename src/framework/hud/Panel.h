#pragma once
// A window of the interface that shows and hides, animated when it has an
// animator (triggers "Show", "Hide", "Refresh"), else by its canvas group's
// alpha. Sends VisibilityChanged on every change and plays its sounds.
#include "framework/core/Message.h"
#include "framework/core/SoundPlayer.h"
#include "framework/hud/UserInterfaceBehaviour.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"

namespace hf
{
class Animator;
class CanvasGroup;
} // namespace hf

namespace Travane
{

class Panel : public UserInterfaceBehaviour
{
    HF_COMPONENT(Panel)

public:
    Message<bool> VisibilityChanged;

    // Set in the scene.
    bool m_ShowOnAwake = false;
    hf::Ref<hf::CanvasGroup> m_CanvasGroup;
    hf::Ref<hf::Animator> m_Animator;
    float m_DefaultSpeed = 1.0f;
    float m_ShowSpeed = 1.0f;
    float m_HideSpeed = 1.0f;
    float m_RefreshSpeed = 1.0f;
    hf::AudioClipRef m_ShowSound;
    SoundPlayer m_ShowAudio;
    float m_ShowSoundVolume = 0.5f;

    bool IsVisible() const { return m_IsVisible; }
    bool IsInteractable() const { return m_IsInteractable; }

    void awake() override;

    void TryShow(bool show);
    bool TryEnableDefaultMode();
    bool TryRefresh();
    void SetIsInteractable(bool interactable);

private:
    void ShowWithoutAnimator(bool show);

    bool m_IsVisible = false;
    bool m_IsInteractable = false;
};

} // namespace Travane

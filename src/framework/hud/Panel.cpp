/*
 * Shows and hides a panel, through its animator when it has one and otherwise by setting the
 * canvas group's alpha. TryShow is the announced change, with event and sound;
 * TryEnableDefaultMode puts the panel into its hidden state silently.
 */
#include "framework/hud/Panel.h"

#include "framework/core/AudioUtils.h"
#include "framework/core/FrameworkContext.h"
#include "platform/animation/Animator.h"
#include "platform/ui/CanvasGroup.h"

namespace Travane
{

void Panel::awake()
{
    if (hf::Animator* animator = m_Animator.get())
    {
        animator->setFloat("Default Speed", m_DefaultSpeed);
        animator->setFloat("Show Speed", m_ShowSpeed);
        animator->setFloat("Hide Speed", m_HideSpeed);
        animator->setFloat("Refresh Speed", m_RefreshSpeed);
    }
    if (m_ShowOnAwake)
        TryShow(true);
    else
        TryEnableDefaultMode();
}

// Does nothing when there is an animator, which is left to drive the look itself.
void Panel::ShowWithoutAnimator(bool show)
{
    if (!m_Animator)
        if (hf::CanvasGroup* group = m_CanvasGroup.get())
            group->alpha = show ? 1.0f : 0.0f;
}

void Panel::TryShow(bool show)
{
    // Asking for the present state stops here, so triggers, listeners and sounds do not repeat.
    if (m_IsVisible == show)
        return;
    if (hf::Animator* animator = m_Animator.get())
        animator->setTrigger(show ? "Show" : "Hide");
    ShowWithoutAnimator(show);
    SetIsInteractable(show);
    // Set before the event is sent, so a listener that asks the panel already sees the new state.
    m_IsVisible = show;
    VisibilityChanged.Send(show);
    m_ShowAudio.Play2D(ItemSelection::Method::RandomExcludeLast, 1.0f);
    if (show && m_ShowSound)
        if (AudioUtils* audio = FrameworkContext::Of(*this).Find<AudioUtils>())
            audio->Play2D(m_ShowSound, m_ShowSoundVolume);
}

bool Panel::TryEnableDefaultMode()
{
    // Normalized time 1 starts the animation at its end, so the panel is hidden at once instead of
    // playing the fade.
    if (hf::Animator* animator = m_Animator.get())
        animator->play("Hide", 0, 1.0f);
    ShowWithoutAnimator(false);
    SetIsInteractable(false);
    m_IsVisible = false;
    return true;
}

bool Panel::TryRefresh()
{
    hf::Animator* animator = m_Animator.get();
    if (!animator)
        return false;
    animator->setTrigger("Refresh");
    return true;
}

void Panel::SetIsInteractable(bool interactable)
{
    // A hidden panel must not block raycasts, or it would keep catching the pointer over what lies
    // beneath.
    if (hf::CanvasGroup* group = m_CanvasGroup.get())
        group->blocksRaycasts = interactable;
    m_IsInteractable = interactable;
}

} // namespace Travane

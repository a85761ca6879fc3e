/*
 * Answers gaze and interaction calls with sounds and a hold timer. OnInteractionStart stores the
 * time that OnInteractionUpdate measures from, so it has to come first; OnInteractionEnd puts the
 * progress back to 0.
 */
#include "framework/player/InteractiveObject.h"

#include "framework/core/FrameworkContext.h"

namespace Travane
{

namespace
{
void Play(SoundPlayer& sound) { sound.Play2D(ItemSelection::Method::RandomExcludeLast, 1.0f); }
} // namespace

float InteractiveObject::Now() const { return FrameworkContext::Of(*this).Now(); }

// Copied once: a later change to m_InteractionText does not reach InteractionText by itself.
void InteractiveObject::awake() { InteractionText.Set(m_InteractionText); }

void InteractiveObject::OnRaycastStart(Humanoid*) { Play(m_InteractionAudio.RaycastStartAudio); }

void InteractiveObject::OnRaycastUpdate(Humanoid*) {}

void InteractiveObject::OnRaycastEnd(Humanoid*) { Play(m_InteractionAudio.RaycastEndAudio); }

void InteractiveObject::OnInteractionStart(Humanoid*)
{
    // A copy: a listener may change the list.
    const std::vector<std::function<void()>> listeners = m_InteractionEvent;
    for (const auto& listener : listeners)
        listener();
    Play(m_InteractionAudio.InteractionStartAudio);
    m_InteractStart = Now();
}

// An interaction started at 10 s shows 0.5 when updated at 10.5 s.
void InteractiveObject::OnInteractionUpdate(Humanoid*) { InteractionProgress.Set(Now() - m_InteractStart); }

void InteractiveObject::OnInteractionEnd(Humanoid*)
{
    InteractionProgress.Set(0.0f);
    Play(m_InteractionAudio.InteractionEndAudio);
}

} // namespace Travane

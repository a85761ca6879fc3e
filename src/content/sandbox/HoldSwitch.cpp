/*
 * Fires the sound and the listeners once per hold, on the first update where the progress kept by
 * the base class reaches m_HoldTime. A flag then blocks further updates until the interaction ends
 * and clears it.
 */
#include "content/sandbox/HoldSwitch.h"

namespace hf::sandbox
{

void HoldSwitch::OnInteractionUpdate(Travane::Humanoid* humanoid)
{
    InteractiveObject::OnInteractionUpdate(humanoid);
    if (m_FiredThisHold || InteractionProgress.Get() < m_HoldTime)
        return;
    // Set before the listeners run, so the hold already counts as used while they do.
    m_FiredThisHold = true;
    ++m_TimesFired;
    m_FireAudio.Play2D(Travane::ItemSelection::Method::RandomExcludeLast, 1.0f);
    for (const auto& listener : m_OnFired)
        listener();
}

void HoldSwitch::OnInteractionEnd(Travane::Humanoid* humanoid)
{
    InteractiveObject::OnInteractionEnd(humanoid);
    m_FiredThisHold = false;
}

} // namespace hf::sandbox

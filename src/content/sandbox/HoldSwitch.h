#pragma once
// A switch that fires once when the interaction is held for m_HoldTime;
// letting go earlier does nothing, and a new hold can fire it again.
#include "framework/player/InteractiveObject.h"

#include <functional>
#include <vector>

namespace hf::sandbox
{

class HoldSwitch : public Travane::InteractiveObject
{
    HF_COMPONENT(HoldSwitch)

public:
    float m_HoldTime = 1.5f;
    Travane::SoundPlayer m_FireAudio;
    std::vector<std::function<void()>> m_OnFired;

    int TimesFired() const { return m_TimesFired; }

    void OnInteractionUpdate(Travane::Humanoid* humanoid) override;
    void OnInteractionEnd(Travane::Humanoid* humanoid) override;

private:
    bool m_FiredThisHold = false;
    int m_TimesFired = 0;
};

} // namespace hf::sandbox

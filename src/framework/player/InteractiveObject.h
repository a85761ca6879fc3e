#pragma once
// Base of everything the player can interact with (doors, switches, notes,
// pickups): plays its sounds as the player's gaze arrives and leaves and as
// an interaction starts and ends, counts how long the interaction has been
// held and fires its scene event when one starts.
#include "framework/core/SoundPlayer.h"
#include "framework/core/Value.h"
#include "platform/core/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace Travane
{

class Humanoid;

struct InteractionAudio
{
    SoundPlayer RaycastStartAudio;
    SoundPlayer RaycastEndAudio;
    SoundPlayer InteractionStartAudio;
    SoundPlayer InteractionEndAudio;
};

class InteractiveObject : public hf::Component
{
    HF_COMPONENT(InteractiveObject)

public:
    // Seconds the current interaction has been held; 0 when none.
    Value<float> InteractionProgress;
    // The prompt the interface shows.
    Value<std::string> InteractionText;

    // Set in the scene.
    bool m_InteractionEnabled = true;
    std::string m_InteractionText;
    InteractionAudio m_InteractionAudio;
    std::vector<std::function<void()>> m_InteractionEvent;

    bool InteractionEnabled() const { return m_InteractionEnabled; }
    void SetInteractionEnabled(bool enabled) { m_InteractionEnabled = enabled; }

    void awake() override;

    virtual void OnRaycastStart(Humanoid* humanoid);
    virtual void OnRaycastUpdate(Humanoid* humanoid);
    virtual void OnRaycastEnd(Humanoid* humanoid);
    virtual void OnInteractionStart(Humanoid* humanoid);
    virtual void OnInteractionUpdate(Humanoid* humanoid);
    virtual void OnInteractionEnd(Humanoid* humanoid);

protected:
    float Now() const;

    float m_InteractStart = 0.0f;
};

} // namespace Travane

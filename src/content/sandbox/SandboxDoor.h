#pragma once
// A door that swings open on its hinge when interacted with, and shut again
// the next time. Sits on the door leaf; the hinge is its parent.
#include "framework/player/InteractiveObject.h"
#include "platform/core/Sequence.h"

namespace hf::sandbox
{

class SandboxDoor : public Travane::InteractiveObject
{
    HF_COMPONENT(SandboxDoor)

public:
    float m_OpenAngle = 100.0f;
    // Degrees per second.
    float m_SwingSpeed = 180.0f;

    bool IsOpen() const { return m_Open; }

    void OnInteractionStart(Travane::Humanoid* humanoid) override;

private:
    Sequence C_Swing(float targetAngle);

    bool m_Open = false;
    float m_Angle = 0.0f;
};

} // namespace hf::sandbox

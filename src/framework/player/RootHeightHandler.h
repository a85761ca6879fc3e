#pragma once
// Lowers the view root when the player crouches or lies prone, and raises it
// again on standing up, easing between heights. Sits on the view root.
#include "framework/core/PlayerComponent.h"
#include "framework/player/Easing.h"
#include "platform/core/Sequence.h"

namespace Travane
{

struct HeightChangeState
{
    // Metres added to the view root's height, usually negative.
    float CameraOffset = 0.0f;
    EasingOptions Easing;
};

class RootHeightHandler : public PlayerComponent
{
    HF_COMPONENT(RootHeightHandler)

public:
    HeightChangeState m_CrouchState;
    HeightChangeState m_ProneState;

    float CurrentOffset() const { return m_CurrentOffsetOnY; }
    const HeightChangeState* CurrentState() const { return m_CurrentState; }

    void start() override;

private:
    void On_Crouch() { ChangeState(&m_CrouchState); }
    void On_Prone() { ChangeState(&m_ProneState); }
    void On_Stand() { ChangeState(nullptr); }
    void ChangeState(const HeightChangeState* state);
    hf::Sequence C_Transition(float target);

    const HeightChangeState* m_CurrentState = nullptr;
    float m_CurrentOffsetOnY = 0.0f;
    float m_InitialHeight = 0.0f;
    Easer m_HeightEaser;
};

} // namespace Travane

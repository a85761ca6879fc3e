/*
 * Eases the view root's local height towards the offset of the player's current stance. The crouch
 * and prone events lead to ChangeState, which prepares the one shared easer and replaces the
 * running transition; the sequence then moves the offset and the transform frame by frame. start
 * records the resting height first, since offsets are added to it.
 */
#include "framework/player/RootHeightHandler.h"

#include "platform/core/Clock.h"
#include "platform/core/Transform.h"

#include <cmath>

namespace Travane
{

namespace
{
constexpr const char* TransitionName = "C_HeightTransition";
} // namespace

void RootHeightHandler::start()
{
    m_InitialHeight = transform().localPosition().y;
    Travane::Player* player = Player();
    if (!player)
        return;
    player->Crouch.AddStartListener({this, &RootHeightHandler::On_Crouch});
    player->Crouch.AddStopListener({this, &RootHeightHandler::On_Stand});
    player->Prone.AddStartListener({this, &RootHeightHandler::On_Prone});
    player->Prone.AddStopListener({this, &RootHeightHandler::On_Stand});
}

void RootHeightHandler::ChangeState(const HeightChangeState* state)
{
    float target = 0.0f;
    if (state)
    {
        // From one lowered state to the other only the difference is left to ease.
        const float duration = m_CurrentState ? std::fabs(state->Easing.Duration - m_CurrentState->Easing.Duration)
                                              : state->Easing.Duration;
        // Going from a 0.5 s crouch to a 0.8 s prone takes 0.3 s. Standing up skips this and
        // reuses the last easer.
        m_HeightEaser = Easer(state->Easing.Function, duration);
        target = state->CameraOffset;
    }
    m_CurrentState = state;
    // Two transitions at once would both advance the easer and write the offset.
    stopSequence(TransitionName);
    startSequence(C_Transition(target), TransitionName);
}

hf::Sequence RootHeightHandler::C_Transition(float target)
{
    // Starting from the current offset lets an interrupted transition carry on without a jump.
    const float start = m_CurrentOffsetOnY;
    m_HeightEaser.Reset();
    while (m_HeightEaser.InterpolatedValue < 1.0f)
    {
        m_HeightEaser.Update(time().deltaTime());
        m_CurrentOffsetOnY = start + (target - start) * hf::Mathf::clamp01(m_HeightEaser.InterpolatedValue);
        transform().setLocalPosition({0.0f, m_InitialHeight + m_CurrentOffsetOnY, 0.0f});
        if (m_HeightEaser.Done())
            break;
        co_await hf::NextFrame();
    }
}

} // namespace Travane

/*
 * Moves the camera's vertical angle at a steady rate with one named sequence. OnEntityStart takes
 * the camera from the player, begins the idle transition and hooks up the activity listeners.
 * Their events go through SetState, which replaces the running sequence, so a new transition sets
 * out from whatever angle the camera has reached.
 */
#include "framework/player/CameraFOVHandler.h"

#include "framework/player/PlayerCamera.h"
#include "platform/core/Clock.h"
#include "platform/core/Runtime.h"
#include "platform/core/ScreenSize.h"
#include "platform/render/Camera.h"

#include <cmath>
#include <limits>

namespace Travane
{

namespace
{
constexpr const char* TransitionName = "C_FOVTransition";
constexpr float DefaultAspect = 16.0f / 9.0f;
} // namespace

float CameraFOVHandler::VerticalFOV(float horizontalDegrees, float aspect)
{
    // For 90 degrees at 16:9, tan(45) / 1.778 is 0.5625, which gives about 58.7 degrees.
    const float half = horizontalDegrees * hf::Mathf::Deg2Rad / 2.0f;
    return 2.0f * std::atan(std::tan(half) / aspect) * hf::Mathf::Rad2Deg;
}

void CameraFOVHandler::OnEntityStart()
{
    Travane::Player* player = Player();
    if (!player)
        return;
    if (const PlayerCamera* camera = player->Camera())
        m_PlayerCam = camera->m_WorldCamera;
    SetState(m_IdleCameraFOV);
    player->Aim.AddStartListener({this, &CameraFOVHandler::On_Aim});
    player->Run.AddStartListener({this, &CameraFOVHandler::On_Run});
    player->Crouch.AddStartListener({this, &CameraFOVHandler::On_Crouch});
    player->Prone.AddStartListener({this, &CameraFOVHandler::On_Prone});
    for (ActivityCore* activity :
         {static_cast<ActivityCore*>(&player->Aim), static_cast<ActivityCore*>(&player->Run),
          static_cast<ActivityCore*>(&player->Crouch), static_cast<ActivityCore*>(&player->Prone)})
        activity->AddStopListener({this, &CameraFOVHandler::On_Idle});
}

float CameraFOVHandler::Aspect() const
{
    // A missing or zero-sized screen falls through to the default, which also avoids dividing by
    // zero.
    if (const auto* screen = runtime().service<hf::ScreenSize>())
        if (screen->screenWidth() > 0 && screen->screenHeight() > 0)
            return float(screen->screenWidth()) / float(screen->screenHeight());
    return DefaultAspect;
}

void CameraFOVHandler::SetState(const FOVCameraState& state)
{
    m_CurrentFOVState = &state;
    // Two transitions left running together would pull the camera towards different targets.
    stopSequence(TransitionName);
    startSequence(C_Transition(&state), TransitionName);
}

hf::Sequence CameraFOVHandler::C_Transition(const FOVCameraState* state)
{
    // Worked out once, so a new screen size or modifier counts from the next transition on.
    const float target = VerticalFOV(m_GlobalFOVMod * state->TargetFOV, Aspect());
    while (hf::Camera* camera = m_PlayerCam.get())
    {
        // The tolerance is the smallest normal float, so in practice the loop ends on an exact
        // match.
        if (std::fabs(camera->fieldOfView - target) <= std::numeric_limits<float>::min())
            break;
        camera->fieldOfView =
            hf::Mathf::moveTowards(camera->fieldOfView, target, state->FOVSetSpeed * time().deltaTime());
        co_await hf::NextFrame();
    }
}

} // namespace Travane

#pragma once
// Sounds an equipment item plays some time after an action (the click of a
// magazine half a second into a reload), queued on its handler.
#include "framework/core/SoundPlayer.h"

namespace Travane
{

struct DelayedSound
{
    // Seconds after it is queued.
    float Delay = 0.0f;
    SoundPlayer Sound;
};

struct QueuedSound
{
    DelayedSound Sound;
    // Game time at which it plays.
    float PlayTime = 0.0f;
};

} // namespace Travane

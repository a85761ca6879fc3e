#pragma once
// Field-of-view kick: widens the camera's view while running and narrows it
// back when walking again, along IncreaseCurve. Both directions start from
// wherever the view is now, so a kick reversed halfway does not jump.
#include "platform/core/AnimationCurve.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace hf
{

class Camera;
class Clock;

class FOVKick
{
public:
    Ref<hf::Camera> Camera;
    float originalFov = 60.0f;    // degrees
    float FOVIncrease = 3.0f;     // degrees
    float TimeToIncrease = 1.0f;  // seconds
    float TimeToDecrease = 1.0f;  // seconds
    AnimationCurve IncreaseCurve; // required: keys over 0..1

    // Checks the settings and takes the camera's field of view as the
    // original. False (with the error logged) without a camera or a curve.
    bool Setup(hf::Camera* camera);
    // Timed sequences, resumed at the end of each frame.
    Sequence FOVKickUp(const Clock& clock);
    Sequence FOVKickDown(const Clock& clock);

private:
    float progressNow() const;
};

} // namespace hf

/*
 * Moves the camera's field of view away from originalFov and back, a little each frame. Setup must
 * succeed first, since it stores the camera and the resting angle both sequences measure from.
 */
#include "player/FOVKick.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

#include <cmath>

namespace hf
{

bool FOVKick::Setup(hf::Camera* camera)
{
    if (!camera)
    {
        Log::error("FOVKick camera is null, please supply the camera to the constructor");
        return false;
    }
    if (IncreaseCurve.length() == 0)
    {
        Log::error("FOVKick Increase curve is null, please define the curve for the field of view kicks");
        return false;
    }
    Camera = Ref<hf::Camera>(camera);
    originalFov = camera->fieldOfView;
    return true;
}

float FOVKick::progressNow() const
{
    // A zero FOVIncrease would divide by zero below. Otherwise, a view of 61.5 over an original 60
    // with an increase of 3 gives 0.5.
    if (!Camera || FOVIncrease == 0.0f)
        return 0.0f;
    return std::fabs((Camera->fieldOfView - originalFov) / FOVIncrease);
}

Sequence FOVKick::FOVKickUp(const Clock& clock)
{
    float t = progressNow();
    while (t < TimeToIncrease && Camera)
    {
        Camera->fieldOfView = originalFov + IncreaseCurve.evaluate(t / TimeToIncrease) * FOVIncrease;
        t += clock.deltaTime();
        co_await EndOfFrame();
    }
}

Sequence FOVKick::FOVKickDown(const Clock& clock)
{
    float t = progressNow();
    while (t > 0.0f && Camera)
    {
        Camera->fieldOfView = originalFov + IncreaseCurve.evaluate(t / TimeToDecrease) * FOVIncrease;
        t -= clock.deltaTime();
        co_await EndOfFrame();
    }
    // The last step rarely lands exactly on zero, so the original angle is restored outright.
    if (Camera)
        Camera->fieldOfView = originalFov;
}

} // namespace hf

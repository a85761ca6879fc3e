/*
 * Moves a real camera to the virtual camera that findLive() picks each frame. When the pick
 * changes, lateUpdate() stores the present pose and field of view as the start of a blend, then
 * eases towards the new camera until blendTime has passed. The very first camera is cut to, with
 * no blend.
 */
#include "platform/render/CameraBrain.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"

namespace hf
{

VirtualCamera* CameraBrain::findLive(Runtime& runtime)
{
    VirtualCamera* best = nullptr;
    runtime.scenes().forEachScene([&](Scene& scene) {
        for (VirtualCamera* v : scene.findObjectsOfType<VirtualCamera>())
        {
            if (!v->isActiveAndEnabled())
                continue;
            // On equal priority the one with the higher activation order wins.
            if (!best || v->priority > best->priority ||
                (v->priority == best->priority && v->activationOrder() > best->activationOrder()))
                best = v;
        }
    });
    return best;
}

void CameraBrain::applyPose(Vec3 position, Quat rotation, float fov)
{
    transform().setPositionAndRotation(position, rotation);
    if (Camera* cam = gameObject().getComponent<Camera>())
        cam->fieldOfView = fov;
}

void CameraBrain::lateUpdate()
{
    VirtualCamera* next = findLive(runtime());
    Camera* cam = gameObject().getComponent<Camera>();
    // When findLive() returns null, live_ is left as it is, so the previous camera is still
    // followed while its reference holds.
    if (next && next != live_.get())
    {
        // Blend from wherever the camera is now, so a blend cut short by a
        // newer camera continues without a jump.
        bool hadCamera = bool(live_) || blending_ || blendElapsed_ > 0.0f;
        live_ = Ref<VirtualCamera>(next);
        fromPosition_ = transform().position();
        fromRotation_ = transform().rotation();
        fromFov_ = cam ? cam->fieldOfView : next->fieldOfView;
        blendElapsed_ = 0.0f;
        blending_ = hadCamera && blendTime > 0.0f;
        if (!blending_)
            blendElapsed_ = 1e-6f; // remembers that a camera has been shown
    }
    if (!live_)
        return; // nothing live: hold the last pose
    VirtualCamera& v = *live_;
    Vec3 toPosition = v.transform().position();
    Quat toRotation = v.transform().rotation();
    // The target pose is read afresh each frame, so a moving virtual camera is tracked during the
    // blend. With blendTime 2, half a second in feeds 0.25 to smoothStep. The frame that reaches
    // blendTime falls through to the exact pose below.
    if (blending_)
    {
        blendElapsed_ += time().deltaTime();
        float t = Mathf::smoothStep(0.0f, 1.0f, blendElapsed_ / blendTime);
        if (blendElapsed_ >= blendTime)
            blending_ = false;
        else
        {
            applyPose(Vec3::lerp(fromPosition_, toPosition, t), Quat::slerp(fromRotation_, toRotation, t),
                      Mathf::lerp(fromFov_, v.fieldOfView, t));
            return;
        }
    }
    applyPose(toPosition, toRotation, v.fieldOfView);
}

} // namespace hf

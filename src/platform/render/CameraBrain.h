#pragma once
// Driver on a real camera: each frame it puts the camera at the live virtual
// camera, blending from the previous pose over blendTime when the live one
// changes. Deactivating the driver's object switches its camera off, which
// hands the screen back to the next camera by depth (the player's).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hf
{

class VirtualCamera;

class CameraBrain : public Component
{
    HF_COMPONENT(CameraBrain)
public:
    float blendTime = 2.0f; // seconds; 0 cuts

    VirtualCamera* liveCamera() const { return live_.get(); }
    bool isBlending() const { return blending_; }
    // The live virtual camera of the drawn scenes, or null.
    static VirtualCamera* findLive(Runtime& runtime);

    void lateUpdate() override;

private:
    void applyPose(Vec3 position, Quat rotation, float fov);

    Ref<VirtualCamera> live_;
    bool blending_ = false;
    float blendElapsed_ = 0.0f;
    Vec3 fromPosition_{};
    Quat fromRotation_{};
    float fromFov_ = 60.0f;
};

} // namespace hf

#pragma once
// Poses a figure built by buildHumanoid from its animator: the state shown on
// top ("Idle", "Walk", "Run", "Kill", or any other name: standing) and its
// normalised time swing the limb pivots. Put it on the figure's root; the
// animator may sit on the root or an ancestor. Without one, it stands.
#include "platform/core/Component.h"

namespace hf
{

class HumanoidPoser : public Component
{
    HF_COMPONENT(HumanoidPoser)
public:
    float blendSpeed = 8.0f; // how fast the pose follows a state change, per second

    void lateUpdate() override;

private:
    float walk_ = 0.0f, run_ = 0.0f, reach_ = 0.0f;
};

// Limb angles of a pose, in degrees (positive swings a limb forward).
struct HumanoidPose
{
    float leftArm = 0, rightArm = 0, leftLeg = 0, rightLeg = 0, lean = 0;
};

// The pose for a walk weight, run weight and reach (arms out, 0..1) at a
// cycle phase; pure, for tests and custom figures.
HumanoidPose humanoidPose(float phase, float walk, float run, float reach);

} // namespace hf

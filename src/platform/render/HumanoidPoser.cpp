/*
 * Turns the animator's top state into limb angles each late update. The state name picks target
 * weights for walk, run and reach, the stored weights ease towards them, and a pure function
 * combines them with the cycle phase into angles for the pivots.
 */
#include "platform/render/HumanoidPoser.h"

#include "platform/animation/Animator.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace hf
{

HumanoidPose humanoidPose(float phase, float walk, float run, float reach)
{
    float s = std::sin(phase * 2.0f * Mathf::Pi);
    float swing = s * (35.0f * Mathf::clamp01(walk) + 60.0f * Mathf::clamp01(run));
    float armsOut = 85.0f * Mathf::clamp01(reach);
    HumanoidPose p;
    // Reach fades the swing out as it lifts the arms: at 1 both arms hold 85 degrees whatever the
    // phase, while the legs keep swinging.
    p.leftArm = -swing * (1.0f - reach) + armsOut;
    p.rightArm = swing * (1.0f - reach) + armsOut;
    p.leftLeg = swing;
    p.rightLeg = -swing;
    p.lean = 12.0f * Mathf::clamp01(run) + 10.0f * Mathf::clamp01(reach);
    return p;
}

void HumanoidPoser::lateUpdate()
{
    float targetWalk = 0, targetRun = 0, targetReach = 0;
    float phase = 0;
    if (Animator* a = gameObject().getComponentInParent<Animator>())
    {
        int layer = a->topLayer();
        if (layer >= 0)
        {
            std::string_view state = a->currentStateName(layer);
            phase = float(a->normalizedTime(layer));
            targetWalk = state == "Walk" ? 1.0f : 0.0f;
            targetRun = state == "Run" ? 1.0f : 0.0f;
            targetReach = state == "Kill" ? 1.0f : 0.0f;
        }
    }
    // The clamp stops a long frame from overshooting: at blendSpeed 8, any frame of 0.125 s or
    // more lands exactly on the targets.
    float k = Mathf::clamp01(time().deltaTime() * blendSpeed);
    walk_ += (targetWalk - walk_) * k;
    run_ += (targetRun - run_) * k;
    reach_ += (targetReach - reach_) * k;
    HumanoidPose p = humanoidPose(phase, walk_, run_, reach_);
    Transform& t = transform();
    // Pivots rotate about x: negative tips a limb forwards (towards +z).
    auto set = [&](const char* path, float deg) {
        // Angles count forward as positive, so the sign flips here; lean is applied unflipped.
        if (Transform* limb = t.find(path))
            limb->setLocalRotation(Quat::euler(-deg, 0, 0));
    };
    set("Body/LeftArm", p.leftArm);
    set("Body/RightArm", p.rightArm);
    set("Body/LeftLeg", p.leftLeg);
    set("Body/RightLeg", p.rightLeg);
    if (Transform* body = t.find("Body"))
        body->setLocalRotation(Quat::euler(p.lean, 0, 0));
}

} // namespace hf

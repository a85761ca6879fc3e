#pragma once
// A simple figure assembled from primitives, about 1.8 m tall with its feet
// at the root's origin, facing +z. Limbs hang from pivot objects at the
// joints ("LeftArm", "RightArm", "LeftLeg", "RightLeg", "Head", under
// "Body"), so code or an animator can swing them by rotating the pivots.
#include "platform/core/Math.h"
#include "platform/render/Material.h"

#include <memory>

namespace hf
{

class GameObject;
class Scene;
class Transform;

struct HumanoidLook
{
    std::shared_ptr<Material> body; // clothes
    std::shared_ptr<Material> skin; // head and hands
    float height = 1.8f;
    float bulk = 1.0f; // widens the torso and limbs
};

GameObject& buildHumanoid(Scene& scene, const char* name, const HumanoidLook& look, Transform* parent = nullptr);

// Swings arms and legs for a walk: phase in cycles, amount 0 (standing) to 1.
void poseHumanoidWalk(GameObject& humanoid, float phase, float amount);

} // namespace hf

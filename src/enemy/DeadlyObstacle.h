#pragma once
// Makes a scene object a deadly obstacle: a trigger volume, a sound source
// and the ObstacleCollisionManager that kills on contact. The object's look
// is the caller's.
#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"

namespace hf
{

class GameObject;
class ObstacleCollisionManager;

// `size` and `centre` of the trigger box in the object's local frame.
ObstacleCollisionManager& makeDeadlyObstacle(GameObject& obstacle, Vec3 size, Vec3 centre, AudioClipRef collisionSound);

} // namespace hf

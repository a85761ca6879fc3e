#pragma once
// The level builder's colliders, kept apart from the geometry so the builder
// needs no physics headers.
#include "platform/core/Math.h"

namespace hf
{

class GameObject;

void addBoxCollider(GameObject& object, Vec3 size, Vec3 centre = {}, bool isTrigger = false);

} // namespace hf

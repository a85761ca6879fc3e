#pragma once
// The level builder's colliders and the player's capsule, kept apart from
// the geometry so the builder needs no physics headers.
#include "platform/core/Math.h"

namespace hf
{

class GameObject;
class GameManager;

void addBoxCollider(GameObject& object, Vec3 size, Vec3 centre = {}, bool isTrigger = false);
// The player's capsule: feet at the object's origin.
void addPlayerBody(GameObject& player, float height, float radius);
// GameManager::playerCh = the player's capsule.
void wirePlayerBody(GameManager& manager, GameObject& player);

} // namespace hf

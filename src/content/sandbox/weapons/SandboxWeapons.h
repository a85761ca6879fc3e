#pragma once
// The sandbox player's weapons besides the guns: a knife and a hatchet that
// swing, a crossbow that launches bolts, and a frag grenade and a molotov
// cocktail that are thrown; each with its model, sounds and settings under
// the hands rig. A table of them stands beside the weapons table.
#include "platform/core/Math.h"

#include <cstdint>

namespace hf
{
class Scene;
class Transform;
} // namespace hf

namespace hf::sandbox
{

struct ModelKit;

// `hands`: the rig's object, before its handler is added; `rayMask`: what
// the swings and throws may hit.
void addSandboxWeapons(Scene& scene, const ModelKit& kit, Transform& hands, uint32_t rayMask);

// `start`: the player's feet, as the shooting range is placed.
void buildOtherWeaponsTable(Transform& root, const ModelKit& kit, Vec3 start);

} // namespace hf::sandbox

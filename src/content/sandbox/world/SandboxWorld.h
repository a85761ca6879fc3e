#pragma once
// The sandbox's world objects, on a range east of the yard: a training dummy
// with head, torso and limb hitboxes that dies and respawns, loot crates that
// break and drop loot, a row of explosive barrels that chain (set off from a
// detonator button), a fire pit that keeps burning, a target wall of wood
// beside a metal plate with arrow stands that shoot at them, and a water
// barrel. Also the player's own hitbox, so blasts and flames reach it.
//
// Call once, after the framework player is built.
#include "platform/core/ObjectTemplate.h"

namespace hf
{
class Scene;
class Transform;
} // namespace hf

namespace hf::sandbox
{

void buildSandboxWorld(Scene& scene, Transform& root);

// An arrow a launcher can fly: sticks in wood, glances off metal, stone and
// glass, wobbles when it sticks, and can be picked back as a "Crossbow Bolt".
TemplateRef arrowTemplate(Scene& scene);

} // namespace hf::sandbox

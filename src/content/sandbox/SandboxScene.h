#pragma once
// The first-person framework's test ground (build index 7, "Sandbox"):
// grass with a dirt path, a concrete yard with glass tiles, stairs to a 2 m
// ledge, a ramp to ledges of 5 and 10 m, a slope too steep to climb, metal
// and wood floors, a wooden house with a door and a note, a switch to hold,
// crawl spaces for crouching and going prone, a water strip, a damage zone
// and a healing zone, and the framework player with its interface.
#include "platform/core/Math.h"

namespace hf
{

class Scene;

// Where the player stands at the start: on the dirt path, facing the yard side (+z).
inline constexpr Vec3 SandboxPlayerFeet{0.0f, 0.0f, -6.0f};
// The player's physics layer, left out of its footstep and interaction queries.
inline constexpr int SandboxPlayerLayer = 8;

void buildSandboxScene(Scene& scene);

} // namespace hf

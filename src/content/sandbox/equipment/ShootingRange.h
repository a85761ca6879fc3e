#pragma once
// The sandbox's weapons ground, west and south of the player's start:
//
//   - a range along -x from the start (the firing line at x = -1): target
//     boards whose faces stand 10, 25 and 50 m from the start's eye;
//   - a row of walls, one per surface (concrete, metal, wood, glass, dirt,
//     grass, water), on an arc 12 m south of the start, each facing it;
//   - a weapons table south-east of the start with every held item but the
//     pistol (the player starts with that) and a box of each ammunition.
//
// The state dump's "ShootingRange" reports each target's hits and damage,
// and "SandboxItems" the flashlight's switch and battery and the healing
// items carried.
#include "platform/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace hf
{
class Material;
class Runtime;
class Scene;
class Transform;
} // namespace hf

namespace hf::sandbox
{

struct ModelKit;

// From the player's start's eye: each board's face distance and bearing
// (yaw, degrees clockwise from +z; staggered so that none hides another),
// and the bearing of each surface wall in order.
struct RangeTarget
{
    float distance;
    float yaw;
};
inline constexpr RangeTarget RangeTargets[] = {{10.0f, -80.0f}, {25.0f, -90.0f}, {50.0f, -96.0f}};
struct SurfaceWall
{
    const char* surface;
    float yaw;
};
// South of the start, clear of the red and green pads' triggers (which rays
// hit too).
inline constexpr SurfaceWall SurfaceWalls[] = {{"Concrete", 159.0f}, {"Metal", 166.0f}, {"Wood", 173.0f},
                                               {"Glass", 180.0f},    {"Dirt", -173.0f}, {"Grass", -166.0f},
                                               {"Water", -159.0f}};

struct RangeMaterials
{
    // By surface name, for the walls.
    std::vector<std::pair<std::string, std::shared_ptr<Material>>> surfaces;
    std::shared_ptr<Material> board, ring, post, table, line;
};

// `start`: the player's feet; `eye`: its eye height.
void buildShootingRange(Transform& root, const ModelKit& models, const RangeMaterials& m, Vec3 start,
                        float eye);
void installShootingRangeDump(Runtime& runtime);

} // namespace hf::sandbox

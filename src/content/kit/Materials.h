#pragma once
// Shared materials. A level makes one set and hands it to every piece and
// room it builds, so a hundred maze rooms share one wall texture.
#include "platform/core/Math.h"

#include <memory>
#include <string>

namespace hf
{

class Material;

namespace kit
{

// A plain material; an emission colour other than black makes it glow.
std::shared_ptr<Material> material(const std::string& name, Color base, Color emission = Color(0, 0, 0, 1));

struct LevelMaterials
{
    std::shared_ptr<Material> wall, floor, ceiling, frame, door;
    std::shared_ptr<Material> paper, stand, coin, speed, blood;
    std::shared_ptr<Material> lamp, warmLamp, emergencyLamp;
    std::shared_ptr<Material> pipe, water, flowingWater;
};

// The procedural textures take a few milliseconds: make the set once per level.
std::shared_ptr<const LevelMaterials> makeLevelMaterials();

} // namespace kit

} // namespace hf

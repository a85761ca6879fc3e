#pragma once
// What each item looks like, as primitives: the pickups' models and, seen
// from above, the items' icons.
#include "platform/core/Math.h"

#include <vector>

namespace Travane
{
struct ItemInfo;
}

namespace hf::sandbox
{

enum class Shape
{
    Box,
    Cylinder,
    Sphere,
};

// One primitive of a model: centre, size (a cylinder's x is its diameter,
// y its length), colour and turn (degrees).
struct Part
{
    Shape shape;
    Vec3 at, size;
    Color colour;
    Vec3 euler{};
};

// Lying on its side, the origin on the ground, longest along z.
std::vector<Part> itemModelParts(const Travane::ItemInfo& item);

// The box round the parts (a cylinder turned about x lies along z, about z along x).
void partBounds(const std::vector<Part>& parts, Vec3& centre, Vec3& size);

} // namespace hf::sandbox

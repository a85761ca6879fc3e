#pragma once
// Triangle meshes built in code. A mesh is shared by every renderer that uses
// it; backends upload it once per version.
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hf
{

struct Bounds
{
    Vec3 min{}, max{};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

class Mesh
{
public:
    Mesh();
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices; // triangles, counter-clockwise seen from outside

    // Call after editing the arrays so backends upload again.
    void markChanged() { ++version_; }
    uint32_t version() const { return version_; }
    uint64_t serial() const { return serial_; }
    // Cached until the next markChanged().
    Bounds bounds() const;
    size_t triangleCount() const { return indices.size() / 3; }
    // Appends other, moved by a transform (used to assemble compound shapes).
    void append(const Mesh& other, const Mat4& transform);

private:
    uint64_t serial_;
    uint32_t version_ = 1;
    mutable uint32_t boundsVersion_ = 0;
    mutable Bounds bounds_;
};

// Unit-sized primitives centred on the origin, y up.
namespace Meshes
{
std::shared_ptr<Mesh> box(Vec3 size = Vec3::one());
// Horizontal, facing up; `subdivisions` quads per side.
std::shared_ptr<Mesh> plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 1);
// Vertical, facing -z (towards a camera looking along +z).
std::shared_ptr<Mesh> quad(float width = 1.0f, float height = 1.0f);
std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// Height includes both caps.
std::shared_ptr<Mesh> capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
// Shared instances of the default-sized primitives.
std::shared_ptr<Mesh> unitBox();
std::shared_ptr<Mesh> unitSphere();
} // namespace Meshes

} // namespace hf

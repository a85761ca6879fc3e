#pragma once
// Static terrain collider: a regular grid of heights whose corner (x = z = 0)
// is the object's position. Always static, like a MeshCollider.
#include "platform/physics/Collider.h"

#include <memory>
#include <vector>

namespace hf
{

// Heights in metres over a countX by countZ grid spanning sizeX by sizeZ
// metres; sample (i, j) is at x = i * sizeX / (countX - 1), row-major by z.
struct HeightGrid
{
    int countX = 0;
    int countZ = 0;
    float sizeX = 0.0f;
    float sizeZ = 0.0f;
    std::vector<float> heights;

    bool valid() const;
    float at(int i, int j) const { return heights[size_t(j) * size_t(countX) + size_t(i)]; }
    // The grid as two triangles per cell, split the way the physics engine
    // splits them (from (i+1, j) to (i, j+1)), so baked meshes match it.
    std::shared_ptr<TriangleMesh> triangulate() const;
};

class HeightfieldCollider : public Collider
{
    HF_COMPONENT(HeightfieldCollider)
public:
    void setGrid(HeightGrid g);
    const HeightGrid* grid() const { return grid_.get(); }
    ColliderShape shape() const override;

private:
    std::shared_ptr<const HeightGrid> grid_;
    std::shared_ptr<const TriangleMesh> triangles_;
};

} // namespace hf

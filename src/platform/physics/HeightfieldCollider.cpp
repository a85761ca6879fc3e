/*
 * Checks a height grid, turns it into triangles and hands both to the physics world as one shape.
 */
#include "platform/physics/HeightfieldCollider.h"

#include <algorithm>
#include <cmath>

namespace hf
{

bool HeightGrid::valid() const
{
    // Two samples per side are the least that make a cell, and the cell size divides by count - 1.
    return countX >= 2 && countZ >= 2 && sizeX > 0.0f && sizeZ > 0.0f &&
           heights.size() == size_t(countX) * size_t(countZ) &&
           std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); });
}

std::shared_ptr<TriangleMesh> HeightGrid::triangulate() const
{
    auto mesh = std::make_shared<TriangleMesh>();
    // An invalid grid gives an empty mesh, not null.
    if (!valid())
        return mesh;
    float dx = sizeX / float(countX - 1), dz = sizeZ / float(countZ - 1);
    for (int j = 0; j < countZ; ++j)
        for (int i = 0; i < countX; ++i)
            mesh->vertices.push_back({float(i) * dx, at(i, j), float(j) * dz});
    // Index of a sample in row order: with countX = 3, (1, 2) is 7.
    auto id = [&](int i, int j) { return j * countX + i; };
    for (int j = 0; j + 1 < countZ; ++j)
        for (int i = 0; i + 1 < countX; ++i)
        {
            // Wound so the faces point up.
            mesh->indices.insert(mesh->indices.end(), {id(i, j), id(i, j + 1), id(i + 1, j)});
            mesh->indices.insert(mesh->indices.end(), {id(i + 1, j), id(i, j + 1), id(i + 1, j + 1)});
        }
    return mesh;
}

void HeightfieldCollider::setGrid(HeightGrid g)
{
    auto grid = std::make_shared<HeightGrid>(std::move(g));
    // Triangulated before the move below, which leaves the local pointer null.
    triangles_ = grid->triangulate();
    grid_ = std::move(grid);
    shapeChanged();
}

ColliderShape HeightfieldCollider::shape() const
{
    ColliderShape d;
    d.kind = ColliderShape::Kind::Heightfield;
    d.mesh = triangles_;
    d.heights = grid_;
    return d;
}

} // namespace hf

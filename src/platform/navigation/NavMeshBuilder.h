#pragma once
// Bakes a tiled navigation mesh from world triangles with Recast, tile by
// tile, on worker threads when asked. Tiles keep every polygon index 16-bit
// however large the level, and a tile's work is bounded.
#include "platform/navigation/NavMeshTypes.h"

#include <memory>

namespace hf
{

class NavMeshData; // the baked mesh; opaque outside the module

std::shared_ptr<NavMeshData> buildNavMeshData(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                              NavMeshBuildStats* stats = nullptr);
int polygonCount(const NavMeshData& data);

} // namespace hf

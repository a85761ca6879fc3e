#pragma once
// Value types of the navigation module; no Detour or Recast type appears here.
#include "platform/core/Math.h"

#include <vector>

namespace hf
{

// How a navigation mesh is voxelised. Doors must be taller than agentHeight
// by more than two cellHeights or voxel rounding closes them.
struct NavMeshBuildSettings
{
    float agentRadius = 0.5f;   // metres kept from walls
    float agentHeight = 2.0f;   // metres of clearance needed
    float agentClimb = 0.4f;    // highest step, metres
    float agentSlope = 45.0f;   // steepest walkable slope, degrees
    float cellSize = 0.2f;      // horizontal voxel, metres
    float cellHeight = 0.2f;    // vertical voxel, metres
    int tileSize = 64;          // cells along a tile's side
    float minRegionArea = 2.0f; // m²: smaller islands are dropped
    int workerThreads = 0;      // 0: build on the calling thread
};

struct NavMeshBuildStats
{
    int triangles = 0;
    int tiles = 0;
    int polygons = 0;
    double collectMilliseconds = 0.0;
    double buildMilliseconds = 0.0;
};

enum class NavMeshPathStatus
{
    PathComplete, // reaches the requested end
    PathPartial,  // ends at the reachable point nearest to it
    PathInvalid,
};

struct NavMeshPath
{
    std::vector<Vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void clear()
    {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    float length() const
    {
        float l = 0.0f;
        for (size_t i = 1; i < corners.size(); ++i)
            l += Vec3::distance(corners[i - 1], corners[i]);
        return l;
    }
};

struct NavMeshHit
{
    Vec3 position{};
    float distance = 0.0f;
    bool hit = false;
};

// World-space triangles a navigation mesh is baked from.
struct NavGeometry
{
    std::vector<float> vertices; // x, y, z per vertex
    std::vector<int> triangles;  // three vertex indices per triangle
    Vec3 min{1e30f, 1e30f, 1e30f};
    Vec3 max{-1e30f, -1e30f, -1e30f};

    void add(const std::vector<Vec3>& verts, const std::vector<int>& indices);
    int triangleCount() const { return int(triangles.size() / 3); }
    void clear() { *this = NavGeometry{}; }
};

} // namespace hf

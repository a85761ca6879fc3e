/*
 * Holds the state that the navigation methods share and ties Detour's objects to owning pointers.
 * The mesh data is shared, while the queries and the crowd built on it belong to one
 * NavigationImpl.
 */
#pragma once
// Private to the navigation module: the Detour side of the navigation mesh,
// the crowd and the sliced path searches.
#include "platform/navigation/NavigationWorld.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshTypes.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace hf
{

// Detour allocates through its own hooks, so its objects must go back through the matching dtFree
// call, not delete.
struct DetourMeshDeleter
{
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct DetourQueryDeleter
{
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct DetourCrowdDeleter
{
    void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};
using DetourMesh = std::unique_ptr<dtNavMesh, DetourMeshDeleter>;
using DetourQuery = std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter>;
using DetourCrowdPtr = std::unique_ptr<dtCrowd, DetourCrowdDeleter>;

class NavMeshData
{
public:
    DetourMesh mesh;
    NavMeshBuildSettings settings;
    int polygons = 0;
};

// Relies on x, y and z being adjacent floats. The pointer is into v, so for a temporary it is good
// only within the same expression.
inline const float* toDt(const Vec3& v) { return &v.x; }
inline Vec3 fromDt(const float* p) { return {p[0], p[1], p[2]}; }

// One queued request. from and to are as asked; start and end are their points on the mesh, filled
// in once started is set.
struct PathSearch
{
    Vec3 from{};
    Vec3 to{};
    NavigationWorld::PathCallback done;
    bool started = false;
    bool searched = false;
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    Vec3 start{};
    Vec3 end{};
};

struct NavigationImpl
{
    static constexpr int MaxAgents = 64;
    static constexpr int MaxPath = 2048;
    static constexpr int CorridorPolygons = 1024;

    // Declared before the queries and the crowd so that it is destroyed after them, as they point
    // into its mesh.
    std::shared_ptr<NavMeshData> data;
    DetourQuery query;  // synchronous queries and target moves
    DetourQuery sliced; // requestPath() searches
    DetourCrowdPtr crowd;
    dtQueryFilter filter;
    // Not owned; agents enter and leave through addAgent() and removeAgent().
    std::vector<NavMeshAgent*> agents;
    std::deque<PathSearch> searches;
    double budgetMs = 0.25;

    dtNavMesh* mesh() const { return data ? data->mesh.get() : nullptr; }
    // Nearest polygon within a box, growing the box up to a limit.
    dtPolyRef nearest(Vec3 p, Vec3 halfExtents, Vec3& out) const;
    bool findPath(dtNavMeshQuery& q, Vec3 from, Vec3 to, NavMeshPath& path) const;
    void straighten(dtNavMeshQuery& q, Vec3 start, Vec3 end, const dtPolyRef* polys, int count, bool partial,
                    NavMeshPath& path) const;
    void placeAgent(NavMeshAgent& a);
    void unplaceAgent(NavMeshAgent& a);
    void applyParams(NavMeshAgent& a);
    void holdSpeedNearGoal(NavMeshAgent& a);
    void runSearches();
};

} // namespace hf

/*
 * Turns a triangle soup into a tiled Detour navigation mesh. buildNavMeshData lays a grid over the
 * geometry's bounds, bins triangles into one TileJob per tile, and lets workers run Baker::build
 * on the jobs, each taking one through Recast to a block of Detour tile data. After the workers
 * finish, the calling thread alone adds the blocks to the mesh. Ownership of a block moves from
 * job to mesh as its tile is added.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include "platform/core/Log.h"
#include "platform/navigation/Navigation_local.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <system_error>
#include <thread>

namespace hf
{

void NavGeometry::add(const std::vector<Vec3>& verts, const std::vector<int>& indices)
{
    // Indices arrive relative to their own vertex list and are shifted past those already stored:
    // with 8 vertices present, index 2 becomes 10.
    int base = int(vertices.size() / 3);
    for (const Vec3& v : verts)
    {
        vertices.insert(vertices.end(), {v.x, v.y, v.z});
        min = Vec3::min(min, v);
        max = Vec3::max(max, v);
    }
    for (int i : indices)
        triangles.push_back(base + i);
}

int polygonCount(const NavMeshData& data) { return data.polygons; }

namespace
{
// Recast reports through a context; ours forwards errors to the log and
// keeps no timers.
class BuildContext : public rcContext
{
public:
    BuildContext() : rcContext(true) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override
    {
        if (category == RC_LOG_ERROR)
            Log::error("navigation bake: " + std::string(msg, size_t(len)));
    }
};

// Owns a Recast object so that the early returns in Baker::build free it. Copying is deleted
// because two owners would free it twice.
template <class T, void (*Free)(T*)>
struct RcPtr
{
    T* p;
    explicit RcPtr(T* ptr) : p(ptr) {}
    ~RcPtr() { Free(p); }
    RcPtr(const RcPtr&) = delete;
    RcPtr& operator=(const RcPtr&) = delete;
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
};

struct TileJob
{
    int x = 0;
    int z = 0;
    std::vector<int> triangles; // indices of triangles touching the tile
    // Allocated by Detour and owned by the job until a mesh takes it; null means the tile produced
    // nothing.
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;
};

// Settings in cells plus the grid's placement. Workers share one instance, which works because
// build() is const and writes only to its arguments. It refers to the geometry without copying, so
// the geometry must outlive it.
struct Baker
{
    const NavGeometry& geom;
    rcConfig cfg{};
    Vec3 origin{};
    float tileWorld = 0.0f;

    Baker(const NavGeometry& g, const NavMeshBuildSettings& s) : geom(g)
    {
        cfg.cs = s.cellSize;
        cfg.ch = s.cellHeight;
        cfg.walkableSlopeAngle = s.agentSlope;
        // Height and radius round up and climb rounds down, so rounding errs towards a larger,
        // less able agent. With 0.3 cells, a height of 2.0 becomes 7 cells and a climb of 0.4
        // becomes 1.
        cfg.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
        cfg.walkableClimb = int(std::floor(s.agentClimb / s.cellHeight));
        cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
        cfg.maxEdgeLen = int(12.0f / s.cellSize);
        cfg.maxSimplificationError = 1.3f;
        // Converts world area to a cell count: 2 m² at a cell size of 0.25 is 32 cells.
        cfg.minRegionArea = int(s.minRegionArea / (s.cellSize * s.cellSize));
        cfg.mergeRegionArea = int(20.0f * 20.0f);
        cfg.maxVertsPerPoly = 6;
        cfg.tileSize = std::max(8, s.tileSize);
        // Extra cells around the tile let erosion and region building see the neighbouring
        // geometry, so adjoining tiles meet at their shared edge. A radius of 3 cells and a tile
        // of 64 give a border of 6 and a field 76 cells wide.
        cfg.borderSize = cfg.walkableRadius + 3;
        cfg.width = cfg.tileSize + cfg.borderSize * 2;
        cfg.height = cfg.tileSize + cfg.borderSize * 2;
        cfg.detailSampleDist = s.cellSize * 6.0f;
        cfg.detailSampleMaxError = s.cellHeight;
        origin = g.min;
        tileWorld = float(cfg.tileSize) * cfg.cs;
    }

    // Any early return leaves job.data null, which the caller reads as an empty tile. areas is
    // scratch space that a worker reuses between tiles.
    void build(TileJob& job, BuildContext& ctx, std::vector<unsigned char>& areas) const
    {
        rcConfig c = cfg;
        float border = float(c.borderSize) * c.cs;
        // With 16 m tiles and a 1.5 m border, tile 1 spans 14.5 to 33.5 m from the origin.
        c.bmin[0] = origin.x + float(job.x) * tileWorld - border;
        // Just above a whole cell below the lowest point, so the top of a floor
        // at a whole number of cells rounds down onto its surface instead of a
        // cell above it, and a floor at the lowest point (a terrain's flat) is
        // kept.
        c.bmin[1] = geom.min.y + c.ch * 0.01f - c.ch;
        c.bmin[2] = origin.z + float(job.z) * tileWorld - border;
        c.bmax[0] = origin.x + float(job.x + 1) * tileWorld + border;
        c.bmax[1] = geom.max.y;
        c.bmax[2] = origin.z + float(job.z + 1) * tileWorld + border;

        RcPtr<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
        if (!rcCreateHeightfield(&ctx, *solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch))
            return;
        const float* verts = geom.vertices.data();
        int nv = int(geom.vertices.size() / 3);
        std::vector<int> tris;
        tris.reserve(job.triangles.size() * 3);
        // Copies only this tile's indices; they still point into the full vertex array.
        for (int t : job.triangles)
            tris.insert(tris.end(), geom.triangles.begin() + t * 3, geom.triangles.begin() + t * 3 + 3);
        int nt = int(job.triangles.size());
        // Has to be reset for each tile: the marking below sets walkable triangles and leaves the
        // others as they are, so stale entries would make steep ones walkable.
        areas.assign(size_t(nt), 0);
        rcMarkWalkableTriangles(&ctx, c.walkableSlopeAngle, verts, nv, tris.data(), nt, areas.data());
        if (!rcRasterizeTriangles(&ctx, verts, nv, tris.data(), areas.data(), nt, *solid, c.walkableClimb))
            return;
        // Order matters: this filter can make spans walkable, and the next two clear those at
        // ledges or under low ceilings.
        rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *solid);

        RcPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
        if (!rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *solid, *chf))
            return;
        // Shrinks the walkable area by the agent's radius, so the finished mesh describes where
        // its centre may go. Regions must be built from the shrunken area.
        if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *chf))
            return;
        // Layer regions need no distance field, so none is built first.
        if (!rcBuildLayerRegions(&ctx, *chf, c.borderSize, c.minRegionArea))
            return;
        RcPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
        // No contours is a normal result for a tile without walkable ground and ends the job
        // quietly.
        if (!rcBuildContours(&ctx, *chf, c.maxSimplificationError, c.maxEdgeLen, *cset) || cset->nconts == 0)
            return;
        RcPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
        if (!rcBuildPolyMesh(&ctx, *cset, c.maxVertsPerPoly, *pmesh) || pmesh->npolys == 0)
            return;
        RcPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
        if (!rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, c.detailSampleDist, c.detailSampleMaxError, *dmesh))
            return;
        // Detour filters accept a polygon only when one of its flag bits matches, so a polygon
        // left at 0 could not be walked on.
        for (int i = 0; i < pmesh->npolys; ++i)
            if (pmesh->areas[i] == RC_WALKABLE_AREA)
                pmesh->flags[i] = 1;

        // These pointers borrow from pmesh and dmesh. dtCreateNavMeshData copies everything into
        // one block, which can outlive both.
        dtNavMeshCreateParams params{};
        params.verts = pmesh->verts;
        params.vertCount = pmesh->nverts;
        params.polys = pmesh->polys;
        params.polyAreas = pmesh->areas;
        params.polyFlags = pmesh->flags;
        params.polyCount = pmesh->npolys;
        params.nvp = pmesh->nvp;
        params.detailMeshes = dmesh->meshes;
        params.detailVerts = dmesh->verts;
        params.detailVertsCount = dmesh->nverts;
        params.detailTris = dmesh->tris;
        params.detailTriCount = dmesh->ntris;
        // Converted back from whole cells, so the rounding stays: 7 cells of 0.3 give 2.1 for a
        // requested 2.0.
        params.walkableHeight = float(c.walkableHeight) * c.ch;
        params.walkableRadius = float(c.walkableRadius) * c.cs;
        params.walkableClimb = float(c.walkableClimb) * c.ch;
        params.tileX = job.x;
        // Detour calls the second grid axis y; here it is world z.
        params.tileY = job.z;
        params.tileLayer = 0;
        std::memcpy(params.bmin, pmesh->bmin, sizeof(params.bmin));
        std::memcpy(params.bmax, pmesh->bmax, sizeof(params.bmax));
        params.cs = c.cs;
        params.ch = c.ch;
        params.buildBvTree = true;
        if (!dtCreateNavMeshData(&params, &job.data, &job.size))
        {
            job.data = nullptr;
            return;
        }
        job.polygons = pmesh->npolys;
    }
};

// The smallest number of bits that can number n items: 1 gives 0, 5 gives 3, 8 gives 3.
int bitsFor(int n)
{
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    return bits;
}
} // namespace

// Returns null for empty geometry, unusable cell sizes, a mesh that cannot be set up, or a bake in
// which no tile was added.
std::shared_ptr<NavMeshData> buildNavMeshData(const NavGeometry& geometry, const NavMeshBuildSettings& settings,
                                              NavMeshBuildStats* stats)
{
    auto t0 = std::chrono::steady_clock::now();
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (geometry.triangleCount() == 0 || !(settings.cellSize > 0.0f) || !(settings.cellHeight > 0.0f))
        return nullptr;
    Baker baker(geometry, settings);
    // At least one tile even when the geometry has no extent on an axis; 50 m with 16 m tiles
    // needs 4.
    int tilesX = std::max(1, int(std::ceil((geometry.max.x - geometry.min.x) / baker.tileWorld)));
    int tilesZ = std::max(1, int(std::ceil((geometry.max.z - geometry.min.z) / baker.tileWorld)));

    // Bin triangles by the tiles their footprint (plus the border) covers.
    std::vector<TileJob> jobs(size_t(tilesX * tilesZ));
    for (int z = 0; z < tilesZ; ++z)
        for (int x = 0; x < tilesX; ++x)
        {
            jobs[size_t(z * tilesX + x)].x = x;
            jobs[size_t(z * tilesX + x)].z = z;
        }
    // Must equal the border used in Baker::build, or tiles would miss triangles that reach into
    // their margin.
    float border = float(baker.cfg.borderSize) * baker.cfg.cs;
    const float* v = geometry.vertices.data();
    for (int t = 0; t < geometry.triangleCount(); ++t)
    {
        float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
        for (int k = 0; k < 3; ++k)
        {
            const float* p = v + geometry.triangles[size_t(t * 3 + k)] * 3;
            lo[0] = std::min(lo[0], p[0]);
            hi[0] = std::max(hi[0], p[0]);
            lo[1] = std::min(lo[1], p[2]);
            hi[1] = std::max(hi[1], p[2]);
        }
        // With 16 m tiles and a 1.5 m border, a triangle from 15 to 15.5 m goes to tiles 0 and 1,
        // as it lies in tile 1's margin. The clamps keep the widened range inside the grid.
        int x0 = std::max(0, int(std::floor((lo[0] - border - baker.origin.x) / baker.tileWorld)));
        int x1 = std::min(tilesX - 1, int(std::floor((hi[0] + border - baker.origin.x) / baker.tileWorld)));
        int z0 = std::max(0, int(std::floor((lo[1] - border - baker.origin.z) / baker.tileWorld)));
        int z1 = std::min(tilesZ - 1, int(std::floor((hi[1] + border - baker.origin.z) / baker.tileWorld)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                jobs[size_t(z * tilesX + x)].triangles.push_back(t);
    }

    // Hands every job index to exactly one worker. A worker writes only to the job it drew, so the
    // jobs need no lock.
    std::atomic<size_t> next{0};
    auto worker = [&] {
        BuildContext ctx;
        std::vector<unsigned char> areas;
        for (size_t i = next++; i < jobs.size(); i = next++)
            if (!jobs[i].triangles.empty())
                baker.build(jobs[i], ctx, areas);
    };
    int threads = std::max(0, settings.workerThreads);
    // One worker thread would gain nothing over the caller, so 0 and 1 both run here. From 2 up,
    // the caller starts that many and waits.
    if (threads <= 1)
        worker();
    else
    {
        std::vector<std::thread> pool;
        try
        {
            for (int i = 0; i < threads; ++i)
                pool.emplace_back(worker);
        }
        catch (const std::system_error&)
        {
            // No threads to be had here (a browser build without them): the
            // calling thread does the work instead.
        }
        // If only some threads could be started, those drain the whole queue between them.
        if (pool.empty())
            worker();
        for (auto& th : pool)
            th.join();
    }

    auto data = std::make_shared<NavMeshData>();
    data->settings = settings;
    data->mesh.reset(dtAllocNavMesh());
    dtNavMeshParams params{};
    params.orig[0] = baker.origin.x;
    params.orig[1] = geometry.min.y;
    params.orig[2] = baker.origin.z;
    params.tileWidth = baker.tileWorld;
    params.tileHeight = baker.tileWorld;
    // Tile and polygon numbers share 22 bits of Detour's 32-bit reference, the rest being the salt
    // that exposes stale references. 20 tiles take 5 bits, allowing 32 tiles of up to 131072
    // polygons; the cap of 14 leaves 8 bits, or 256 polygons per tile.
    int tileBits = std::min(bitsFor(tilesX * tilesZ), 14);
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    if (dtStatusFailed(data->mesh->init(&params)))
    {
        Log::error("navigation bake: the mesh could not be set up");
        // No tile has been handed over yet, so all the blocks are still ours to free.
        for (auto& j : jobs)
            dtFree(j.data);
        return nullptr;
    }
    int tiles = 0;
    for (auto& j : jobs)
    {
        if (!j.data)
            continue;
        // DT_TILE_FREE_DATA makes the mesh free the block, but only once the tile is added; after
        // a failure it is still ours.
        if (dtStatusFailed(data->mesh->addTile(j.data, j.size, DT_TILE_FREE_DATA, 0, nullptr)))
        {
            dtFree(j.data);
            continue;
        }
        ++tiles;
        data->polygons += j.polygons;
    }
    // Filled in before the empty check, so a bake that produced no tiles still reports its
    // triangles and time. The earlier returns leave stats untouched.
    if (stats)
    {
        stats->triangles = geometry.triangleCount();
        stats->tiles = tiles;
        stats->polygons = data->polygons;
        stats->buildMilliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    if (tiles == 0)
        return nullptr;
    return data;
}

} // namespace hf

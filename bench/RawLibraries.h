/*
 * Turns one list of maze boxes into two reference set-ups. RawWorld places the boxes in a Bullet
 * world as sleeping static objects, ready for queries. For navigation, rawGeometry first turns the
 * same boxes into triangles with their bounds, and rawBuild then cuts those bounds into square
 * tiles, runs the triangles near a tile through Recast and adds the result to one Detour mesh.
 * Both paths start from the same boxes, so their results describe the same level.
 */
#pragma once
// The raw libraries doing a level's work by hand, for the benchmarks that
// hold ours against them: a Bullet world of static boxes configured as well
// as Bullet allows, and Recast's tiled single-thread build with the same
// settings as NavMeshBuildSettings' defaults.
#include "../tests/platform/navigation/MazeFixture.h"

#include "platform/navigation/NavMeshTypes.h"

#include <btBulletDynamicsCommon.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace hf::bench
{

using test::Maze;

inline btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }

// The maze as plain Bullet objects, configured as well as Bullet allows.
struct RawWorld
{
    // The world keeps pointers to the four members above it, so it must stay declared after them.
    // Shapes and objects come later still and are destroyed first, which is why the destructor has
    // to empty the world.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    explicit RawWorld(const std::vector<Maze::Box>& boxes)
    {
        // Bullet then refreshes the bounding boxes of active objects alone in a step, so the
        // sleeping walls cost nothing there.
        world.setForceUpdateAllAabbs(false);
        for (const auto& b : boxes)
        {
            // btBoxShape takes half extents: a wall 4 long is passed as 2. The collision object
            // keeps a plain pointer to the shape, so the vector must own it.
            shapes.push_back(std::make_unique<btBoxShape>(bt(b.size * 0.5f)));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(b.centre)));
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            o->setActivationState(ISLAND_SLEEPING);
            // Adding computes the broadphase box from the shape and transform, so both are set
            // beforehand; a sleeping object is not refreshed later. The mask leaves out the static
            // group, so walls never pair with walls.
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            objects.push_back(std::move(o));
        }
        // Rebuilds the broadphase trees once, after the one-by-one insertions have left them
        // unevenly balanced.
        broadphase.optimize();
    }
    ~RawWorld()
    {
        // Goes backwards because a removal shrinks the array; the lower indices still to be
        // visited stay valid.
        for (int i = world.getNumCollisionObjects() - 1; i >= 0; --i)
            world.removeCollisionObject(world.getCollisionObjectArray()[i]);
    }
};

struct RawGeometry
{
    std::vector<float> verts;
    std::vector<int> tris;
    // The bounds start inverted so that the first vertex sets both ends. Without boxes they stay
    // inverted, so rawBuild needs geometry from at least one box.
    float bmin[3] = {1e30f, 1e30f, 1e30f}, bmax[3] = {-1e30f, -1e30f, -1e30f};
};

inline RawGeometry rawGeometry(const std::vector<Maze::Box>& boxes)
{
    RawGeometry g;
    // The corner number holds the signs: bit 0 is +x, bit 1 +y, bit 2 +z, so corner 5 is +x, -y,
    // +z. Winding matters, since Recast takes a triangle's slope from its normal: {2, 6, 3} on the
    // top face points up and counts as floor.
    static const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                     {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const auto& b : boxes)
    {
        int base = int(g.verts.size() / 3);
        Vec3 h = b.size * 0.5f;
        for (int i = 0; i < 8; ++i)
        {
            Vec3 v = b.centre + Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
            g.verts.insert(g.verts.end(), {v.x, v.y, v.z});
            for (int k = 0; k < 3; ++k)
            {
                g.bmin[k] = std::min(g.bmin[k], v[k]);
                g.bmax[k] = std::max(g.bmax[k], v[k]);
            }
        }
        for (auto& f : faces)
            for (int k : f)
                g.tris.push_back(base + k);
    }
    return g;
}

// Builds all tiles in turn on the calling thread. The caller owns the returned mesh and releases
// it with dtFreeNavMesh.
inline dtNavMesh* rawBuild(const RawGeometry& g)
{
    NavMeshBuildSettings s;
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Height and radius round up and climb rounds down, so rounding never lets the agent through
    // where it does not fit. With cells 0.2 high, a height of 1.7 becomes 9 cells and a climb of
    // 0.5 becomes 2.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = int(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = int(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = int(s.minRegionArea / (s.cellSize * s.cellSize));
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // The border lets erosion and regions at a tile's edge see the neighbouring geometry. A radius
    // of 2 cells gives a border of 5, and a tile of 64 cells is then rasterised 74 wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = s.cellSize * 6;
    cfg.detailSampleMaxError = s.cellHeight;
    float tw = float(cfg.tileSize) * cfg.cs;
    int tx = int(std::ceil((g.bmax[0] - g.bmin[0]) / tw)), tz = int(std::ceil((g.bmax[2] - g.bmin[2]) / tw));
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshParams np{};
    dtVcopy(np.orig, g.bmin);
    np.tileWidth = np.tileHeight = tw;
    int bits = 0;
    // Finds the smallest power of two that holds the tiles: 12 tiles need 4 bits, so 16 slots,
    // leaving 18 bits or 262144 polygons a tile. The total stays at 22 because Detour's 32-bit
    // references need at least 10 bits for the salt.
    while ((1 << bits) < tx * tz)
        ++bits;
    np.maxTiles = 1 << bits;
    np.maxPolys = 1 << (22 - bits);
    mesh->init(&np);
    int nv = int(g.verts.size() / 3), ntAll = int(g.tris.size() / 3);
    std::vector<unsigned char> areas;
    std::vector<int> tileTris;
    float border = float(cfg.borderSize) * cfg.cs;
    for (int z = 0; z < tz; ++z)
        for (int x = 0; x < tx; ++x)
        {
            rcConfig c = cfg;
            c.bmin[0] = g.bmin[0] + float(x) * tw - border;
            // A flat surface exactly 3 cells above the lowest point now lies at 2.99 and gets its
            // top at 3; unshifted it would fill the cell from 3 to 4.
            c.bmin[1] = g.bmin[1] + c.ch * 0.01f;
            c.bmin[2] = g.bmin[2] + float(z) * tw - border;
            c.bmax[0] = g.bmin[0] + float(x + 1) * tw + border;
            c.bmax[1] = g.bmax[1];
            c.bmax[2] = g.bmin[2] + float(z + 1) * tw + border;
            tileTris.clear();
            for (int t = 0; t < ntAll; ++t)
            {
                float lo0 = 1e30f, hi0 = -1e30f, lo2 = 1e30f, hi2 = -1e30f;
                for (int k = 0; k < 3; ++k)
                {
                    const float* p = &g.verts[size_t(g.tris[size_t(t * 3 + k)] * 3)];
                    lo0 = std::min(lo0, p[0]);
                    hi0 = std::max(hi0, p[0]);
                    lo2 = std::min(lo2, p[2]);
                    hi2 = std::max(hi2, p[2]);
                }
                // Compares bounds on x and z, border included. A triangle near an edge goes to
                // several tiles, and one that merely touches is kept.
                if (hi0 < c.bmin[0] || lo0 > c.bmax[0] || hi2 < c.bmin[2] || lo2 > c.bmax[2])
                    continue;
                tileTris.insert(tileTris.end(), g.tris.begin() + t * 3, g.tris.begin() + t * 3 + 3);
            }
            int nt = int(tileTris.size() / 3);
            if (!nt)
                continue;
            rcHeightfield* hf = rcAllocHeightfield();
            rcCreateHeightfield(&ctx, *hf, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch);
            // Marking writes the walkable triangles and leaves the others as they are, so the
            // areas left from the previous tile must be cleared.
            areas.assign(size_t(nt), 0);
            rcMarkWalkableTriangles(&ctx, c.walkableSlopeAngle, g.verts.data(), nv, tileTris.data(), nt, areas.data());
            rcRasterizeTriangles(&ctx, g.verts.data(), nv, tileTris.data(), areas.data(), nt, *hf, c.walkableClimb);
            // The ledge filter has to follow this one, which could otherwise make ledge spans
            // walkable again.
            rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *hf);
            rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *hf);
            rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *hf);
            rcCompactHeightfield* chf = rcAllocCompactHeightfield();
            rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *hf, *chf);
            rcFreeHeightField(hf);
            rcErodeWalkableArea(&ctx, c.walkableRadius, *chf);
            // Layer partitioning needs no distance field, so none is built. Erosion comes first so
            // that the regions already keep the agent's radius from the walls.
            rcBuildLayerRegions(&ctx, *chf, c.borderSize, c.minRegionArea);
            rcContourSet* cset = rcAllocContourSet();
            rcBuildContours(&ctx, *chf, c.maxSimplificationError, c.maxEdgeLen, *cset);
            rcPolyMesh* pm = rcAllocPolyMesh();
            rcBuildPolyMesh(&ctx, *cset, c.maxVertsPerPoly, *pm);
            rcPolyMeshDetail* dm = rcAllocPolyMeshDetail();
            rcBuildPolyMeshDetail(&ctx, *pm, *chf, c.detailSampleDist, c.detailSampleMaxError, *dm);
            // Detour's default query filter rejects a polygon without flags, so walkable ones need
            // a bit set.
            for (int i = 0; i < pm->npolys; ++i)
                pm->flags[i] = pm->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
            if (pm->npolys > 0)
            {
                dtNavMeshCreateParams p{};
                p.verts = pm->verts;
                p.vertCount = pm->nverts;
                p.polys = pm->polys;
                p.polyAreas = pm->areas;
                p.polyFlags = pm->flags;
                p.polyCount = pm->npolys;
                p.nvp = pm->nvp;
                p.detailMeshes = dm->meshes;
                p.detailVerts = dm->verts;
                p.detailVertsCount = dm->nverts;
                p.detailTris = dm->tris;
                p.detailTriCount = dm->ntris;
                // The sizes go back to world units from the rounded cells: 9 cells of 0.2 give
                // 1.8, not the 1.7 asked for.
                p.walkableHeight = float(c.walkableHeight) * c.ch;
                p.walkableRadius = float(c.walkableRadius) * c.cs;
                p.walkableClimb = float(c.walkableClimb) * c.ch;
                p.tileX = x;
                p.tileY = z;
                dtVcopy(p.bmin, pm->bmin);
                dtVcopy(p.bmax, pm->bmax);
                p.cs = c.cs;
                p.ch = c.ch;
                p.buildBvTree = true;
                unsigned char* data = nullptr;
                int size = 0;
                // The flag hands the data block to the mesh, which frees it with the tile. The
                // block is a copy, so the Recast meshes can be freed below.
                if (dtCreateNavMeshData(&p, &data, &size))
                    mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr);
            }
            rcFreeCompactHeightfield(chf);
            rcFreeContourSet(cset);
            rcFreePolyMesh(pm);
            rcFreePolyMeshDetail(dm);
        }
    return mesh;
}

} // namespace hf::bench

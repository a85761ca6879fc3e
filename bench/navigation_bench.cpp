// Navigation: raw Recast/Detour calls against ours on the same maze, in the
// same process, interleaved; counters carry medians and the ratio ours/raw.
#include "BenchStats.h"
#include "MazeLevel.h"
#include "RawLibraries.h"

#include "platform/core/Log.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <new>

using namespace hf;
using namespace hf::test;

namespace
{
using namespace hf::bench;

// Times mesh bakes, path queries, sliced searches, a chasing agent and whole level loads. The
// comparing benchmarks push one raw and one of our samples per iteration into two vectors, which
// report turns into counters after the loop. BM_NavSlicedSearchFrame has no raw side and writes
// its own counters. Apart from BM_LevelLoad, which times the loading itself, the maze and any
// surface that is only needed as input are built before the loop, and a surface is baked before
// paths are requested or an agent is added to it.
struct Level : MazeLevel
{
    // The sync runs once the base constructor is done, so this work is over before a benchmark
    // starts its clock.
    explicit Level(int n) : MazeLevel(n) { world().syncTransforms(); }
};

// The unit becomes part of two counter names: "us" gives raw_us and ours_us. It must match the
// scale of the samples, because nothing is converted here.
void report(benchmark::State& state, const std::vector<double>& raw, const std::vector<double>& ours, const char* unit)
{
    double r = percentile(raw, 0.5), o = percentile(ours, 0.5);
    state.counters[std::string("raw_") + unit] = r;
    state.counters[std::string("ours_") + unit] = o;
    state.counters["ours_p99"] = percentile(ours, 0.99);
    // Above 1 means ours is slower: medians of 2 raw and 3 ours give 1.5. A raw median of zero
    // reports 0 instead of dividing by it.
    state.counters["ratio"] = r > 0 ? o / r : 0;
}
} // namespace

// Scene colliders to a queryable mesh, against the raw tiled single-thread build.
static void BM_NavBake(benchmark::State& state)
{
    int n = int(state.range(0));
    // Reaches only our surface. The raw build takes no thread count, so with 4 the ratio sets a
    // threaded bake against a single-threaded one.
    int threads = int(state.range(1));
    Level level(n);
    // Prepared outside the loop, so raw samples leave out the conversion of boxes to geometry,
    // while ours include collecting the colliders. The collect_share counter shows how much that
    // accounts for.
    RawGeometry g = rawGeometry(level.boxes);
    auto& surface = level.scene().createObject("nav").addComponent<NavMeshSurface>();
    surface.settings.workerThreads = threads;
    std::vector<double> raw, ours, collect;
    for (auto _ : state)
    {
        auto t = Wall::now();
        dtNavMesh* m = rawBuild(g);
        raw.push_back(msSince(t));
        // Freed after the sample is taken, so the release is not timed and meshes do not pile up
        // over the iterations.
        dtFreeNavMesh(m);
        t = Wall::now();
        surface.buildNavMesh();
        ours.push_back(msSince(t));
        collect.push_back(surface.lastBuild().collectMilliseconds);
    }
    report(state, raw, ours, "ms");
    // Median collect time over median bake time: 2 ms of 10 ms gives 0.2. The tiny floor keeps a
    // zero median from being a divisor.
    state.counters["collect_share"] = percentile(collect, 0.5) / std::max(1e-9, percentile(ours, 0.5));
}
BENCHMARK(BM_NavBake)
    ->Args({6, 0})
    ->Args({20, 0})
    ->Args({20, 4})
    ->Args({50, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Corner-to-corner path: raw findPath + findStraightPath against NavMesh::calculatePath.
static void BM_NavPath(benchmark::State& state)
{
    int n = int(state.range(0));
    Level level(n);
    auto& surface = level.scene().createObject("nav").addComponent<NavMeshSurface>();
    surface.buildNavMesh();
    RawGeometry g = rawGeometry(level.boxes);
    dtNavMesh* mesh = rawBuild(g);
    dtNavMeshQuery* q = dtAllocNavMeshQuery();
    // The second argument caps the search nodes. A Detour search that runs out of them returns a
    // partial path, which would make the raw side look cheaper than it is.
    q->init(mesh, 16384);
    dtQueryFilter filter;
    Vec3 a = level.maze.centre(0, 0), b = level.maze.centre(n - 1, n - 1);
    // Half extents: the lookup box around each point is 4 wide, 8 high and 4 deep.
    float ext[3] = {2, 4, 2};
    dtPolyRef sa, sb;
    float pa[3], pb[3];
    q->findNearestPoly(&a.x, ext, &filter, &sa, pa);
    q->findNearestPoly(&b.x, ext, &filter, &sb, pb);
    std::vector<dtPolyRef> polys(2048);
    // Three floats per corner, to hold the 2048 corners that findStraightPath is allowed to write.
    std::vector<float> straight(2048 * 3);
    std::vector<double> raw, ours;
    // Declared outside the loop so that the last result is still there for the corners counter.
    NavMeshPath path;
    for (auto _ : state)
    {
        auto t = Wall::now();
        int np = 0, ns = 0;
        // Both lookups are repeated inside the timed part because calculatePath is given plain
        // positions, not polygon references.
        q->findNearestPoly(&a.x, ext, &filter, &sa, pa);
        q->findNearestPoly(&b.x, ext, &filter, &sb, pb);
        q->findPath(sa, sb, pa, pb, &filter, polys.data(), &np, 2048);
        q->findStraightPath(pa, pb, polys.data(), np, straight.data(), nullptr, nullptr, &ns, 2048);
        raw.push_back(msSince(t) * 1000.0);
        benchmark::DoNotOptimize(ns);
        t = Wall::now();
        NavMesh::calculatePath(level.scene(), a, b, path);
        ours.push_back(msSince(t) * 1000.0);
    }
    report(state, raw, ours, "us");
    state.counters["corners"] = double(path.corners.size());
    // The query keeps a pointer to the mesh, so it is released first.
    dtFreeNavMeshQuery(q);
    dtFreeNavMesh(mesh);
}
BENCHMARK(BM_NavPath)->Arg(6)->Arg(20)->Unit(benchmark::kMicrosecond);

// The longest single frame a sliced corner-to-corner search takes.
static void BM_NavSlicedSearchFrame(benchmark::State& state)
{
    int n = int(state.range(0));
    Level level(n);
    auto& surface = level.scene().createObject("nav").addComponent<NavMeshSurface>();
    surface.buildNavMesh();
    NavigationWorld& nav = level.scene().system<NavigationWorld>();
    Vec3 a = level.maze.centre(0, 0), b = level.maze.centre(n - 1, n - 1);
    std::vector<double> frames;
    int searchFrames = 0;
    for (auto _ : state)
    {
        bool done = false;
        // The callback writes to a local of this iteration. That holds because the loop below does
        // not leave the iteration until the callback has run.
        nav.requestPath(a, b, [&](const NavMeshPath&) { done = true; });
        // Reset per request, so frames_per_search describes the last search, while the timing
        // samples of all searches are pooled.
        searchFrames = 0;
        while (!done)
        {
            auto t = Wall::now();
            nav.afterUpdate();
            frames.push_back(msSince(t));
            ++searchFrames;
        }
    }
    // The maximum also catches the process being preempted on a loaded machine.
    state.counters["max_frame_ms"] = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
    state.counters["p99_frame_ms"] = percentile(frames, 0.99);
    state.counters["frames_per_search"] = searchFrames;
}
BENCHMARK(BM_NavSlicedSearchFrame)->Arg(20)->Unit(benchmark::kMillisecond);

// A chaser re-targeting a moving player every frame: raw one-agent dtCrowd
// update against our agent (destination every frame + the world's update).
static void BM_NavChaserFrame(benchmark::State& state)
{
    int n = int(state.range(0));
    Level level(n);
    auto& surface = level.scene().createObject("nav").addComponent<NavMeshSurface>();
    surface.buildNavMesh();
    level.rt.frame(1.0 / 60.0);
    GameObject& enemy = level.scene().createObject("enemy");
    enemy.transform().setPosition(level.maze.centre(0, 0));
    auto& agent = enemy.addComponent<NavMeshAgent>([](NavMeshAgent& a) { a.speed = 4.0f; });
    NavigationWorld& nav = level.scene().system<NavigationWorld>();

    RawGeometry g = rawGeometry(level.boxes);
    dtNavMesh* mesh = rawBuild(g);
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(64, 2.0f, mesh);
    // Without this the raw crowd trips Detour's corridor assert on long chases.
    for (int i = 0; i < 64; ++i)
    {
        dtCrowdAgent* ag = crowd->getEditableAgent(i);
        // The crowd's init has already given each corridor a path buffer, and dtPathCorridor::init
        // asserts that there is none. Destroying and constructing the corridor in place frees the
        // old buffer so that one for 1024 polygons can be allocated.
        ag->corridor.~dtPathCorridor();
        new (&ag->corridor) dtPathCorridor();
        ag->corridor.init(1024);
    }
    dtCrowdAgentParams p{};
    p.radius = 0.5f;
    p.height = 2.0f;
    p.maxAcceleration = 8.0f;
    // Equal to the speed set on our agent, so both chasers cover the same ground.
    p.maxSpeed = 4.0f;
    p.collisionQueryRange = 6.0f;
    p.pathOptimizationRange = 15.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    // Taken from our agent so the raw one starts at the same spot; also used when it is added
    // again.
    Vec3 start = agent.transform().position();
    int idx = crowd->addAgent(&start.x, &p);
    float ext[3] = {2, 4, 2};
    dtQueryFilter filter;

    // The player walks a loop two rooms away.
    Vec3 centre = level.maze.centre(std::min(2, n - 1), std::min(2, n - 1));
    std::vector<double> raw, ours;
    int frame = 0;
    const float dt = 1.0f / 60.0f;
    for (auto _ : state)
    {
        // The increment makes frame count from 1 in the checks below. At 0.01 rad per frame on a
        // radius of 3 the player moves 0.03 units a frame, about 1.8 a second, so a chaser at
        // speed 4 can catch up.
        float ang = float(frame++) * 0.01f;
        Vec3 player = centre + Vec3{std::cos(ang) * 3.0f, 0, std::sin(ang) * 3.0f};
        auto t = Wall::now();
        // True on frames 1, 31, 61 and so on: the raw crowd gets its first target at once and a
        // new one twice a second, while our agent is given one every frame.
        if (frame % 30 == 1)
        {
            dtPolyRef ref;
            float pt[3];
            crowd->getNavMeshQuery()->findNearestPoly(&player.x, ext, &filter, &ref, pt);
            crowd->requestMoveTarget(idx, ref, pt);
        }
        crowd->update(dt, nullptr);
        raw.push_back(msSince(t) * 1000.0);
        t = Wall::now();
        agent.setDestination(player);
        nav.afterUpdate();
        ours.push_back(msSince(t) * 1000.0);
        // Every 20 simulated seconds both chasers go back to the start, so the samples keep
        // including the long approach. In 3000 iterations this happens at frames 1200 and 2400.
        if (frame % 1200 == 0)
        {
            agent.warp(level.maze.centre(0, 0));
            // The new raw agent has no target yet. It gets one on the next frame, since 1201 % 30
            // is 1.
            crowd->removeAgent(idx);
            idx = crowd->addAgent(&start.x, &p);
        }
    }
    report(state, raw, ours, "us");
    dtFreeCrowd(crowd);
    dtFreeNavMesh(mesh);
}
BENCHMARK(BM_NavChaserFrame)->Arg(6)->Arg(20)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// Level load: the physics world and the navigation mesh from nothing, against
// plain Bullet objects plus the raw tiled build of the same boxes.
static void BM_LevelLoad(benchmark::State& state)
{
    int n = int(state.range(0));
    Maze maze = Maze::carve(n, 42);
    // The seed must equal the one passed to maze.build below, or the two sides would load
    // different boxes.
    std::vector<Maze::Box> boxes = maze.boxes(42);
    std::vector<double> raw, ours;
    Log::setEchoLevel(LogLevel::Error);
    for (auto _ : state)
    {
        auto t = Wall::now();
        {
            RawWorld world(boxes);
            // Unlike in BM_NavBake, the geometry conversion is inside the timed part, as it
            // belongs to loading a level from nothing.
            dtNavMesh* mesh = rawBuild(rawGeometry(boxes));
            raw.push_back(msSince(t));
            dtFreeNavMesh(mesh);
        }
        {
            // The runtime and its scene are set up before the clock is restarted, so our sample
            // starts with building the maze.
            Runtime rt;
            rt.scenes().registerScene({"maze", -1, {}});
            rt.scenes().loadSceneNow("maze");
            Scene& scene = *rt.scenes().activeScene();
            t = Wall::now();
            maze.build(scene, 42);
            scene.system<PhysicsWorld>().optimize();
            scene.createObject("nav").addComponent<NavMeshSurface>().buildNavMesh();
            ours.push_back(msSince(t));
        }
    }
    report(state, raw, ours, "ms");
}
BENCHMARK(BM_LevelLoad)->Arg(6)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

// The maze level: its load (generation, props, the physics world and the
// navigation bake) against the raw libraries doing the same work on the
// same boxes in the same process, interleaved; how the load grows with the
// maze's side and with bake threads; resident size once loaded; a headless
// frame of play with the enemy chasing.
#include "BenchStats.h"
#include "RawLibraries.h"

#include "app/App.h"
#include "content/kit/AssetRoot.h"
#include "content/maze/MazeBuild.h"
#include "content/maze/MazeLooks.h"
#include "enemy/NPC_Behave.h"
#include "frontend/BuildIndex.h"
#include "generation/SpawnNPCManager.h"
#include "level/GameplayWaveSimulator.h"
#include "level/ShotlineWorldManager.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace hf;
using namespace hf::bench;

namespace
{

const MazeData& mazeData()
{
    static const MazeData data = [] {
        Log::setEchoLevel(LogLevel::Error);
        MazeDataResult r = loadMazeData(std::string(HF_ASSET_DIR) + "/rooms", makeMazeLooks());
        if (auto* e = std::get_if<LayoutError>(&r))
        {
            Log::error(e->message());
            return MazeData{};
        }
        return std::get<MazeData>(r);
    }();
    return data;
}

// One maze level's generator scene, built when constructed.
struct GeneratedMaze
{
    Runtime rt;
    MazeObjects maze;
    double loadMs = 0;

    GeneratedMaze(int side, int bakeThreads, uint64_t seed = 42)
    {
        GameplayWaveSimulator::mazeSize = side;
        GameplayWaveSimulator::maxTimeRandomItems = 3;
        SpawnNPCManager::npcIndex = 0;
        Random::setSeed(seed);
        const MazeData& data = mazeData();
        rt.scenes().registerScene({"maze", -1, [&](Scene& s) {
                                       Scene::Batch batch(s);
                                       MazeSetup setup;
                                       setup.bakeThreads = bakeThreads;
                                       setup.enemies = {makeTemplate("Enemy", [](GameObject&) {})};
                                       maze = buildMaze(s, data, setup);
                                   }});
        auto t = Wall::now();
        rt.scenes().loadSceneNow("maze");
        PhysicsWorld& world = scene().system<PhysicsWorld>();
        world.syncTransforms();
        world.optimize();
        loadMs = msSince(t);
    }
    Scene& scene() { return *rt.scenes().activeScene(); }

    // The colliders as boxes: what the navigation bake sees, and the props.
    void boxes(std::vector<Maze::Box>& fixed, std::vector<Maze::Box>& moving)
    {
        for (Collider* c : scene().system<PhysicsWorld>().colliders())
        {
            if (!c->isActiveAndEnabled() || c->isTrigger)
                continue;
            const ColliderBounds b = c->bounds();
            Rigidbody* rb = c->attachedRigidbody();
            (rb && !rb->isKinematic ? moving : fixed).push_back({b.center(), b.size()});
        }
    }
};

double residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The raw libraries: a Bullet world of the same boxes (props as dynamic
// bodies) and the tiled single-thread Recast build of the fixed ones.
double rawLoad(const std::vector<Maze::Box>& fixed, const std::vector<Maze::Box>& moving)
{
    auto t = Wall::now();
    RawWorld raw(fixed);
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (const Maze::Box& b : moving)
    {
        shapes.push_back(std::make_unique<btBoxShape>(bt(b.size * 0.5f)));
        btVector3 inertia;
        shapes.back()->calculateLocalInertia(8.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(8.0f, nullptr, shapes.back().get(), inertia);
        info.m_startWorldTransform.setOrigin(bt(b.centre));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        raw.world.addRigidBody(bodies.back().get());
    }
    dtNavMesh* mesh = rawBuild(rawGeometry(fixed));
    const double ms = msSince(t);
    dtFreeNavMesh(mesh);
    for (auto& b : bodies)
        raw.world.removeRigidBody(b.get());
    return ms;
}

} // namespace

// One core: ours against raw, interleaved.
static void BM_MazeLoad(benchmark::State& state)
{
    const int side = int(state.range(0));
    std::vector<double> raw, ours;
    size_t fixedBoxes = 0, movingBoxes = 0, rooms = 0;
    for (auto _ : state)
    {
        GeneratedMaze maze(side, 0);
        ours.push_back(maze.loadMs);
        std::vector<Maze::Box> fixed, moving;
        maze.boxes(fixed, moving);
        raw.push_back(rawLoad(fixed, moving));
        fixedBoxes = fixed.size();
        movingBoxes = moving.size();
        rooms = maze.maze.generator->builtRooms().size();
    }
    const double r = percentile(raw, 0.5), o = percentile(ours, 0.5);
    state.counters["raw_ms"] = r;
    state.counters["ours_ms"] = o;
    state.counters["ratio"] = r > 0 ? o / r : 0;
    state.counters["rooms"] = double(rooms);
    state.counters["static_boxes"] = double(fixedBoxes);
    state.counters["props"] = double(movingBoxes);
}
BENCHMARK(BM_MazeLoad)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(9);

// How the load grows with the side, on the calling thread (0) or with bake threads.
static void BM_MazeLoadScaling(benchmark::State& state)
{
    const int side = int(state.range(0));
    const int threads = int(state.range(1));
    std::vector<double> load, bake;
    double rss = 0;
    for (auto _ : state)
    {
        GeneratedMaze maze(side, threads);
        load.push_back(maze.loadMs);
        const NavMeshBuildStats& stats = maze.maze.surface->lastBuild();
        bake.push_back(stats.collectMilliseconds + stats.buildMilliseconds);
        rss = residentMegabytes();
        state.counters["rooms"] = double(maze.maze.generator->builtRooms().size());
        state.counters["objects"] = double(maze.scene().objectCount());
    }
    state.counters["load_ms"] = percentile(load, 0.5);
    state.counters["bake_ms"] = percentile(bake, 0.5);
    state.counters["rss_mb"] = rss;
}
BENCHMARK(BM_MazeLoadScaling)
    ->Args({6, 0})
    ->Args({12, 0})
    ->Args({25, 0})
    ->Args({50, 0})
    ->Args({50, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

namespace
{

// The maze level as the runner plays it, headless, past its intro, with the
// enemy chasing the player: the player is put back 5 m from the enemy
// whenever it closes in, so the chase never ends in a catch.
struct ChaseRun
{
    std::unique_ptr<Application> app;
    NPC_Behave* enemy = nullptr;
    GameObject* player = nullptr;

    // Seeds whose walk reaches the last cell at every side benchmarked.
    static constexpr uint64_t kSeed = 4;

    explicit ChaseRun(int side)
    {
        CommandLine c;
        c.headless = true;
        c.scene = std::to_string(BuildIndex::Maze);
        c.seed = kSeed;
        c.mazeSize = side;
        c.dataDir = (std::filesystem::temp_directory_path() / "hf_maze_bench").string();
        app = std::make_unique<Application>(std::move(c));
        if (!app->start())
            return;
        Scene& scene = *app->runtime()->scenes().activeScene();
        if (auto* tour = scene.findObjectOfType<ShotlineWorldManager>())
            tour->gameObject().sendMessage("TurnOffSceneTour");
        for (int i = 0; i < 300; ++i)
            app->step();
        enemy = NPC_Behave::instance.get();
        player = scene.findWithTag("Player");
    }
    ~ChaseRun()
    {
        if (app)
            app->finish();
    }
    bool ready() const { return enemy && player; }

    // Within sight, out of reach: 5 m from the enemy on the navigation mesh.
    void keepAway()
    {
        const Vec3 e = enemy->transform().position();
        const Vec3 p = player->transform().position();
        const float d = Vec3::distance(Vec3{e.x, 0, e.z}, Vec3{p.x, 0, p.z});
        if (d > 3.5f && d < enemy->seeDistance - 0.5f)
            return;
        Scene& scene = *app->runtime()->scenes().activeScene();
        for (Vec3 dir : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}})
        {
            NavMeshHit hit;
            if (NavMesh::samplePosition(scene, e + dir * 5.0f, hit, 0.5f))
            {
                player->transform().setPosition(hit.position + Vec3{0, p.y - e.y, 0});
                return;
            }
        }
    }
};

} // namespace

// One headless frame of the maze with the enemy chasing.
static void BM_MazeChaseFrame(benchmark::State& state)
{
    ChaseRun run(int(state.range(0)));
    if (!run.ready())
    {
        state.SkipWithError("the maze level did not start with an enemy");
        return;
    }
    // The chase's first frames make its sounds (once per process): counted
    // apart, so the figures below are the chase as it goes on.
    double warmUp = 0;
    for (int i = 0; i < 120; ++i)
    {
        run.keepAway();
        auto t = Wall::now();
        run.app->step();
        warmUp = std::max(warmUp, msSince(t));
    }
    std::vector<double> frames;
    int chasing = 0;
    for (auto _ : state)
    {
        run.keepAway();
        auto t = Wall::now();
        run.app->step();
        frames.push_back(msSince(t));
        chasing += run.enemy->isChasing;
    }
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p99_ms"] = percentile(frames, 0.99);
    state.counters["worst_ms"] = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
    state.counters["over_1ms"] = double(std::count_if(frames.begin(), frames.end(), [](double f) { return f > 1.0; }));
    state.counters["chasing_share"] = frames.empty() ? 0 : double(chasing) / double(frames.size());
    state.counters["caught"] = run.enemy->isKillPlayer;
    state.counters["chase_start_worst_ms"] = warmUp;
}
BENCHMARK(BM_MazeChaseFrame)->Arg(6)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1200);

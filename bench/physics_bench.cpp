// Physics: raw Bullet calls against ours on the same maze, in the same
// process, interleaved; counters carry medians, p99 and the ratio ours/raw.
#include "BenchStats.h"
#include "MazeLevel.h"
#include "RawLibraries.h"

#include "platform/core/Log.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>

using namespace hf;
using namespace hf::test;

namespace
{
using namespace hf::bench;

// Times ray casts, sphere casts, simulation steps, controller moves and a ground probe. The
// comparing benchmarks build a Level and a RawWorld from the same boxes, feed both the same input
// and hand one vector of samples per side to report, where a raw median of zero yields a ratio of
// 0 instead of a division by zero. BM_ControllerMove and BM_GroundProbeFromInsideTheCapsule have
// no raw side and write their counters themselves. Worlds, bodies and ray lists are made before
// the loops, so the samples hold only the calls under test.
void report(benchmark::State& state, const std::vector<double>& raw, const std::vector<double>& ours)
{
    double r = percentile(raw, 0.5), o = percentile(ours, 0.5);
    state.counters["raw_us"] = r;
    state.counters["ours_us"] = o;
    state.counters["ours_p99_us"] = percentile(ours, 0.99);
    state.counters["ratio"] = r > 0 ? o / r : 0;
}

struct Level : MazeLevel
{
    // Runs after the base constructor, so the cost of optimising the world does not land in the
    // first timed query.
    explicit Level(int n) : MazeLevel(n) { world().optimize(); }
};

// The direction must have unit length: the raw casts multiply it by the length to get an end
// point, while ours pass the two separately, and only then do both cover the same distance.
struct Ray
{
    Vec3 origin;
    Vec3 dir;
};

// The fixed seed gives the same list on each call with the same maze, so the ray and sphere
// benchmarks query along the same lines.
std::vector<Ray> rays(const Maze& m, int count)
{
    std::mt19937 rng(3);
    // Both ends of this distribution are inclusive, hence n - 1 for the last cell.
    std::uniform_int_distribution<int> cell(0, m.n - 1);
    // The angle covers a full turn. The vertical part leans downwards: before normalising, -0.3 is
    // about 17 degrees down and 0.1 about 6 degrees up.
    std::uniform_real_distribution<float> a(0.0f, 6.283f), y(-0.3f, 0.1f);
    std::vector<Ray> out;
    for (int i = 0; i < count; ++i)
    {
        float ang = a(rng);
        out.push_back({m.centre(cell(rng), cell(rng)) + Vec3{0, 1.2f, 0},
                       Vec3{std::cos(ang), y(rng), std::sin(ang)}.normalized()});
    }
    return out;
}
} // namespace

static void BM_Raycast(benchmark::State& state)
{
    Level level(int(state.range(0)));
    RawWorld raw(level.boxes);
    auto list = rays(level.maze, 512);
    std::vector<double> tr, to;
    size_t i = 0;
    const float length = 20.0f;
    for (auto _ : state)
    {
        // Cycles through the list, so query 512 uses ray 0 again. Both sides get the same ray
        // within an iteration.
        const Ray& r = list[i++ % list.size()];
        auto t = Wall::now();
        btCollisionWorld::ClosestRayResultCallback cb(bt(r.origin), bt(r.origin + r.dir * length));
        raw.world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
        // Marks the result as used, so the compiler cannot drop the query as dead code.
        benchmark::DoNotOptimize(cb.m_closestHitFraction);
        tr.push_back(usSince(t));
        t = Wall::now();
        RaycastHit hit;
        benchmark::DoNotOptimize(level.world().raycast(r.origin, r.dir, hit, length));
        to.push_back(usSince(t));
    }
    report(state, tr, to);
}
BENCHMARK(BM_Raycast)->Arg(6)->Arg(20);

static void BM_SphereCast(benchmark::State& state)
{
    Level level(int(state.range(0)));
    RawWorld raw(level.boxes);
    auto list = rays(level.maze, 512);
    // The radius has to match the 0.3 given to our sphereCast. The shape is made once, so raw
    // samples do not include constructing it.
    btSphereShape sphere(0.3f);
    std::vector<double> tr, to;
    size_t i = 0;
    const float length = 20.0f;
    for (auto _ : state)
    {
        const Ray& r = list[i++ % list.size()];
        auto t = Wall::now();
        // Named to3 because to is already the vector of our samples.
        btVector3 from = bt(r.origin), to3 = bt(r.origin + r.dir * length);
        btCollisionWorld::ClosestConvexResultCallback cb(from, to3);
        raw.world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to3), cb);
        benchmark::DoNotOptimize(cb.m_closestHitFraction);
        tr.push_back(usSince(t));
        t = Wall::now();
        RaycastHit hit;
        benchmark::DoNotOptimize(level.world().sphereCast(r.origin, 0.3f, r.dir, hit, length));
        to.push_back(usSince(t));
    }
    report(state, tr, to);
}
BENCHMARK(BM_SphereCast)->Arg(6)->Arg(20);

// One 0.02 s step: 50 falling props, the player's controller and a
// kinematic enemy, all awake (props are dropped again every second).
static void BM_PhysicsStep(benchmark::State& state)
{
    Level level(int(state.range(0)));
    RawWorld raw(level.boxes);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(2.0f, 8.0f);
    std::vector<Vec3> drops;
    for (int i = 0; i < 50; ++i)
    {
        // Fills the cells one after another and wraps when they run out. With n = 6, prop 7 lands
        // in cell (1, 1) and props 36 to 49 share cells with props 0 to 13.
        Vec3 c = level.maze.centre(i % level.maze.n, (i / level.maze.n) % level.maze.n);
        // The random part puts a prop between -3 and 3 units from the cell's centre. Heights go
        // from 2.0 to 4.4 in five steps, so props 0 and 36, which share a cell when n is 6, start
        // at different heights.
        drops.push_back({c.x - 5.0f + u(rng), 2.0f + float(i % 5) * 0.6f, c.z - 5.0f + u(rng)});
    }
    // Ours.
    std::vector<Rigidbody*> props;
    for (Vec3 p : drops)
    {
        GameObject& o = level.scene().createObject("prop");
        o.transform().setPosition(p);
        // Full edge lengths. The raw btBoxShape below takes half extents, so 0.6 here pairs with
        // 0.3 there.
        o.addComponent<BoxCollider>([](BoxCollider& b) { b.size = {0.6f, 0.6f, 0.6f}; });
        props.push_back(&o.addComponent<Rigidbody>());
    }
    Vec3 home = level.maze.centre(0, 0);
    GameObject& player = level.scene().createObject("player");
    player.transform().setPosition(home + Vec3{1, 0.01f, 1});
    auto& cc = player.addComponent<CharacterController>([](CharacterController& c) { c.center = {0, 1, 0}; });
    GameObject& enemy = level.scene().createObject("enemy");
    enemy.transform().setPosition(home + Vec3{-2, 1, -2});
    enemy.addComponent<CapsuleCollider>();
    enemy.addComponent<Rigidbody>([](Rigidbody& r) { r.isKinematic = true; });
    // Raw.
    btBoxShape propShape(btVector3(0.3f, 0.3f, 0.3f));
    // Bullet takes the radius and the distance between the cap centres, so the whole capsule is 1
    // + 2 * 0.5 = 2 high.
    btCapsuleShape capsule(0.5f, 1.0f);
    std::vector<std::unique_ptr<btRigidBody>> rawProps;
    btVector3 inertia;
    // A body does not work out its inertia from its shape. For mass 1 and edges of 0.6 this gives
    // (0.36 + 0.36) / 12 = 0.06 per axis; left at zero, the props would not rotate on impact.
    propShape.calculateLocalInertia(1.0f, inertia);
    for (Vec3 p : drops)
    {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &propShape, inertia);
        info.m_startWorldTransform.setOrigin(bt(p));
        // The Bullet world stores only a pointer, so this vector keeps the bodies alive until they
        // are removed at the end.
        rawProps.push_back(std::make_unique<btRigidBody>(info));
        raw.world.addRigidBody(rawProps.back().get());
    }
    btCollisionObject rawPlayer;
    rawPlayer.setCollisionShape(&capsule);
    rawPlayer.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    rawPlayer.setActivationState(DISABLE_DEACTIVATION);
    // A Bullet transform sits at the capsule's middle: 1.01 is our player's height of 0.01 plus
    // its centre offset of 1.
    rawPlayer.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(home + Vec3{1, 1.01f, 1})));
    raw.world.addCollisionObject(&rawPlayer, btBroadphaseProxy::KinematicFilter, btBroadphaseProxy::AllFilter);
    btRigidBody::btRigidBodyConstructionInfo einfo(0.0f, nullptr, &capsule);
    einfo.m_startWorldTransform.setOrigin(bt(home + Vec3{-2, 1, -2}));
    btRigidBody rawEnemy(einfo);
    // Zero mass has already marked the body static, so the kinematic flag is added to the existing
    // flags instead of replacing them.
    rawEnemy.setCollisionFlags(rawEnemy.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    rawEnemy.setActivationState(DISABLE_DEACTIVATION);
    raw.world.addRigidBody(&rawEnemy);
    // Brings the poses set above into the world before the loop, so the first step is not charged
    // for the setup.
    level.world().syncTransforms();

    std::vector<double> tr, to;
    int step = 0;
    for (auto _ : state)
    {
        ++step;
        // 0.02 rad per step on a radius of 2 moves the enemy 0.04 units, or 2 units a second.
        float ang = float(step) * 0.02f;
        Vec3 enemyAt = home + Vec3{std::cos(ang) * 2.0f, 1, std::sin(ang) * 2.0f};
        // 50 steps of 0.02 s make one second. Both sides go back to the same points with no linear
        // velocity, outside the timed parts.
        if (step % 50 == 0)
            for (size_t i = 0; i < drops.size(); ++i)
            {
                props[i]->transform().setPosition(drops[i]);
                props[i]->setVelocity({});
                rawProps[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(drops[i])));
                rawProps[i]->setLinearVelocity(btVector3(0, 0, 0));
                // Setting a transform does not wake a sleeping body, and a sleeping one would hang
                // in the air and make the raw step cheaper.
                rawProps[i]->activate(true);
            }
        auto t = Wall::now();
        rawEnemy.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(enemyAt)));
        // With zero substeps Bullet advances once by exactly the time given, instead of collecting
        // time and running fixed substeps. That matches the single fixedStep on our side.
        raw.world.stepSimulation(0.02f, 0, 0.02f);
        tr.push_back(usSince(t));
        // The controller's move and the enemy's new position come before the clock is restarted,
        // so our sample is fixedStep alone.
        cc.move({0, -0.01f, 0});
        enemy.transform().setPosition(enemyAt);
        t = Wall::now();
        level.world().fixedStep();
        to.push_back(usSince(t));
    }
    report(state, tr, to);
    // The bodies and their shapes are declared after the raw world and so are destroyed before it.
    // Removing them first keeps the world from holding dangling pointers.
    raw.world.removeRigidBody(&rawEnemy);
    raw.world.removeCollisionObject(&rawPlayer);
    for (auto& b : rawProps)
        raw.world.removeRigidBody(b.get());
}
BENCHMARK(BM_PhysicsStep)->Arg(6)->Arg(20)->Iterations(2000);

// The player's per-frame move: walking in a room with gravity.
static void BM_ControllerMove(benchmark::State& state)
{
    Level level(int(state.range(0)));
    Vec3 home = level.maze.centre(0, 0);
    GameObject& player = level.scene().createObject("player");
    player.transform().setPosition(home + Vec3{0, 0.01f, 0});
    auto& cc = player.addComponent<CharacterController>([](CharacterController& c) { c.center = {0, 1, 0}; });
    level.rt.frame(1.0 / 60.0);
    std::vector<double> samples;
    int frame = 0;
    for (auto _ : state)
    {
        float ang = float(frame++) * 0.01f;
        // Each move is 0.1 units long horizontally, and the heading comes full circle after about
        // 628 frames, so the walk is sampled in all directions. The downward part presses the
        // player towards the floor.
        Vec3 motion{std::cos(ang) * 0.1f, -0.05f, std::sin(ang) * 0.1f};
        auto t = Wall::now();
        cc.move(motion);
        samples.push_back(usSince(t));
    }
    state.counters["median_us"] = percentile(samples, 0.5);
    state.counters["p99_us"] = percentile(samples, 0.99);
}
BENCHMARK(BM_ControllerMove)->Arg(6);

// The player's ground probe: a sphere of the capsule's radius swept down
// from the capsule's centre over half its height, as the controller casts it
// every step. Counted with the capsule in the query (Bullet solves the start
// overlap with its penetration solver, and the hit is dropped) and with the
// capsule left out, interleaved.
static void BM_GroundProbeFromInsideTheCapsule(benchmark::State& state)
{
    Level level(6);
    Vec3 home = level.maze.centre(0, 0);
    GameObject& player = level.scene().createObject("player");
    // Half of the 1.75 height is 0.875, so a centre at 0.895 leaves the capsule's bottom 0.02
    // above the height of home.
    player.transform().setPosition(home + Vec3{0, 0.895f, 0});
    auto& cc = player.addComponent<CharacterController>([](CharacterController& c) {
        c.height = 1.75f;
        c.radius = 0.4f;
    });
    level.rt.frame(1.0 / 60.0);
    cc.move({0, -0.05f, 0});
    std::vector<double> inside, leftOut;
    // Read after the move above, so the probe starts from where the controller ended up and not
    // from where it was placed.
    const Vec3 centre = player.transform().position();
    for (auto _ : state)
    {
        RaycastHit hit;
        auto t = Wall::now();
        // The sphere's centre travels 0.875. With its radius of 0.4 the lowest point reached is
        // 1.275 below the start, 0.4 beyond the capsule's bottom.
        benchmark::DoNotOptimize(level.world().sphereCast(centre, cc.radius, Vec3::down(), hit, cc.height * 0.5f,
                                                          LayerMask::Everything, QueryTriggerInteraction::Ignore));
        inside.push_back(usSince(t));
        t = Wall::now();
        // Identical to the cast above except for the last argument, so the gap between the two
        // medians is the price of having the capsule in the query.
        benchmark::DoNotOptimize(level.world().sphereCast(centre, cc.radius, Vec3::down(), hit, cc.height * 0.5f,
                                                          LayerMask::Everything, QueryTriggerInteraction::Ignore,
                                                          {.collider = &cc}));
        leftOut.push_back(usSince(t));
    }
    state.counters["with_capsule_us"] = percentile(inside, 0.5);
    state.counters["capsule_left_out_us"] = percentile(leftOut, 0.5);
}
BENCHMARK(BM_GroundProbeFromInsideTheCapsule);

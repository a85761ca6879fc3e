/*
 * Bakes navigation meshes from generated mazes and checks point queries, path searches and agent
 * movement on them. MazeScene loads a scene, builds the maze's colliders and bakes the surface,
 * after which a test places agents and advances frames at 1/60 s. Mazes are built from fixed
 * seeds, so a test gets the same layout on each run. Tolerances allow for voxel size, the agent
 * radius of 0.5 m and the wall's half thickness of 0.15 m.
 */
#include "MazeFixture.h"

#include "platform/core/Log.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

using namespace hf;
using namespace hf::test;

namespace
{
struct MazeScene
{
    Runtime rt;
    Maze maze;
    NavMeshSurface* surface = nullptr;

    // The colliders must exist before the bake, which reads them. Pass bake = false to change
    // settings or add agents first.
    explicit MazeScene(int n = 3, unsigned seed = 7, bool bake = true)
    {
        rt.scenes().registerScene({"maze", -1, {}});
        rt.scenes().loadSceneNow("maze");
        maze = Maze::carve(n, seed);
        maze.build(scene(), seed);
        surface = &scene().createObject("navigation").addComponent<NavMeshSurface>();
        if (bake)
        {
            // ASSERT macros return from the function and cannot be used in a constructor, so this
            // is an EXPECT and a failed bake does not end the test.
            EXPECT_TRUE(surface->buildNavMesh());
        }
    }
    Scene& scene() { return *rt.scenes().activeScene(); }
    NavigationWorld& nav() { return scene().system<NavigationWorld>(); }
    NavMeshAgent& agent(Vec3 at, float stopping = 0.5f)
    {
        GameObject& o = scene().createObject("enemy");
        // The agent looks for the mesh as soon as it is added, so its object must already stand in
        // the right place.
        o.transform().setPosition(at);
        return o.addComponent<NavMeshAgent>([&](NavMeshAgent& a) {
            a.stoppingDistance = stopping;
            a.speed = 4.0f;
        });
    }
    // Frames until the agent arrives (or the time runs out).
    float runUntilArrived(NavMeshAgent& a, float seconds)
    {
        float t = 0;
        for (; t < seconds; t += 1.0f / 60.0f)
        {
            rt.frame(1.0 / 60.0);
            // The distance counts only once the path is planned, and the speed check waits until
            // the agent has come to rest. A returned time of at least `seconds` means that it
            // never arrived.
            if (!a.pathPending() && a.remainingDistance() <= a.stoppingDistance && a.velocity().length() < 0.05f)
                break;
        }
        return t;
    }
};
} // namespace

TEST(NavMesh, BakesAMazeAndAnswersNearestPointQueries)
{
    MazeScene s;
    const NavMeshBuildStats& stats = s.surface->lastBuild();
    EXPECT_GT(stats.tiles, 0);
    EXPECT_GT(stats.polygons, 9);
    NavMeshHit hit;
    // The centre of a room is free by construction, since props keep at least 1.5 m off the
    // central cross.
    Vec3 centre = s.maze.centre(1, 1);
    ASSERT_TRUE(NavMesh::samplePosition(s.scene(), centre + Vec3{0, 1, 0}, hit, 2.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.25f);
    EXPECT_NEAR(hit.position.x, centre.x, 1e-3f);
    // Outside the maze: nothing within a metre, the edge within a few.
    Vec3 outside{-3.0f, 0.0f, centre.z};
    // The walkable edge is at x = 0.15 + 0.5 = 0.65, which is 3.65 m from x = -3: beyond a radius
    // of 1 but within 4.5.
    EXPECT_FALSE(NavMesh::samplePosition(s.scene(), outside, hit, 1.0f));
    ASSERT_TRUE(NavMesh::samplePosition(s.scene(), outside, hit, 4.5f));
    EXPECT_NEAR(hit.position.x, 0.15f + 0.5f, 0.3f); // wall face plus the agent radius
}

TEST(NavMesh, PathsGoThroughDoorsAndSlicedSearchAgrees)
{
    MazeScene s(4, 11);
    Vec3 a = s.maze.centre(0, 0), b = s.maze.centre(3, 3);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::calculatePath(s.scene(), a, b, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_GE(path.corners.size(), 3u);
    // The straight line is about 42.4 m. A path of that length would have gone through walls, so
    // it must be clearly longer.
    EXPECT_GT(path.length(), Vec3::distance(a, b) + 1.0f);
    EXPECT_NEAR(Vec3::distance(path.corners.back(), b), 0.0f, 0.3f);

    NavMeshPath sliced;
    bool done = false;
    s.nav().setSearchBudget(0.01); // tiny budget: the search spans frames
    // The callback writes to locals by reference, so the loop below keeps running frames until it
    // has been called, with a limit in case it never is.
    s.nav().requestPath(a, b, [&](const NavMeshPath& p) {
        sliced = p;
        done = true;
    });
    int frames = 0;
    while (!done && frames < 1000)
    {
        s.rt.frame(1.0 / 60.0);
        ++frames;
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(sliced.status, NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(sliced.length(), path.length(), 0.05f);
}

TEST(NavMeshAgent, ReachesADestinationAroundWallsAndStopsWithinItsDistance)
{
    MazeScene s(3, 5);
    NavMeshAgent& a = s.agent(s.maze.centre(0, 0), 0.8f);
    Vec3 goal = s.maze.centre(2, 2);
    ASSERT_TRUE(a.setDestination(goal));
    float t = s.runUntilArrived(a, 60.0f);
    EXPECT_LT(t, 60.0f);
    Vec3 p = a.transform().position();
    // The distance is measured in the floor plane; height has its own check below. The extra 0.25
    // m allows for where braking ends.
    float d = Vec2(p.x - goal.x, p.z - goal.z).length();
    EXPECT_LE(d, 0.8f + 0.25f);
    EXPECT_NEAR(p.y, 0.0f, 0.05f); // on the floor, not a voxel above it
    EXPECT_LT(a.velocity().length(), 0.05f);
    // It turned towards its motion on the way (not left at the start rotation).
    EXPECT_GT(Quat::angle(a.transform().rotation(), Quat::identity()), 1.0f);
}

TEST(NavMeshAgent, SameDestinationEveryFrameDoesNotReplan)
{
    MazeScene s(3, 5);
    NavMeshAgent& a = s.agent(s.maze.centre(0, 0));
    Vec3 goal = s.maze.centre(2, 2);
    for (int i = 0; i < 120; ++i)
    {
        a.setDestination(goal);
        s.rt.frame(1.0 / 60.0);
    }
    EXPECT_EQ(a.planCount(), 1);
    // A target creeping a few centimetres a frame on the same end polygon: still one search.
    for (int i = 0; i < 10; ++i)
    {
        // The offsets grow from 0 to 0.27 m, small enough to stay on the same end polygon.
        a.setDestination(goal + Vec3{0.03f * float(i), 0, 0});
        s.rt.frame(1.0 / 60.0);
    }
    EXPECT_EQ(a.planCount(), 1);
    // A jump to another room replans.
    a.setDestination(s.maze.centre(0, 2));
    // The plan is counted inside setDestination itself, so no frame is needed before this check.
    EXPECT_EQ(a.planCount(), 2);
}

TEST(NavMeshAgent, DestinationOffTheMeshGoesToTheNearestReachablePoint)
{
    MazeScene s(2, 3);
    NavMeshAgent& a = s.agent(s.maze.centre(0, 0), 0.2f);
    Vec3 beyond{s.maze.centre(1, 1).x + 7.0f, 0.0f, s.maze.centre(1, 1).z}; // 2 m outside the outer wall
    ASSERT_TRUE(a.setDestination(beyond));
    s.runUntilArrived(a, 40.0f);
    Vec3 p = a.transform().position();
    // The outer wall stands at x = 20. Taking off its half thickness and the agent radius leaves
    // 19.35 as the furthest reachable x.
    EXPECT_NEAR(p.x, 20.0f - 0.15f - 0.5f, 0.4f);
    EXPECT_NEAR(p.z, beyond.z, 0.5f);
    LogCapture log;
    // This point is too far from the mesh to be replaced by a near one, so the call fails with a
    // warning.
    EXPECT_FALSE(a.setDestination({500, 0, 500}));
    EXPECT_EQ(log.warnings(), 1);
}

TEST(NavMeshAgent, AnAgentOffTheMeshSnapsToItWithAWarning)
{
    MazeScene s(2, 3);
    LogCapture log;
    // Inside the outer wall's thickness, a little off the walkable area.
    NavMeshAgent& a = s.agent({0.1f, 0.0f, 5.0f});
    EXPECT_TRUE(a.isOnNavMesh());
    EXPECT_EQ(log.warnings(), 1);
    // It started at x = 0.1 and was moved to the walkable edge near 0.65 when it was added, before
    // any frame ran.
    EXPECT_GT(a.transform().position().x, 0.5f);
    // Nowhere near: it stays put and says so.
    NavMeshAgent& lost = s.agent({300, 0, 300});
    EXPECT_FALSE(lost.isOnNavMesh());
    EXPECT_EQ(log.warnings(), 2);
    s.rt.frame(1.0 / 60.0);
    EXPECT_FALSE(lost.setDestination(s.maze.centre(0, 0)));
}

TEST(NavMeshAgent, AgentsCreatedBeforeTheBakeJoinIt)
{
    MazeScene s(2, 3, false);
    NavMeshAgent& a = s.agent(s.maze.centre(0, 0));
    EXPECT_FALSE(a.isOnNavMesh());
    a.setDestination(s.maze.centre(1, 1));
    ASSERT_TRUE(s.surface->buildNavMesh());
    EXPECT_TRUE(a.isOnNavMesh());
    // The destination given before the mesh existed is remembered and planned once the bake brings
    // the agent in.
    EXPECT_TRUE(a.hasPath() || a.pathPending());
}

TEST(NavMeshAgent, StoppedWarpAndTransformMoves)
{
    MazeScene s(2, 3);
    NavMeshAgent& a = s.agent(s.maze.centre(0, 0));
    a.setDestination(s.maze.centre(1, 1));
    a.setIsStopped(true);
    for (int i = 0; i < 60; ++i)
        s.rt.frame(1.0 / 60.0);
    EXPECT_LT(Vec3::distance(a.transform().position(), s.maze.centre(0, 0)), 0.3f);
    EXPECT_TRUE(a.warp(s.maze.centre(1, 0)));
    EXPECT_NEAR(Vec3::distance(a.transform().position(), s.maze.centre(1, 0)), 0.0f, 0.3f);
    // Stopping and warping both keep the destination, so the agent sets off for room (1, 1)
    // without a new setDestination.
    a.setIsStopped(false);
    s.runUntilArrived(a, 30.0f);
    EXPECT_LT(Vec3::distance(a.transform().position(), s.maze.centre(1, 1)), 0.6f);
}

TEST(NavMeshSurface, NothingToBakeWarns)
{
    Runtime rt;
    rt.scenes().registerScene({"empty", -1, {}});
    rt.scenes().loadSceneNow("empty");
    LogCapture log;
    auto& surface = rt.scenes().activeScene()->createObject("nav").addComponent<NavMeshSurface>();
    // The scene has no colliders, so there is no geometry to bake; the build reports false and
    // warns once.
    EXPECT_FALSE(surface.buildNavMesh());
    EXPECT_EQ(log.warnings(), 1);
}

TEST(NavMeshSurface, WorkerThreadsBakeTheSameMesh)
{
    MazeScene single(4, 9);
    MazeScene threaded(4, 9, false);
    // The thread count has to be set before the build, which is why this scene skipped the bake in
    // its constructor.
    threaded.surface->settings.workerThreads = 4;
    ASSERT_TRUE(threaded.surface->buildNavMesh());
    EXPECT_EQ(single.surface->lastBuild().polygons, threaded.surface->lastBuild().polygons);
    EXPECT_EQ(single.surface->lastBuild().tiles, threaded.surface->lastBuild().tiles);
}

TEST(NavMeshAgent, LongChaseThroughABigMazeKeepsGoing)
{
    // Far apart along the corridors: the path is longer than the crowd's
    // default corridor of 256 polygons.
    MazeScene s(16, 21);
    NavMeshAgent& a = s.agent(s.maze.centre(0, 0));
    a.setSpeed(12.0f);
    a.setAcceleration(40.0f);
    Vec3 goal = s.maze.centre(15, 15);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::calculatePath(s.scene(), s.maze.centre(0, 0), goal, path));
    float before = path.length();
    for (int i = 0; i < 600; ++i)
    {
        a.setDestination(goal);
        s.rt.frame(1.0 / 60.0);
    }
    // Progress is measured as path length still to go, because the corridors can lead away from
    // the goal and the straight distance would mislead. At 12 m/s, 10 s allow at most 120 m, of
    // which 90 are required.
    ASSERT_TRUE(NavMesh::calculatePath(s.scene(), a.transform().position(), goal, path));
    EXPECT_LT(path.length(), before - 90.0f); // 10 s at 12 m/s, minus turns
}

TEST(NavMeshAgent, AutoBrakingSlowsDownBeforeTheGoal)
{
    struct Case
    {
        bool autoBraking;
        float minSpeedNearGoal; // fraction of full speed 0.6 m before the goal
        float maxSpeedNearGoal;
    };
    const Case cases[] = {{true, 0.0f, 0.85f}, {false, 0.95f, 1.01f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.autoBraking);
        MazeScene s(2, 3);
        // The run is 6 m along the middle of one room, clear of props, so turns do not affect the
        // speed.
        NavMeshAgent& a = s.agent(s.maze.centre(0, 0) + Vec3{-3, 0, 0}, 0.1f);
        a.autoBraking = c.autoBraking;
        a.setDestination(s.maze.centre(0, 0) + Vec3{3, 0, 0});
        // Negative means not yet measured. If the agent never gets within 0.6 m, the value stays
        // at -1 and fails the lower bound in both cases.
        float speedNear = -1.0f;
        for (int i = 0; i < 300 && speedNear < 0.0f; ++i)
        {
            s.rt.frame(1.0 / 60.0);
            if (!a.pathPending() && a.remainingDistance() < 0.6f)
                speedNear = a.velocity().length() / a.speed;
        }
        EXPECT_GE(speedNear, c.minSpeedNearGoal);
        EXPECT_LE(speedNear, c.maxSpeedNearGoal);
        s.runUntilArrived(a, 10.0f);
        // Without braking the agent arrives at nearly full speed, but it too must end up within
        // 0.3 m of the goal.
        EXPECT_LT(Vec3::distance(a.transform().position(), s.maze.centre(0, 0) + Vec3{3, 0, 0}), 0.3f);
    }
}

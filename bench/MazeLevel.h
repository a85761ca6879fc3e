#pragma once
// A runtime holding one loaded scene with an N×N maze built into it, shared
// by the physics and navigation benchmarks.
#include "../tests/platform/navigation/MazeFixture.h"

#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

#include <vector>

namespace hf::bench
{

struct MazeLevel
{
    Runtime rt;
    test::Maze maze;
    std::vector<test::Maze::Box> boxes;

    explicit MazeLevel(int n)
    {
        Log::setEchoLevel(LogLevel::Error);
        rt.scenes().registerScene({"maze", -1, {}});
        rt.scenes().loadSceneNow("maze");
        maze = test::Maze::carve(n, 42);
        boxes = maze.boxes(42);
        maze.build(scene(), 42);
    }
    Scene& scene() { return *rt.scenes().activeScene(); }
    PhysicsWorld& world() { return scene().system<PhysicsWorld>(); }
};

} // namespace hf::bench

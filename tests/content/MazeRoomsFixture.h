#pragma once
// The maze level's generator object built from the real room files, in a
// scene with a player tag stand-in, for the many-seed checks. Loading the
// room files and making the templates happens once per process.
#include "content/kit/AssetRoot.h"
#include "content/maze/MazeBuild.h"
#include "content/maze/MazeCollectibles.h"
#include "content/maze/MazeLooks.h"
#include "generation/SpawnNPCManager.h"
#include "level/GameplayWaveSimulator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/navigation/NavMeshSurface.h"

#include <gtest/gtest.h>

namespace hf::test
{

inline const MazeData& realMazeData()
{
    static const MazeData data = [] {
        MazeDataResult r = loadMazeData(std::string(HF_TEST_ASSET_DIR) + "/rooms", makeMazeLooks());
        if (auto* e = std::get_if<LayoutError>(&r))
        {
            ADD_FAILURE() << e->message();
            return MazeData{};
        }
        return std::get<MazeData>(r);
    }();
    return data;
}

struct RealMaze
{
    Runtime rt;
    Scene* scene = nullptr;
    MazeObjects maze;

    // `bake` false leaves the navigation surface out (generation-only checks).
    RealMaze(int size, uint64_t seed, bool bake)
    {
        Log::setEchoLevel(LogLevel::Error);
        GameplayWaveSimulator::mazeSize = size;
        GameplayWaveSimulator::maxTimeRandomItems = 3;
        SpawnNPCManager::npcIndex = 0;
        Random::setSeed(seed);
        rt.addService<AssetRoot>(HF_TEST_ASSET_DIR);
        rt.scenes().registerScene({"maze", -1, [this, bake](Scene& s) {
                                       scene = &s;
                                       Scene::Batch batch(s);
                                       MazeSetup setup;
                                       setup.enemies = {
                                           makeTemplate("Enemy", [](GameObject& e) { e.setTag("Enemy"); })};
                                       maze = buildMaze(s, realMazeData(), setup);
                                       if (!bake)
                                           maze.generator->mazeNavigationPath = nullptr;
                                   }});
        rt.scenes().loadSceneNow("maze");
    }
};

} // namespace hf::test

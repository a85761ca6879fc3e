// Every level played to its end: by the autoplay player with the enemy left
// out (it must win), and by a player who presses start and stands still with
// the enemy in (it must lose).
#include "app/App.h"
#include "app/ProcessStatics.h"
#include "app/TempDir.h"
#include "frontend/BuildIndex.h"
#include "level/GameManager.h"
#include "level/GameplayWaveSimulator.h"
#include "level/ShotlineWorldManager.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "player/AutoplayBot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/wait.h>

namespace hf::test
{
namespace
{

struct LevelRun
{
    int scene;
    bool autoplay;
    bool enemy;
    std::optional<int> mazeSize;
    uint64_t seed = 1;
};

class AutoplayRun : public ::testing::Test
{
protected:
    void TearDown() override { stop(); }
    void stop()
    {
        if (app)
            app->finish();
        app.reset();
        // Each run starts from a fresh process, as the runner's do.
        resetProcessStatics();
    }
    void start(const LevelRun& run)
    {
        CommandLine c;
        c.headless = true;
        c.scene = std::to_string(run.scene);
        c.seed = run.seed;
        c.mazeSize = run.mazeSize;
        c.autoplay = run.autoplay;
        c.noEnemy = !run.enemy;
        c.dataDir = dir.file("data");
        app = std::make_unique<Application>(std::move(c), out);
        ASSERT_TRUE(app->start()) << app->failure();
    }
    Scene& scene() const { return *app->runtime()->scenes().activeScene(); }
    // Frames of 1/60 s until the level is won or lost, or `seconds` are up.
    void playFor(double seconds)
    {
        for (int frame = 0; frame < int(seconds * 60.0); ++frame)
        {
            app->step();
            const GameManager* level = GameManager::instance.get();
            if (level && (level->isPlayerWin || level->isPlayerDead))
                return;
        }
    }
    // What a player does who only presses start.
    void pressStart()
    {
        app->step();
        ShotlineWorldManager* tour = scene().findObjectOfType<ShotlineWorldManager>();
        ASSERT_NE(tour, nullptr);
        tour->TurnOffSceneTour();
    }
    nlohmann::json botState() const { return app->snapshot()["state"]["AutoplayBot"]; }

    TempDir dir;
    std::ostringstream out;
    std::unique_ptr<Application> app;
};

const int kLevels[] = {BuildIndex::Tutorial, BuildIndex::Sewer, BuildIndex::Basement, BuildIndex::Maze};

TEST_F(AutoplayRun, WinsEveryLevelWithoutTheEnemy)
{
    for (int level : kLevels)
    {
        SCOPED_TRACE("scene " + std::to_string(level));
        start({.scene = level, .autoplay = true, .enemy = false, .mazeSize = 3});
        playFor(240.0);
        const nlohmann::json bot = botState();
        EXPECT_EQ(bot["outcome"], "won");
        EXPECT_EQ(bot["documentsLeft"], 0);
        EXPECT_GT(bot["time"].get<float>(), 1.0f) << "walked, not teleported";
        EXPECT_EQ(app->log().errors(), 0);
        stop();
    }
}

// A player who only presses start is found where they stand: every level's
// patrol reaches the start, within a minute and a half of play.
TEST_F(AutoplayRun, StandingStillLosesInEveryLevel)
{
    for (int level : kLevels)
    {
        SCOPED_TRACE("scene " + std::to_string(level));
        start({.scene = level, .autoplay = false, .enemy = true, .mazeSize = 2});
        pressStart();
        playFor(90.0);
        const GameManager* game = GameManager::instance.get();
        ASSERT_NE(game, nullptr);
        EXPECT_TRUE(game->isPlayerDead);
        EXPECT_FALSE(game->isPlayerWin);
        stop();
    }
}

// Small mazes over many seeds, larger ones over a few: each run builds and
// bakes its maze, and the big ones cost most. autoplay_bench plays all six
// sizes over 50 seeds.
TEST_F(AutoplayRun, WinsEveryMazeWithoutTheEnemy)
{
    struct Sweep
    {
        int size;
        int seeds;
    };
    start({.scene = BuildIndex::Maze, .autoplay = true, .enemy = false, .mazeSize = 1});
    // One process, the maze loaded again for each seed, as the result
    // screens reload it.
    for (const Sweep sweep : {Sweep{1, 50}, Sweep{2, 50}, Sweep{3, 10}, Sweep{4, 5}, Sweep{5, 1}, Sweep{6, 1}})
        for (int seed = 1; seed <= sweep.seeds; ++seed)
        {
            SCOPED_TRACE("size " + std::to_string(sweep.size) + " seed " + std::to_string(seed));
            Random::setSeed(uint64_t(seed));
            GameplayWaveSimulator::mazeSize = sweep.size;
            app->runtime()->scenes().loadSceneNow(BuildIndex::Maze);
            playFor(60.0 * sweep.size);
            const nlohmann::json bot = botState();
            EXPECT_EQ(bot["outcome"], "won") << bot.dump();
            if (HasFailure())
                return;
        }
}

TEST_F(AutoplayRun, TheExecutableReportsTheBotInTheDump)
{
    const std::string command = "HUSHFALL_ASSET_DIR='" HF_TEST_ASSET_DIR "' '" HF_HUSHFALL_EXE "' --headless --scene " +
                                std::to_string(BuildIndex::Tutorial) +
                                " --autoplay --no-enemy --seconds 90 --data-dir '" + dir.file("data") + "' --dump '" +
                                dir.file("dump.json") + "' >/dev/null 2>&1";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
    const nlohmann::json bot = nlohmann::json::parse(readFile(dir.file("dump.json")))["state"]["AutoplayBot"];
    EXPECT_EQ(bot["outcome"], "won");
    EXPECT_EQ(bot["documentsLeft"], 0);
    EXPECT_TRUE(bot["target"].is_string());
    EXPECT_EQ(nlohmann::json::parse(readFile(dir.file("dump.json")))["state"]["SpawnNPCManager.npcIndex"], -1);
}

} // namespace
} // namespace hf::test

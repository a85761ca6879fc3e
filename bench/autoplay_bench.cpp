// How long the autoplay player takes to win each level with the enemy left
// out, in game seconds (counter game_s), and what that costs in wall time.
// The maze is the default size 2 and size 6, one seed.
#include "app/App.h"
#include "frontend/BuildIndex.h"
#include "level/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "player/AutoplayBot.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace
{

constexpr double kLimitSeconds = 600.0;

struct TempDir
{
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("hf_autoplay_bench_" + std::to_string(::getpid()));
    TempDir() { std::filesystem::create_directories(path); }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// [in] mazeSize: 0 for the laid-out levels.
void runLevel(benchmark::State& state, int scene, int mazeSize)
{
    hf::Log::setEchoLevel(hf::LogLevel::Error);
    TempDir dir;
    double gameSeconds = 0.0;
    bool won = true;
    for (auto _ : state)
    {
        hf::CommandLine options;
        options.headless = true;
        options.scene = std::to_string(scene);
        options.seed = 1;
        options.autoplay = true;
        options.noEnemy = true;
        if (mazeSize > 0)
            options.mazeSize = mazeSize;
        options.dataDir = (dir.path / "data").string();
        std::ostringstream out;
        hf::Application app(options, out);
        if (!app.start())
        {
            state.SkipWithError(app.failure().c_str());
            return;
        }
        const hf::AutoplayBot* bot = nullptr;
        while (app.runtime()->clock().unscaledTimeAsDouble() < kLimitSeconds && app.step())
        {
            bot = app.runtime()->scenes().activeScene()->findObjectOfType<hf::AutoplayBot>();
            if (bot && bot->outcome() != "running")
                break;
        }
        won = won && bot && bot->outcome() == "won";
        gameSeconds = bot ? bot->playSeconds() : kLimitSeconds;
        app.finish();
    }
    state.counters["game_s"] = gameSeconds;
    state.counters["won"] = won ? 1.0 : 0.0;
    hf::Log::setEchoLevel(hf::LogLevel::Info);
}

} // namespace

static void BM_AutoplayTutorial(benchmark::State& state) { runLevel(state, hf::BuildIndex::Tutorial, 0); }
static void BM_AutoplaySewer(benchmark::State& state) { runLevel(state, hf::BuildIndex::Sewer, 0); }
static void BM_AutoplayBasement(benchmark::State& state) { runLevel(state, hf::BuildIndex::Basement, 0); }
static void BM_AutoplayMaze(benchmark::State& state) { runLevel(state, hf::BuildIndex::Maze, int(state.range(0))); }
BENCHMARK(BM_AutoplayTutorial)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoplaySewer)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoplayBasement)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoplayMaze)->Arg(2)->Arg(6)->Iterations(1)->Unit(benchmark::kMillisecond);

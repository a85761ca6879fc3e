// How long the autoplay player takes to win each level with the enemy left
// out, in game seconds (counter game_s), and what that costs in wall time.
// The maze is the default size 2 and size 6, one seed; the sweep plays each
// maze size over 50 seeds and counts the wins (won of runs).
#include "app/App.h"
#include "app/ProcessStatics.h"
#include "BenchTempDir.h"
#include "frontend/BuildIndex.h"
#include "level/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "player/AutoplayBot.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
using hf::bench::TempDir;

// Measured on the application's unscaled clock, not in wall time; it ends a run that the player
// neither wins nor loses.
constexpr double kLimitSeconds = 600.0;

// A non-empty error means the application did not start; the other fields then keep their
// defaults.
struct Result
{
    bool won = false;
    double gameSeconds = 0.0;
    std::string error;
};

// [in] mazeSize: 0 for the laid-out levels.
Result play(const TempDir& dir, int scene, int mazeSize, uint64_t seed);

// Plays with seed 1 throughout. One lost run makes the won counter 0 for good, while game_s comes
// from the last run.
void runLevel(benchmark::State& state, int scene, int mazeSize)
{
    TempDir dir("hf_autoplay_bench");
    double gameSeconds = 0.0;
    bool won = true;
    for (auto _ : state)
    {
        const Result r = play(dir, scene, mazeSize, 1);
        if (!r.error.empty())
        {
            state.SkipWithError(r.error.c_str());
            return;
        }
        won = won && r.won;
        gameSeconds = r.gameSeconds;
    }
    state.counters["game_s"] = gameSeconds;
    state.counters["won"] = won ? 1.0 : 0.0;
}

// Seeds run from 1 to 50, so a sweep can be repeated exactly. The tallies span all iterations; the
// single iteration registered below keeps won a count out of 50.
void runMazeSweep(benchmark::State& state)
{
    const int size = int(state.range(0));
    constexpr int kSeeds = 50;
    TempDir dir("hf_autoplay_bench");
    int won = 0;
    double longest = 0.0;
    for (auto _ : state)
        for (int seed = 1; seed <= kSeeds; ++seed)
        {
            const Result r = play(dir, hf::BuildIndex::Maze, size, uint64_t(seed));
            won += r.won ? 1 : 0;
            longest = std::max(longest, r.gameSeconds);
        }
    state.counters["won"] = won;
    state.counters["runs"] = kSeeds;
    state.counters["longest_game_s"] = longest;
}

// Plays one level from start to finish in an application of its own. The inner block destroys that
// application before the process statics are reset, so nothing of it is still alive by then.
Result play(const TempDir& dir, int scene, int mazeSize, uint64_t seed)
{
    hf::Log::setEchoLevel(hf::LogLevel::Error);
    Result result;
    {
        hf::CommandLine options;
        options.headless = true;
        options.scene = std::to_string(scene);
        options.seed = seed;
        options.autoplay = true;
        options.noEnemy = true;
        // Size 0 leaves the option unset, so the application's own default holds.
        if (mazeSize > 0)
            options.mazeSize = mazeSize;
        options.dataDir = (dir.path / "data").string();
        std::ostringstream out;
        // The application writes to this stream, which is dropped, so its text does not mix with
        // the benchmark's table.
        hf::Application app(options, out);
        if (!app.start())
        {
            result.error = app.failure();
            return result;
        }
        const hf::AutoplayBot* bot = nullptr;
        // Ends at the time limit, when the application stops stepping, or once the player reports
        // an outcome. The player is looked up anew after each step, because the active scene can
        // change and may not hold one yet.
        while (app.runtime()->clock().unscaledTimeAsDouble() < kLimitSeconds && app.step())
        {
            bot = app.runtime()->scenes().activeScene()->findObjectOfType<hf::AutoplayBot>();
            if (bot && bot->outcome() != "running")
                break;
        }
        result.won = bot && bot->outcome() == "won";
        // A run in which no player was found counts as a loss of full length, 600 s.
        result.gameSeconds = bot ? bot->playSeconds() : kLimitSeconds;
        app.finish();
    }
    // Each run starts from a fresh process, as the runner's do.
    hf::resetProcessStatics();
    hf::Log::setEchoLevel(hf::LogLevel::Info);
    return result;
}

} // namespace

static void BM_AutoplayTutorial(benchmark::State& state) { runLevel(state, hf::BuildIndex::Tutorial, 0); }
static void BM_AutoplaySewer(benchmark::State& state) { runLevel(state, hf::BuildIndex::Sewer, 0); }
static void BM_AutoplayBasement(benchmark::State& state) { runLevel(state, hf::BuildIndex::Basement, 0); }
static void BM_AutoplayMaze(benchmark::State& state) { runLevel(state, hf::BuildIndex::Maze, int(state.range(0))); }
// One iteration plays a whole level, and the fixed seed makes repeats pointless for the game time.
BENCHMARK(BM_AutoplayTutorial)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoplaySewer)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoplayBasement)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoplayMaze)->Arg(2)->Arg(6)->Iterations(1)->Unit(benchmark::kMillisecond);
static void BM_AutoplayMazeSweep(benchmark::State& state) { runMazeSweep(state); }
// Registers six benchmarks, for maze sizes 1 to 6, of 50 games each.
BENCHMARK(BM_AutoplayMazeSweep)->DenseRange(1, 6)->Iterations(1)->Unit(benchmark::kMillisecond);

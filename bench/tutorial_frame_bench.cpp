// One whole frame of the tutorial in play, as the headless runner steps it:
// the player walking up and down the start room under a script, the enemy
// patrolling its hall, the HUD, collectibles and physics. Counters carry the
// median, p90 and p99 of the frame in microseconds.
#include "BenchStats.h"
#include "BenchTempDir.h"

#include "app/App.h"
#include "frontend/BuildIndex.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace
{
using namespace hf::bench;

constexpr double kPlayFrom = 5.5;      // seconds: the intro is over, the player walks
constexpr double kScriptSeconds = 120; // longer than any run of the benchmark

// Ends the tour, then walks south and north in turn, a second each.
std::string walkingScript()
{
    std::ostringstream s;
    s << "0.5 click StartButton\n";
    bool south = true;
    for (double t = 5.0; t < kScriptSeconds; t += 1.0, south = !south)
    {
        const char* key = south ? "D" : "A";
        s << t << " key_down " << key << "\n" << t + 0.95 << " key_up " << key << "\n";
    }
    return s.str();
}

} // namespace

static void BM_TutorialFrame(benchmark::State& state)
{
    hf::Log::setEchoLevel(hf::LogLevel::Warning);
    TempDir dir("hf_tutorial_bench");
    const auto script = dir.path / "walk.txt";
    std::ofstream(script) << walkingScript();

    hf::CommandLine options;
    options.headless = true;
    options.scene = std::to_string(hf::BuildIndex::Tutorial);
    options.seed = 1;
    options.seconds = kScriptSeconds;
    options.dataDir = (dir.path / "data").string();
    options.inputScript = script.string();
    std::ostringstream out;
    hf::Application app(options, out);
    if (!app.start())
    {
        state.SkipWithError(app.failure().c_str());
        return;
    }
    while (app.runtime()->clock().unscaledTimeAsDouble() < kPlayFrom && app.step())
    {}

    std::vector<double> samples;
    for (auto _ : state)
    {
        const auto t = Wall::now();
        if (!app.step())
        {
            state.SkipWithError("the run ended early");
            break;
        }
        samples.push_back(usSince(t));
    }
    state.counters["median_us"] = percentile(samples, 0.5);
    state.counters["p90_us"] = percentile(samples, 0.9);
    state.counters["p99_us"] = percentile(samples, 0.99);
    app.finish();
    hf::Log::setEchoLevel(hf::LogLevel::Info);
}
// 20 s of play at 60 frames a second.
BENCHMARK(BM_TutorialFrame)->Iterations(1200)->Unit(benchmark::kMicrosecond);

// Start of the runner to the end of its first frame: runtime, services
// (preferences opened from disk, device, dump registry, display), scene
// list, the scene, one frame. Headless, the launch scene: under 50 ms; the
// tutorial under 80 ms headless and 300 ms in a window (which needs a
// display: run under xvfb-run, it reports an error without one).
#include "app/App.h"

#include "platform/core/Log.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace
{

std::filesystem::path benchDataDir()
{
    return std::filesystem::temp_directory_path() / ("hf_startup_bench_" + std::to_string(::getpid()));
}

void runnerStartup(benchmark::State& state, const char* scene, bool headless = true)
{
    hf::Log::setEchoLevel(hf::LogLevel::Warning);
    const auto dir = benchDataDir();
    std::ostringstream out;
    hf::CommandLine options;
    options.headless = headless;
    options.scene = scene;
    options.frames = 1;
    options.dataDir = dir.string();
    for (auto _ : state)
    {
        auto app = std::make_unique<hf::Application>(options, out);
        if (!app->start())
        {
            state.SkipWithError(app->failure().c_str());
            break;
        }
        app->step();
        state.PauseTiming();
        app->finish();
        app.reset();
        state.ResumeTiming();
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    hf::Log::setEchoLevel(hf::LogLevel::Info);
}

void BM_StartupToFirstFrame_Launch(benchmark::State& state) { runnerStartup(state, "Launch"); }
void BM_StartupToFirstFrame_Demo(benchmark::State& state) { runnerStartup(state, "demo"); }
void BM_StartupToFirstFrame_Tutorial(benchmark::State& state) { runnerStartup(state, "3"); }
void BM_StartupToFirstFrame_TutorialWindowed(benchmark::State& state) { runnerStartup(state, "3", false); }

} // namespace

BENCHMARK(BM_StartupToFirstFrame_Launch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupToFirstFrame_Demo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupToFirstFrame_Tutorial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupToFirstFrame_TutorialWindowed)->Unit(benchmark::kMillisecond)->Iterations(5);

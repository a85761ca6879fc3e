// Start of the headless runner to the end of its first frame: runtime,
// services (preferences opened from disk, device, dump registry, display),
// scene list, launch scene, one frame. Target: under 50 ms.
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

void runnerStartup(benchmark::State& state, const char* scene)
{
    hf::Log::setEchoLevel(hf::LogLevel::Warning);
    const auto dir = benchDataDir();
    std::ostringstream out;
    hf::CommandLine options;
    options.headless = true;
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

} // namespace

BENCHMARK(BM_StartupToFirstFrame_Launch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupToFirstFrame_Demo)->Unit(benchmark::kMillisecond);

// The laid-out levels as the headless runner plays them: the time
// from the start of the load to the first frame of the intro tour, the
// navigation bake of the level, and one whole frame while the enemy chases
// the player (median, p90 and p99 in microseconds). Argument: build index.
#include "BenchStats.h"
#include "BenchTempDir.h"

#include "app/App.h"
#include "enemy/NPC_Behave.h"
#include "frontend/BuildIndex.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/CharacterController.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace
{
using namespace hf::bench;

constexpr double kPlayFrom = 5.5; // seconds: the tour is over, play has begun

// The player held five metres in front of the enemy: he sees him and
// chases, and never comes near enough to end the chase with a kill.
void standBeforeTheEnemy(hf::Scene& scene)
{
    hf::NPC_Behave* enemy = hf::NPC_Behave::instance.get();
    hf::GameObject* player = scene.find("Player");
    if (!enemy || !player)
        return;
    const hf::Transform& e = enemy->transform();
    const hf::Vec3 at = e.position() + e.forward() * 5.0f + hf::Vec3{0, 0.1f, 0};
    if (auto* cc = player->getComponent<hf::CharacterController>())
        cc->setEnabled(false);
    player->transform().setPosition(at);
    if (auto* cc = player->getComponent<hf::CharacterController>())
        cc->setEnabled(true);
}

} // namespace

static void BM_LevelChaseFrame(benchmark::State& state)
{
    hf::Log::setEchoLevel(hf::LogLevel::Warning);
    TempDir dir("hf_levels_bench");
    const auto script = dir.path / "start.txt";
    std::ofstream(script) << "0.5 click StartButton\n";

    hf::CommandLine options;
    options.headless = true;
    options.scene = std::to_string(state.range(0));
    options.seed = 1;
    options.seconds = 600;
    options.dataDir = (dir.path / "data").string();
    options.inputScript = script.string();
    std::ostringstream out;
    const auto loadStart = Wall::now();
    hf::Application app(options, out);
    if (!app.start() || !app.step())
    {
        state.SkipWithError(app.failure().c_str());
        return;
    }
    state.counters["load_to_first_frame_ms"] = msSince(loadStart);
    hf::Scene& scene = *app.runtime()->scenes().activeScene();
    if (hf::GameObject* nav = scene.find("NavMesh"))
    {
        const auto bake = Wall::now();
        nav->getComponent<hf::NavMeshSurface>()->buildNavMesh();
        state.counters["nav_bake_ms"] = msSince(bake);
    }
    while (app.runtime()->clock().unscaledTimeAsDouble() < kPlayFrom && app.step())
    {}
    standBeforeTheEnemy(scene);

    std::vector<double> samples;
    int chasing = 0;
    for (auto _ : state)
    {
        const auto t = Wall::now();
        if (!app.step())
        {
            state.SkipWithError("the run ended early");
            break;
        }
        samples.push_back(usSince(t));
        if (hf::NPC_Behave* enemy = hf::NPC_Behave::instance.get(); enemy && enemy->isChasing)
            ++chasing;
        standBeforeTheEnemy(scene);
    }
    state.counters["median_us"] = percentile(samples, 0.5);
    state.counters["p90_us"] = percentile(samples, 0.9);
    state.counters["p99_us"] = percentile(samples, 0.99);
    state.counters["chasing_share"] = samples.empty() ? 0.0 : double(chasing) / double(samples.size());
    app.finish();
    hf::Log::setEchoLevel(hf::LogLevel::Info);
}
// 10 s of play at 60 frames a second in each level.
BENCHMARK(BM_LevelChaseFrame)
    ->Arg(hf::BuildIndex::Tutorial)
    ->Arg(hf::BuildIndex::Sewer)
    ->Arg(hf::BuildIndex::Basement)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

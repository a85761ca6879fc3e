// One frame of the framework's first-person player as the runtime steps it:
// the template's player on a floor with a few walls, walking in a circle
// while it looks around, crouching and running now and then, with its
// camera springs, look, field of view, view height and vitals. Nothing
// else is in the scene, so the frame is the player's own cost plus the
// runtime's and the physics step's. Counters carry the median, p90 and p99
// of the frame in microseconds.
#include "BenchStats.h"

#include "content/kit/Pieces.h"
#include "content/sandbox/FrameworkPlayerTemplate.h"
#include "framework/core/Player.h"
#include "framework/player/PlayerInput_PC.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
using namespace hf::bench;

void buildGround(hf::Scene& s)
{
    hf::GameObject& floor = hf::kit::object(s, "Floor", nullptr, {0, -0.5f, 0});
    hf::kit::solid(floor, {80, 1, 80});
    for (int i = 0; i < 4; ++i)
    {
        const float a = float(i) * 1.5708f;
        hf::GameObject& wall = hf::kit::object(s, "Wall", nullptr, {std::sin(a) * 12, 1.5f, std::cos(a) * 12});
        hf::kit::solid(wall, {3, 3, 3});
    }
}

// Input as a player gives it: forward with a steady turn, a look wobble, and
// every few seconds a crouch or a run.
void steer(Travane::Player& p, int frame)
{
    const float t = float(frame) / 60.0f;
    p.MoveInput.Set({0.3f * std::sin(t * 0.7f), 1.0f});
    p.LookInput.Set({0.6f + 0.4f * std::sin(t * 2.0f), 0.2f * std::sin(t * 1.3f)});
    const int second = frame / 60;
    if (frame % 60 == 0 && second % 6 == 2)
        p.Crouch.TryStart();
    if (frame % 60 == 0 && second % 6 == 4)
    {
        p.Crouch.TryStop();
        p.Run.TryStart();
    }
    if (frame % 60 == 0 && second % 6 == 0)
        p.Run.ForceStop();
}

} // namespace

static void BM_FrameworkPlayerFrame(benchmark::State& state)
{
    hf::Log::setEchoLevel(hf::LogLevel::Warning);
    hf::Runtime rt;
    hf::FrameworkPlayerObjects player;
    rt.scenes().registerScene({"framework-player-bench", -1, [&](hf::Scene& s) {
                                   buildGround(s);
                                   player = hf::buildFrameworkPlayer(s, {});
                                   // The motor's, not the keyboard's, input.
                                   player.input->setEnabled(false);
                               }});
    rt.scenes().loadSceneNow("framework-player-bench");
    int frame = 0;
    for (; frame < 120; ++frame) // settle, blend the sensitivity in
    {
        steer(*player.player, frame);
        rt.frame(1.0 / 60.0);
    }

    std::vector<double> samples;
    for (auto _ : state)
    {
        steer(*player.player, frame++);
        const auto t = Wall::now();
        rt.frame(1.0 / 60.0);
        samples.push_back(usSince(t));
    }
    state.counters["median_us"] = percentile(samples, 0.5);
    state.counters["p90_us"] = percentile(samples, 0.9);
    state.counters["p99_us"] = percentile(samples, 0.99);
    hf::Log::setEchoLevel(hf::LogLevel::Info);
}
// 30 s of play at 60 frames a second.
BENCHMARK(BM_FrameworkPlayerFrame)->Iterations(1800)->Unit(benchmark::kMicrosecond);

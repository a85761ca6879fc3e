// Per-frame cost of the scene runtime, and template instantiation.
#include "platform/core/Runtime.h"

#include <benchmark/benchmark.h>

using namespace hf;

namespace
{
struct Spinner : Component
{
    float angle = 0;
    void update() override { angle += time().deltaTime(); }
};

struct Idle : Component
{};

void setUpScene(Runtime& rt)
{
    rt.scenes().registerScene({"bench", -1, {}});
    rt.scenes().loadSceneNow("bench");
}
} // namespace

// A frame of 10,000 objects with one per-frame component each.
static void BM_FrameWith10kUpdaters(benchmark::State& state)
{
    Runtime rt;
    setUpScene(rt);
    Scene& scene = *rt.scenes().activeScene();
    for (int i = 0; i < 10000; ++i)
        scene.createObject("o").addComponent<Spinner>();
    rt.frame(1.0 / 60.0);
    for (auto _ : state)
        rt.frame(1.0 / 60.0);
    // Reported as time per callback.
    state.counters["per_callback"] = benchmark::Counter(double(state.iterations()) * 10000.0,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWith10kUpdaters)->Unit(benchmark::kMicrosecond);

// Instantiate and destroy a 10-object template (root + 9 children, a
// component on each).
static void BM_InstantiateAndDestroy10(benchmark::State& state)
{
    Runtime rt;
    setUpScene(rt);
    Scene& scene = *rt.scenes().activeScene();
    ObjectTemplate recipe{"prop", [](GameObject& root) {
                              root.addComponent<Idle>();
                              for (int i = 0; i < 9; ++i)
                                  root.scene().createObject("part", &root.transform()).addComponent<Idle>();
                          }};
    for (auto _ : state)
    {
        GameObject& o = scene.instantiate(recipe, {1, 2, 3}, Quat::identity());
        scene.destroy(o);
        rt.flushDestroyed();
    }
}
BENCHMARK(BM_InstantiateAndDestroy10)->Unit(benchmark::kMicrosecond);

// Empty frame: the fixed overhead of the loop itself.
static void BM_EmptyFrame(benchmark::State& state)
{
    Runtime rt;
    setUpScene(rt);
    for (auto _ : state)
        rt.frame(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kNanosecond);

// Cost of the framework's event primitives and springs: notifications run
// every frame for dozens of bus members, so they must not allocate.
#include "framework/core/Activity.h"
#include "framework/core/Message.h"
#include "framework/core/Spring.h"
#include "framework/core/Value.h"
#include "framework/items/ItemDatabaseText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

struct Listener
{
    float sum = 0.0f;
    void On_Value(float v) { sum += v; }
    void On_Event() { sum += 1.0f; }
    bool Try_Start() { return true; }
};

void BM_ValueSetWithListeners(benchmark::State& state)
{
    std::vector<Listener> listeners(std::size_t(state.range(0)));
    Travane::Value<float> v;
    for (auto& l : listeners)
        v.AddChangeListener({&l, &Listener::On_Value});
    float x = 0.0f;
    for (auto _ : state)
    {
        v.Set(x += 1.0f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ValueSetWithListeners)->Arg(1)->Arg(8)->Arg(32);

void BM_ActivityStartStop(benchmark::State& state)
{
    Listener l;
    Travane::Activity<> a;
    a.SetStartTryer({&l, &Listener::Try_Start});
    a.SetStopTryer({&l, &Listener::Try_Start});
    a.AddStartListener({&l, &Listener::On_Event});
    a.AddStopListener({&l, &Listener::On_Event});
    for (auto _ : state)
    {
        a.TryStart();
        a.TryStop();
    }
    benchmark::DoNotOptimize(l.sum);
}
BENCHMARK(BM_ActivityStartStop);

void BM_MessageSend(benchmark::State& state)
{
    std::vector<Listener> listeners(std::size_t(state.range(0)));
    Travane::Message<float> m;
    for (auto& l : listeners)
        m.AddListener({&l, &Listener::On_Value});
    for (auto _ : state)
        m.Send(1.0f);
    benchmark::DoNotOptimize(listeners[0].sum);
}
BENCHMARK(BM_MessageSend)->Arg(1)->Arg(8)->Arg(32);

// One physics step and one frame step of a spring with a pending distributed force.
void BM_SpringSteps(benchmark::State& state)
{
    Travane::Spring s(Travane::Spring::Type::DontUpdate, {});
    s.Adjust(Travane::Spring::Data::Default());
    int i = 0;
    for (auto _ : state)
    {
        if (++i % 50 == 0)
            s.AddForce({1.0f, 0.5f, -0.25f}, 20);
        s.PhysicsStep();
        s.FrameStep(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(s.Position());
}
BENCHMARK(BM_SpringSteps);

// Loading an item database of n items, 100 to a category, each with
// properties, every fourth naming an earlier item as its ammunition; with
// stored ids, or with ids drawn at load. Loading must grow linearly with the
// item count.
std::string ItemDatabaseText(int items, bool storedIds)
{
    std::string text = "define \"Ammo\" Integer\ndefine \"Ammo Type\" ItemId\ndefine \"Weight\" Float\n";
    for (int i = 0; i < items; ++i)
    {
        if (i % 100 == 0)
            text += "category \"C" + std::to_string(i / 100) + "\"\n";
        text += "item \"Item " + std::to_string(i) + "\"\n";
        if (storedIds)
            text += "    id " + std::to_string(1000 + i) + "\n";
        text += "    stack 10\n    property \"Ammo\" 12\n    property \"Weight\" random 0.5 2\n";
        if (i % 4 == 3)
            text += "    property \"Ammo Type\" item \"Item " + std::to_string(i - 3) + "\"\n";
    }
    return text;
}

void BM_ItemDatabaseLoad(benchmark::State& state)
{
    const std::string text = ItemDatabaseText(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
    {
        auto db = Travane::ParseItemDatabase(text, "bench");
        benchmark::DoNotOptimize(db.get());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ItemDatabaseLoad)
    ->ArgsProduct({{2500, 5000, 10000, 20000}, {1, 0}})
    ->ArgNames({"items", "storedIds"})
    ->Unit(benchmark::kMillisecond);

} // namespace

// Frames per second of the offscreen GL renderer (Mesa's software rasteriser
// on machines without a GPU): a test scene of about 2,000 boxes in 8
// materials, 4 lights, vignette and one outlined object, and the tutorial's
// opening view, both at 1280×720.
#include "app/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderSettings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace
{

using namespace hf;

// Processor time of every thread of the process (the software rasteriser
// draws on several), in milliseconds: steadier than frame rate on a busy machine.
double processCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // A timeval splits time into whole seconds and microseconds: 1 s and 500000 us give 1500 ms.
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) * 1e-3; };
    // User and system time are added. As threads are summed, the result can grow faster than the
    // wall clock: two threads busy for 10 ms count as 20.
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// Used by the drawing and the CPU-only benchmark alike, so their figures refer to the same scene.
void buildScene(Scene& s, bool shadows)
{
    GameObject& cam = s.createObject("Camera");
    cam.transform().setPosition({0, 14, -30});
    cam.transform().lookAt({0, 0, 8});
    cam.addComponent<Camera>([](Camera& c) { c.farClipPlane = 120; });
    cam.addComponent<Vignette>();
    s.system<RenderSettings>().fog = true;

    std::vector<std::shared_ptr<Material>> mats;
    auto tex = ProceduralTextures::concrete(128, 5);
    for (int i = 0; i < 8; ++i)
        mats.push_back(Material::create("M" + std::to_string(i), Color(0.3f + 0.08f * float(i), 0.5f, 0.6f), tex));
    auto box = Meshes::unitBox();
    for (int i = 0; i < 2000; ++i)
    {
        // Lays the boxes out in 50 columns and 40 rows.
        int x = i % 50, z = i / 50;
        GameObject& o = s.createObject("Box");
        // Heights vary from 0.5 to 2.0 by a formula instead of random numbers, so the scene is the
        // same on every run.
        o.transform().setPosition({float(x) - 25.0f, 0.5f + float((x * 7 + z * 3) % 4) * 0.5f, float(z)});
        o.transform().setLocalScale({0.8f, 0.8f + float(i % 3) * 0.4f, 0.8f});
        o.addComponent<MeshRenderer>([&](MeshRenderer& r) {
            r.mesh = box;
            // Neighbouring boxes get different materials, while each of the eight is shared by 250
            // boxes.
            r.setSharedMaterial(mats[size_t(i) % mats.size()]);
        });
        // Column 25 of row 20, which is x = 0 and z = 20: on the camera's centre line, near the
        // middle of the grid.
        if (i == 1025)
            o.addComponent<Outline>([](Outline& ol) { ol.outlineColor = Color(0, 1, 0); });
    }
    struct L
    {
        LightType type;
        Vec3 pos;
        Color color;
    };
    for (L l :
         {L{LightType::Directional, {5, 20, -10}, Color(0.3f, 0.3f, 0.4f)},
          L{LightType::Spot, {0, 8, -12}, Color::white()}, L{LightType::Point, {-10, 3, 10}, Color(1, 0.5f, 0.2f)},
          L{LightType::Point, {12, 3, 25}, Color(0.4f, 0.6f, 1)}})
    {
        GameObject& o = s.createObject("Light");
        o.transform().setPosition(l.pos);
        o.transform().lookAt({0, 0, 10});
        o.addComponent<Light>([&](Light& light) {
            light.type = l.type;
            light.color = l.color;
            light.intensity = 2;
            light.range = 30;
            light.spotAngle = 50;
            // The argument switches the shadow of the spot light alone; the other three never cast
            // one.
            light.shadows = shadows && l.type == LightType::Spot;
        });
    }
}

void BM_RenderTestScene(benchmark::State& state)
{
    bool shadows = state.range(0) != 0;
    Runtime rt;
    DisplayConfig cfg;
    cfg.headless = false;
    cfg.offscreen = true;
    if (!installDisplay(rt, cfg))
    {
        // SkipWithError only marks the run as failed and does not leave the function, so the
        // return is needed.
        state.SkipWithError("no offscreen GL context");
        return;
    }
    // The scene callback captures shadows by reference. This works because shadows is declared
    // before the runtime and so outlives it.
    rt.scenes().registerScene({"bench", -1, [&](Scene& s) { buildScene(s, shadows); }});
    rt.scenes().loadSceneNow("bench");
    // Five untimed frames take the one-off costs of the first draws, and finishing them keeps
    // leftover work out of the first sample.
    for (int i = 0; i < 5; ++i)
        rt.frame(1.0 / 60);
    finishFrames(rt);
    for (auto _ : state)
    {
        rt.frame(1.0 / 60);
        // Inside the loop, so that each iteration pays for its own drawing and not just for
        // issuing it.
        finishFrames(rt);
    }
    DisplayStats s = displayStats(rt);
    // The library divides this by the elapsed time, which UseRealTime makes wall time: 300 frames
    // in 3 s report 100.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["batches"] = s.batches;
    state.counters["triangles"] = s.triangles;
    state.SetLabel(shadows ? "spot shadow on" : "no shadows");
}
BENCHMARK(BM_RenderTestScene)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// CPU side only: gathering, culling and batching the same scene, headless.
void BM_BuildRenderFrame(benchmark::State& state)
{
    Runtime rt;
    rt.scenes().registerScene({"bench", -1, [&](Scene& s) { buildScene(s, true); }});
    rt.scenes().loadSceneNow("bench");
    for (auto _ : state)
    {
        // The runtime is not advanced in this loop, so every iteration builds its frame from the
        // same unchanged scene.
        RenderFrame f = buildRenderFrame(rt, 1280, 720);
        benchmark::DoNotOptimize(f.opaque.data());
    }
}
BENCHMARK(BM_BuildRenderFrame)->Unit(benchmark::kMicrosecond);

} // namespace

// The tutorial as a player first sees it: the runner with an offscreen
// display, the tour skipped by the start button, the countdown over, then
// frames of the standing view at 1280×720.
void BM_TutorialOpeningView(benchmark::State& state)
{
    Log::setEchoLevel(LogLevel::Warning);
    // The process id in the name keeps two runs at the same time from sharing a directory.
    const auto dir = std::filesystem::temp_directory_path() / ("hf_render_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string script = (dir / "start.txt").string();
    // A screenshot event far in the future asks for pixels without taking one.
    std::ofstream(script) << "0.5 click StartButton\n100000 screenshot " << (dir / "never.png").string() << "\n";
    CommandLine options;
    options.headless = true;
    options.scene = "3";
    options.seed = 1;
    options.dataDir = dir.string();
    options.inputScript = script;
    std::ostringstream out;
    Application app(options, out);
    if (!app.start())
    {
        state.SkipWithError(app.failure().c_str());
        return;
    }
    // Runs to 7 s on the application's clock, well past the scripted click at 0.5 s. It stops
    // earlier if step returns false.
    while (app.runtime()->clock().time() < 7.0f && app.step())
    {}
    finishFrames(*app.runtime());
    // Taken after the pending frames are finished, so the start-up's processor time is not charged
    // to the measured frames.
    const double cpuBefore = processCpuMs();
    for (auto _ : state)
    {
        app.step();
        finishFrames(*app.runtime());
    }
    DisplayStats s = displayStats(*app.runtime());
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // 3000 ms over 100 frames give 30. With several threads drawing, this can be more than the
    // wall time of a frame. The lower bound of 1 rules out a division by zero.
    state.counters["cpu_ms_per_frame"] =
        (processCpuMs() - cpuBefore) / double(std::max<int64_t>(1, state.iterations()));
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["batches"] = s.batches;
    state.counters["triangles"] = s.triangles;
    app.finish();
    std::error_code ignored;
    // This overload reports errors through its argument instead of throwing, so a directory that
    // cannot be deleted does not end the run.
    std::filesystem::remove_all(dir, ignored);
    Log::setEchoLevel(LogLevel::Info);
}
// To reach 3 s the library may call the whole function again with more iterations, so each call
// sets up and removes its own directory.
BENCHMARK(BM_TutorialOpeningView)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

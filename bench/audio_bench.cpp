// Audio costs: mixing many sources, posting commands from the game thread,
// and synthesising the game's sounds the first time a scene asks for them.
#include <benchmark/benchmark.h>

#include <chrono>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/sounds/GameSounds.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SoundMaker.h"
#include "platform/audio/Synth.h"
#include "platform/core/Runtime.h"

using namespace hf;

namespace
{
AudioClipRef noiseClip(const char* name, int channels, int rate, float seconds, uint64_t seed)
{
    synth::Signal s = synth::noise(synth::NoiseColour::Pink, seconds * float(channels), seed, rate);
    return AudioClip::create(name, channels, rate, s.samples);
}

// 32 sources as a level has them: looping music and ambience in stereo,
// 3D loops at several distances, pitched one-shots on top.
void addPlayingSources(AudioEngine& engine, int count)
{
    AudioClipRef music = noiseClip("music", 2, 32000, 8.0f, 1);
    AudioClipRef drone = noiseClip("drone", 1, 48000, 5.0f, 2);
    AudioClipRef step = noiseClip("step", 1, 48000, 0.4f, 3);
    engine.setListenerPose({0, 1.7f, 0}, Quat::euler(0, 30, 0));
    for (int i = 0; i < count; ++i)
    {
        VoiceId v = engine.createVoice();
        engine.setClip(v, i % 4 == 0 ? music : drone);
        engine.setLoop(v, true);
        engine.setVolume(v, 0.5f);
        engine.setPitch(v, 0.8f + 0.02f * float(i % 20));
        if (i % 4 != 0)
        {
            engine.setSpatialBlend(v, 1.0f);
            engine.setPosition(v, {float(i % 7) - 3.0f, 0.0f, float(i)});
        }
        engine.play(v);
        if (i % 2 == 0)
            engine.playOneShot(v, step, 0.7f);
    }
}
} // namespace

// One second of output, in device-sized blocks. 5 % of a core is 50 ms.
static void BM_MixOneSecond(benchmark::State& state)
{
    AudioEngine engine;
    addPlayingSources(engine, int(state.range(0)));
    constexpr int block = 512;
    std::vector<float> out(block * 2);
    for (auto _ : state)
    {
        for (int done = 0; done < 48000; done += block)
        {
            engine.render(out.data(), block);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.counters["sources"] = double(state.range(0));
    // Seconds of audio mixed per second of one core: 20 or more is under 5 %.
    state.counters["x_realtime"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixOneSecond)->Arg(32)->Arg(64)->Unit(benchmark::kMillisecond);

// What the game thread pays to post one frame's worth of commands.
static void BM_Post1000Commands(benchmark::State& state)
{
    AudioEngine engine;
    AudioClipRef clip = noiseClip("clip", 1, 48000, 0.5f, 4);
    std::vector<VoiceId> voices;
    for (int i = 0; i < 50; ++i)
    {
        voices.push_back(engine.createVoice());
        engine.setClip(voices.back(), clip);
    }
    engine.update(0.0f);
    for (auto _ : state)
    {
        for (int i = 0; i < 1000; ++i)
        {
            VoiceId v = voices[std::size_t(i % 50)];
            switch (i % 4)
            {
            case 0: engine.setPosition(v, {float(i), 0.0f, 1.0f}); break;
            case 1: engine.setVolume(v, 0.5f); break;
            case 2: engine.play(v); break;
            default: engine.setPitch(v, 1.1f); break;
            }
        }
        state.PauseTiming();
        engine.update(0.0f); // hand over and drop the batch, untimed
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Post1000Commands)->Unit(benchmark::kMicrosecond);

// Synthesis of one sound on first use, from a fresh runtime each time: the
// tutorial's longest (its music), its footsteps and one enemy's chase loop;
// and every sound the game has, the most a run could ever make.
static void synthesise(benchmark::State& state, const std::vector<std::string>& names)
{
    for (auto _ : state)
    {
        Runtime rt;
        for (const std::string& name : names)
            if (AudioClipRef clip = gameSound(rt, name))
                benchmark::DoNotOptimize(clip->pcm()); // the samples are made on first read
    }
}
static void BM_SynthesiseMusicWorld(benchmark::State& state) { synthesise(state, {"music_world"}); }
static void BM_SynthesiseFootsteps(benchmark::State& state)
{
    synthesise(state, {"footstep_concrete_1", "footstep_concrete_2", "footstep_concrete_3", "footstep_concrete_4"});
}
static void BM_SynthesiseChaseLoop(benchmark::State& state) { synthesise(state, {"Crazy_chase_loop"}); }
static void BM_SynthesiseEverySound(benchmark::State& state)
{
    Runtime rt;
    gameSound(rt, "breath");
    synthesise(state, rt.service<AudioService>()->sounds().names());
}
BENCHMARK(BM_SynthesiseMusicWorld)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SynthesiseFootsteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SynthesiseChaseLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SynthesiseEverySound)->Unit(benchmark::kMillisecond)->Iterations(3);

// What the game thread pays to have the tutorial's first two sounds made on
// the worker: the requests and a pump, against the wait for the worker.
static void BM_RequestTutorialSoundsFromTheWorker(benchmark::State& state)
{
    double waited = 0.0;
    std::vector<std::unique_ptr<Runtime>> done; // freed after the timing
    for (auto _ : state)
    {
        state.PauseTiming();
        Runtime& rt = *done.emplace_back(std::make_unique<Runtime>());
        const AudioClipRef sounds[] = {gameSound(rt, "music_intro"), gameSound(rt, "ambience_drone")};
        auto maker = std::make_unique<SoundMaker>(SoundMaker::Mode::Worker);
        state.ResumeTiming();
        for (const AudioClipRef& clip : sounds)
            maker->request(clip, true);
        maker->pump();
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        maker->finish();
        waited += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        maker.reset();
        state.ResumeTiming();
    }
    state.counters["worker_ms"] = benchmark::Counter(waited / double(state.iterations()));
}
BENCHMARK(BM_RequestTutorialSoundsFromTheWorker)->Unit(benchmark::kMicrosecond)->Iterations(5);

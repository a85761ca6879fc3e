// Audio costs: mixing many sources, posting commands from the game thread,
// and synthesising the sound catalogue at start-up.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/SoundCatalogue.h"
#include "platform/audio/Synth.h"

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

// Every catalogue sound, on one thread and spread over four.
static void BM_SynthesiseCatalogue(benchmark::State& state)
{
    for (auto _ : state)
    {
        SoundCatalogue c = SoundCatalogue::generate(1, int(state.range(0)));
        benchmark::DoNotOptimize(c.all().data());
    }
    state.counters["threads"] = double(state.range(0));
}
BENCHMARK(BM_SynthesiseCatalogue)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(3);

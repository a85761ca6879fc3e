#include "platform/audio/AudioService.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/StateDump.h"

namespace hf
{

AudioService::AudioService(Runtime& runtime, AudioEngineConfig config) : runtime_(runtime), engine_(config)
{
    if (!runtime.config().headless)
        engine_.openDevice();
}

AudioService::~AudioService()
{
    if (dumpId_ >= 0)
        if (auto* dump = runtime_.service<DumpRegistry>())
            dump->remove(dumpId_);
    engine_.closeDevice();
}

AudioEngine& AudioService::engineOf(Runtime& runtime)
{
    if (auto* service = runtime.service<AudioService>())
        return service->engine();
    return runtime.addService<AudioService>(runtime).engine();
}

const SoundCatalogue& AudioService::catalogue()
{
    if (!catalogue_)
    {
        auto start = std::chrono::steady_clock::now();
        int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
        catalogue_ = std::make_unique<SoundCatalogue>(SoundCatalogue::generate(runtime_.config().seed, threads));
        catalogueMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // No timing in the line: the log is part of the state dump, which
        // must be identical between runs. catalogueMilliseconds() has it.
        Log::info("Audio: " + std::to_string(catalogue_->all().size()) + " sounds synthesised");
    }
    return *catalogue_;
}

void AudioService::beginFrame()
{
    // The dump registry may be added after this service.
    if (!dumpTried_)
        registerDump();
}

void AudioService::endFrame() { engine_.update(runtime_.clock().unscaledDeltaTime()); }

void AudioService::onQuit() { engine_.closeDevice(); }

void AudioService::registerDump()
{
    dumpTried_ = true;
    auto* dump = runtime_.service<DumpRegistry>();
    if (!dump)
        return;
    dumpId_ = dump->addStateContributor([this](nlohmann::json& state) {
        AudioSnapshot snap = engine_.snapshot();
        nlohmann::json voices = nlohmann::json::array();
        for (const AudioVoiceInfo& v : snap.voices)
            voices.push_back({{"clip", v.clip},
                              {"group", v.group},
                              {"gain", v.gain},
                              {"time", v.time},
                              {"loop", v.loop},
                              {"paused", v.paused},
                              {"oneShot", v.oneShot}});
        nlohmann::json mixer = nlohmann::json::object();
        for (const std::string& name : engine_.mixer().parameterNames())
        {
            float db = 0.0f;
            engine_.mixer().getFloat(name, db);
            mixer[name] = db;
        }
        state["audio"] = {{"listenerVolume", snap.listenerVolume},
                          {"device", snap.device},
                          {"mixer", mixer},
                          {"voices", voices}};
    });
}

} // namespace hf

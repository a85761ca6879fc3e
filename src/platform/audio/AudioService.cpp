/*
 * Ties the engine to the runtime: the first beginFrame looks for the dump registry, and each
 * endFrame passes the frame's unscaled time to the engine. Components get the engine through
 * engineOf, which creates the service when none is registered. A clip the sound registry hands out
 * is passed on to the engine for prefetching.
 */
#include "platform/audio/AudioService.h"

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/StateDump.h"

namespace hf
{

AudioService::AudioService(Runtime& runtime, AudioEngineConfig config)
    : runtime_(runtime), engine_(config), sounds_(runtime.config().seed)
{
    if (!runtime.config().headless)
        engine_.openDevice();
    // Every sound a scene takes as it is built starts being made then, so it
    // is ready (mostly) by the time it plays.
    sounds_.onHandOut([this](const AudioClipRef& clip) { engine_.prefetch(clip); });
}

AudioService::~AudioService()
{
    // The contributor captures this, so it has to leave the registry before the service goes.
    if (dumpId_ >= 0)
        if (auto* dump = runtime_.service<DumpRegistry>())
            dump->remove(dumpId_);
    // After onQuit, or in a headless run, no device is open here, so closeDevice has to accept
    // that.
    engine_.closeDevice();
}

AudioEngine& AudioService::engineOf(Runtime& runtime)
{
    if (auto* service = runtime.service<AudioService>())
        return service->engine();
    return runtime.addService<AudioService>(runtime).engine();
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
    // Marked before the lookup, so it is tried once only: the registry must be there by the first
    // beginFrame.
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
        // The names come from the mixer itself, so getFloat finds each one and its result needs no
        // check.
        for (const std::string& name : engine_.mixer().parameterNames())
        {
            float db = 0.0f;
            engine_.mixer().getFloat(name, db);
            mixer[name] = db;
        }
        state["audio"] = {
            {"listenerVolume", snap.listenerVolume}, {"device", snap.device}, {"mixer", mixer}, {"voices", voices}};
    });
}

} // namespace hf

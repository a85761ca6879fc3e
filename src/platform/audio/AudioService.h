#pragma once
// The audio engine as a runtime facility. Owns the runtime's AudioEngine
// (components reach it through engineOf); opens the sound
// device unless the runtime is headless (headless runs mix nothing and move
// every voice on by the frame time, so they stay deterministic); steps the
// engine at the end of every frame; puts what plays into the state dump
// under "audio"; and holds the registry of synthesised sounds. With a device
// open, a sound is made in the background from the moment a scene takes it;
// without one, only when something reads its samples.
#include <memory>

#include "platform/audio/AudioEngine.h"
#include "platform/audio/SoundRegistry.h"
#include "platform/core/Runtime.h"

namespace hf
{

class AudioService : public RuntimeService
{
public:
    explicit AudioService(Runtime& runtime, AudioEngineConfig config = {});
    ~AudioService() override;

    AudioEngine& engine() { return engine_; }
    // The runtime's engine; a runtime without audio gets a headless service
    // on first use, so components work in bare test runtimes too.
    static AudioEngine& engineOf(Runtime& runtime);
    // Seeded with the runtime's seed.
    SoundRegistry& sounds() { return sounds_; }

    void beginFrame() override;
    void endFrame() override;
    void onQuit() override;

private:
    void registerDump();

    Runtime& runtime_;
    AudioEngine engine_;
    SoundRegistry sounds_;
    int dumpId_ = -1;
    bool dumpTried_ = false;
};

} // namespace hf

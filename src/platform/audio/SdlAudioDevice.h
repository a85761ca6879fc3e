#pragma once
// The system's sound output through SDL: float32 stereo at the engine's
// rate, pulled by SDL's audio thread, which calls `render` for each buffer.
// SDL converts when the hardware wants another format.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace hf
{

class SdlAudioDevice
{
public:
    using Render = std::function<void(float* out, int frames)>;

    // None, with [out] error saying why, when no output could be opened.
    static std::unique_ptr<SdlAudioDevice> open(int sampleRate, int framesPerBuffer, Render render, std::string& error);
    // Stops the callback (waiting for a running one to return) and closes.
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    const std::string& driverName() const { return driver_; }

private:
    SdlAudioDevice() = default;
    static void callback(void* self, uint8_t* stream, int bytes);

    uint32_t device_ = 0;
    Render render_;
    std::string driver_;
};

} // namespace hf

/*
 * Opens the default SDL output and forwards its buffer callback to the stored render function,
 * holding one reference on SDL's audio subsystem from open() to destruction.
 */
#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>

namespace hf
{

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(int sampleRate, int framesPerBuffer, Render render,
                                                     std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        error = std::string("SDL audio could not start: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    device->render_ = std::move(render);

    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = Uint16(framesPerBuffer);
    want.callback = &SdlAudioDevice::callback;
    // The object lives on the heap, so this pointer stays valid when the unique_ptr is moved.
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // The last 0 allows no format changes, so the callback can count on float stereo.
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->device_ == 0)
    {
        error = std::string("no sound output could be opened: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (const char* driver = SDL_GetCurrentAudioDriver())
        device->driver_ = driver;
    // SDL opens devices paused; the callback starts only here, once everything is set.
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice()
{
    if (device_ == 0)
        return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::callback(void* self, uint8_t* stream, int bytes)
{
    auto* device = static_cast<SdlAudioDevice*>(self);
    // A stereo float frame is 8 bytes, so 4096 bytes are 512 frames.
    device->render_(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

} // namespace hf

#pragma once
// The ears of the scene, on the active camera: every frame it hands its
// object's position and orientation to the mix. With several enabled, the
// one enabled last is heard (and a warning says so). The global output
// volume lives here too, as in the game's code: 1 = normal, 0 = silence.
#include "platform/core/Component.h"

namespace hf
{

class AudioEngine;

class AudioListener : public Component
{
    HF_COMPONENT(AudioListener)
public:
    static float volume(Runtime& runtime);
    static void setVolume(Runtime& runtime, float volume);

    void awake() override;
    void onEnable() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    void sendPose();

    AudioEngine* engine_ = nullptr;
    int claim_ = 0;
};

} // namespace hf

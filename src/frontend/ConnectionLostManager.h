#pragma once
// Covers the screen with the connection-lost panel when the device reports
// no network, playing the warning once per loss. The panel stays up until
// the player presses try again with the network back, even if it returned
// on its own; try again without a network plays the warning again. The game
// goes on behind the panel: nothing is paused.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hf
{

class AudioSource;
class GameObject;

class ConnectionLostManager : public Component
{
    HF_COMPONENT(ConnectionLostManager)
public:
    Ref<GameObject> internetLostUI;
    Ref<AudioSource> src;
    AudioClipRef lostConnection;

    // The try-again button.
    void Reconnect();
    // The quit button: ends the application at once.
    void QuitApp();

    bool panelShown() const;
    // Warnings played since the scene started.
    int warningsPlayed() const { return warningsPlayed_; }

    void awake() override;
    void update() override;

private:
    bool reachable() const;
    void warn();

    int warningsPlayed_ = 0;
};

} // namespace hf

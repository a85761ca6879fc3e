#pragma once
// A coin (tagged "Coin"): like a document, but counted as a coin, and its
// effect rides with the player 0.6 m above the root.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"

namespace hf
{

class AudioSource;
class GamePlayUI;

class CoinItemManager : public Component
{
    HF_COMPONENT(CoinItemManager)
public:
    Ref<GameObject> itemModle;
    Ref<GamePlayUI> gameplayManager;
    Ref<GameObject> pickImageEffect;
    Ref<AudioSource> src;
    AudioClipRef pickSound;
    Ref<Transform> playerFpc;
    TemplateRef moneyVfx;
    bool once = false;

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
};

} // namespace hf

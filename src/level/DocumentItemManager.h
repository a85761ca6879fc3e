#pragma once
// A document (tagged "Doc"): picked once by the player's contact, counted on
// the HUD, then shrinks, flashes the screen, sounds, bursts and is removed
// 4 s later. Drifts to the player within the pick distance while the level runs.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"

namespace hf
{

class AudioSource;
class GamePlayUI;

class DocumentItemManager : public Component
{
    HF_COMPONENT(DocumentItemManager)
public:
    Ref<GameObject> itemModle;
    Ref<GamePlayUI> gameplayManager;
    Ref<GameObject> pickImageEffect;
    Ref<AudioSource> src;
    AudioClipRef pickSound;
    TemplateRef pickEffectVfx;
    bool once = false;
    Ref<Transform> playerFpc;

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
};

} // namespace hf

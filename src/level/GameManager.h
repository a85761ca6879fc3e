#pragma once
// The level's referee. At the first frame it counts the documents ("Doc")
// and coins ("Coin"); every frame it checks for the win (every document
// picked) and the death (isPlayerDead), runs each outcome's presentation
// once, and blends the speed-up screen warp.
//
// Other level components never talk to each other about the outcome: they
// read and write the flags here through GameManager::instance. The gate for
// every collectible and ability is GameManager::levelRuns().
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

#include <vector>

namespace hf
{

class GamePlayUI;
class StopwatchTimer;
class AudioSource;
class CharacterController;
class ColorFilter;
class Vignette;
class LensDistortionBlur;

class GameManager : public Component
{
    HF_COMPONENT(GameManager)
public:
    std::vector<Ref<GameObject>> docs;
    int docNumber = 0;
    std::vector<Ref<GameObject>> coins;
    int coinNumber = 0;
    Ref<GamePlayUI> gamePlayUI;
    // The current level's controller; the next level's overwrites it.
    static inline Ref<GameManager> instance;
    bool isPlayerDead = false;
    bool isPlayerWin = false;
    Ref<StopwatchTimer> timer;
    Ref<GameObject> pickEffectObj;
    Ref<GameObject> playerArm;
    Ref<AudioSource> voiceSrc;
    AudioClipRef hearthSound;
    AudioClipRef winSound;
    Ref<CharacterController> playerCh;
    Ref<Transform> camPlayer;
    Ref<GameObject> deadEffect;
    Ref<ColorFilter> deadFilter;
    Ref<Vignette> deadVignette;
    Ref<LensDistortionBlur> camLensBlur;
    TemplateRef bloodEffect;
    Ref<AudioSource> gameStateSrc;
    AudioClipRef winClip;
    AudioClipRef deadClip;
    Ref<GameObject> musicSrc;
    Ref<GameObject> AtmoSrc;
    Ref<AudioSource> musicWorldSrc;
    Ref<Transform> fpc;
    Ref<GameObject> speedUpEffect;
    bool isGameStart = false;
    Ref<GameObject> speedUpAbilityNotificationIcon;
    Ref<GameObject> pauseMenu;
    bool isDeadStateDone = false;
    bool isCollectItems = false;

    // Started, and neither won nor dead: collectibles and abilities act only then.
    bool levelRunning() const { return isGameStart && !isPlayerDead && !isPlayerWin; }
    // The same through the handle; false without a level controller.
    static bool levelRuns();

    // Seconds from noticing the death to the dead screen.
    static constexpr float deadScreenDelay = 2.5f;

    void awake() override;
    void update() override;

private:
    void KillInProgress();
    void CollectLevelItems();
    void SetupLevelDoc();
    void SetupLevelCoin();
    void CheckWinState();
    void CheckDeadState();
    Sequence ShowDeadScreen();
    void SpeedUpEffect();

    void stopTimer();
    void hide(const Ref<GameObject>& object);
    void deathEffectsOn();
    void playVoice(const AudioClipRef& clip);
    void playJingle(const AudioClipRef& clip);
    bool warnedNoHud_ = false;
};

} // namespace hf

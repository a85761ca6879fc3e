#pragma once
// Speed-up: the player walks at the boosted speed for 15 s with the speed-up
// music and the screen warp. Started by walking into a pick-up, or by a card
// (the panel raises isUseTheSpeedCard; the first speed-up component whose
// frame sees it in a running level applies it). One runs at a time; while it
// does, every pick-up is outlined red, stays put and cannot be taken.
//
// A component without a model serves card requests only: it never drifts and
// is not removed when its speed-up ends, so it serves every card of the
// level. A pick-up that applied a card's speed-up is removed when it ends.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/services/Tween.h"

namespace hf
{

class AudioSource;
class FirstPersonController;
class Outline;
class Scene;

class SpeedUpItemManager : public Component
{
    HF_COMPONENT(SpeedUpItemManager)
public:
    static constexpr float speedUpSeconds = 15.0f;
    static constexpr float flashSeconds = 1.0f;
    static constexpr float removeDelay = 0.1f;
    static constexpr float shrinkSeconds = 0.1f;

    Ref<GameObject> itemModle;
    Ref<FirstPersonController> controller;
    // A speed-up is running.
    static inline bool isSpeedUp = false;
    Ref<GameObject> pickImageEffect;
    Ref<AudioSource> src;
    AudioClipRef pickSound;
    Ref<Outline> speedItemEffect;
    TemplateRef pickEffectVfx;
    Ref<GameObject> vfx;
    AudioClipRef defaultMusicWorld;
    AudioClipRef speedUpMusic;
    Ref<Transform> playerFpc;
    // A speed-up card was used and waits to be applied.
    static inline bool isUseTheSpeedCard = false;

    void SpeedUpPlayerAbility();
    // Seconds left of the speed-up this component runs, 0 when it runs none.
    float secondsLeft() const;
    // Of whichever component of the scene runs the speed-up.
    static float secondsLeftIn(const Scene& scene);

    void awake() override;
    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

private:
    Sequence ResetSpeed();
    Sequence OffPickEffect();
    // Speed, music, warp and burst: what a pick-up and a card share.
    void beginSpeedUp();
    void setWorldMusic(const AudioClipRef& clip);
    void showSpeedUpEffect(bool shown);
    double endsAt_ = -1.0;
};

} // namespace hf

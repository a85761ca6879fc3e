#pragma once
// The intro: while the level waits, its virtual cameras are shown one after
// another, each for the length of cmAnimation, looping, under a start panel
// with the level's document and coin counts and the intro music. The start
// control tears the tour down and runs the countdown (the length of
// countUIAnimation); then the HUD and touch controls appear, music and
// ambience come up, the stopwatch starts from zero and the level's
// isGameStart is set. The component's object removes itself 3 s later.
//
// Touring (panel shown or hidden) -> counting down -> started; no way back.
#include "platform/animation/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

#include <vector>

namespace hf
{

class AudioSource;
class CameraBrain;
class GameObject;
class Label;
class StopwatchTimer;
class VirtualCamera;

class ShotlineWorldManager : public Component
{
    HF_COMPONENT(ShotlineWorldManager)
public:
    Ref<CameraBrain> camBrain;
    std::vector<Ref<VirtualCamera>> cmvs; // found at the first frame
    int index = 0;
    Ref<GameObject> startUI;
    Ref<GameObject> gameplayUI;
    Ref<GameObject> playerUI;
    AnimationClipPtr cmAnimation; // its length: each tour camera's dwell
    Ref<Label> docText;
    Ref<Label> coinText;
    Ref<GameObject> countUI;
    AnimationClipPtr countUIAnimation; // its length: the countdown
    Ref<AudioSource> sourceMusic;
    Ref<AudioSource> sourceAtmo;
    Ref<GameObject> showStartMusic;
    Ref<GameObject> showBtn;
    Ref<StopwatchTimer> gameTimer;
    bool isSetCm = false;
    bool isAllCamCollected = false;

    static constexpr float kSelfRemovalDelay = 3.0f;

    // Bound to the start panel's controls (also by these names).
    void HideStartUI();
    void ShowStartUI();
    void TurnOffSceneTour();

    bool isTouring() const { return touring_; }
    bool isCountingDown() const { return countingDown_; }

    void awake() override;
    void start() override;
    void update() override;

private:
    Sequence ChangeActiveCm();
    Sequence StartGame();
    void CollectCameras();
    void ShowLevelCounts();
    void setIntroVolume(float volume);
    static void setShown(const Ref<GameObject>& object, bool shown);
    static float lengthOf(const AnimationClipPtr& clip);

    bool touring_ = true;
    bool countingDown_ = false;
    bool countsShown_ = false;
};

} // namespace hf

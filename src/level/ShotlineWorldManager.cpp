/*
 * Runs the start of a level as a small state machine driven by update and two sequences. While
 * touring_ is set, update switches on the camera at index and starts ChangeActiveCm, which
 * switches it off after its dwell, moves index on and clears isSetCm so that update shows the next
 * one. TurnOffSceneTour ends that loop and starts StartGame, which waits out the countdown and
 * hands over to play. Scene references are tested before use, so an absent one skips its step.
 */
#include "level/ShotlineWorldManager.h"

#include "level/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/VirtualCamera.h"
#include "platform/services/StopwatchTimer.h"
#include "platform/ui/Label.h"

#include <string>

namespace hf
{

namespace
{
constexpr float kIntroVolumePanelShown = 0.15f;
constexpr float kIntroVolumePanelHidden = 0.7f;
constexpr float kAmbienceVolume = 0.5f;
constexpr float kMusicVolume = 0.7f;
} // namespace

void ShotlineWorldManager::awake()
{
    registerMethod("HideStartUI", [this] { HideStartUI(); });
    registerMethod("ShowStartUI", [this] { ShowStartUI(); });
    registerMethod("TurnOffSceneTour", [this] { TurnOffSceneTour(); });
}

void ShotlineWorldManager::start()
{
    // The tour's time is not play time.
    if (gameTimer)
        gameTimer->stopTimer();
}

void ShotlineWorldManager::update()
{
    // Collecting switches the cameras off, so it has to come before the activation below, which
    // may happen in the same frame.
    if (!isAllCamCollected)
        CollectCameras();
    if (touring_ && !isSetCm && !cmvs.empty())
    {
        if (VirtualCamera* cam = cmvs[size_t(index)].get())
            cam->gameObject().setActive(true);
        // Started under a name so that TurnOffSceneTour can stop it in the middle of a dwell.
        startSequence(ChangeActiveCm(), "ChangeActiveCm");
        isSetCm = true;
    }
    if (!countsShown_)
        ShowLevelCounts();
}

void ShotlineWorldManager::CollectCameras()
{
    cmvs.clear();
    for (VirtualCamera* cam : scene().findObjectsOfType<VirtualCamera>())
    {
        cmvs.emplace_back(cam);
        cam->gameObject().setActive(false);
    }
    index = 0;
    isAllCamCollected = true;
}

void ShotlineWorldManager::ShowLevelCounts()
{
    // Tried again from update until a GameManager exists and has collected its items; counting
    // earlier could fix incomplete numbers on the labels.
    GameManager* level = GameManager::instance.get();
    if (!level || !level->isCollectItems)
        return;
    if (Label* coins = coinText.get())
        coins->setText(std::to_string(level->coins.size()));
    if (Label* docs = docText.get())
        docs->setText(std::to_string(level->docs.size()));
    // Set after both labels are dealt with, which ends the polling in update.
    countsShown_ = true;
}

Sequence ShotlineWorldManager::ChangeActiveCm()
{
    co_await Wait(lengthOf(cmAnimation));
    if (cmvs.empty())
        co_return;
    if (VirtualCamera* cam = cmvs[size_t(index)].get())
        cam->gameObject().setActive(false);
    isSetCm = false;
    // With three cameras index runs 0, 1, 2 and back to 0.
    index = index + 1 < int(cmvs.size()) ? index + 1 : 0;
}

void ShotlineWorldManager::HideStartUI()
{
    setShown(startUI, false);
    setShown(showBtn, true);
    setIntroVolume(kIntroVolumePanelHidden);
}

void ShotlineWorldManager::ShowStartUI()
{
    setShown(startUI, true);
    setShown(showBtn, false);
    setIntroVolume(kIntroVolumePanelShown);
}

void ShotlineWorldManager::TurnOffSceneTour()
{
    // A second press (the same frame, or a control left visible) must not
    // run the countdown twice.
    if (!touring_)
        return;
    touring_ = false;
    // Stopped before the cameras are destroyed, so no pending step moves index or touches a camera
    // afterwards.
    stopSequence("ChangeActiveCm");
    for (const Ref<VirtualCamera>& ref : cmvs)
        if (VirtualCamera* cam = ref.get())
        {
            cam->gameObject().setActive(false);
            scene().destroy(cam->gameObject());
        }
    if (CameraBrain* brain = camBrain.get())
        brain->gameObject().setActive(false);
    setShown(countUI, true);
    setShown(startUI, false);
    setShown(showBtn, false);
    setShown(showStartMusic, false);
    countingDown_ = true;
    startSequence(StartGame(), "StartGame");
}

Sequence ShotlineWorldManager::StartGame()
{
    co_await Wait(lengthOf(countUIAnimation));
    countingDown_ = false;
    setShown(countUI, false);
    setShown(gameplayUI, true);
    setShown(playerUI, true);
    if (AudioSource* atmo = sourceAtmo.get())
        atmo->setVolume(kAmbienceVolume);
    if (AudioSource* music = sourceMusic.get())
    {
        music->gameObject().setActive(true);
        music->setVolume(kMusicVolume);
    }
    if (GameManager* level = GameManager::instance.get())
        level->isGameStart = true;
    if (StopwatchTimer* timer = gameTimer.get())
    {
        // Reset before starting, so the time counts from the end of the countdown.
        timer->resetTimer();
        timer->startTimer();
    }
    scene().destroy(gameObject(), kSelfRemovalDelay);
}

void ShotlineWorldManager::setIntroVolume(float volume)
{
    if (GameObject* intro = showStartMusic.get())
        if (AudioSource* source = intro->getComponent<AudioSource>())
            source->setVolume(volume);
}

void ShotlineWorldManager::setShown(const Ref<GameObject>& object, bool shown)
{
    if (GameObject* o = object.get())
        o->setActive(shown);
}

// A missing clip counts as zero seconds, so the waits built on it ask for no delay.
float ShotlineWorldManager::lengthOf(const AnimationClipPtr& clip) { return clip ? clip->length : 0.0f; }

} // namespace hf

/*
 * Turns the level's flags into outcomes in one pass per frame: kill effects, the one-time item
 * count, the win, the death and the speed-up warp. The count has to come before the win check,
 * because docNumber starts at 0 and would equal an untouched HUD counter. Two latches make each
 * outcome run once, isPlayerWin for the win and isDeadStateDone for the death.
 */
#include "level/GameManager.h"

#include "cards/SpeedUpItemManager.h"
#include "enemy/NPC_Behave.h"
#include "level/GamePlayUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/ImageEffects.h"
#include "platform/services/StopwatchTimer.h"

#include <cmath>

namespace hf
{

namespace
{

// Strengths the warp settles at while the speed-up is active.
constexpr float kWarpDistortion = 0.2f;
constexpr float kWarpCubic = 0.4f;
// Share of the remaining gap closed per second. The cubic rate of 100 closes it in a single frame
// once a frame lasts 10 ms or more.
constexpr float kWarpRate = 5.0f;
constexpr float kWarpCubicRate = 100.0f;
constexpr float kCollapsedHeight = 0.2f;
constexpr float kWarpSnap = 1e-6f;

std::vector<Ref<GameObject>> tagged(Scene& scene, std::string_view tag)
{
    std::vector<Ref<GameObject>> out;
    for (GameObject* o : scene.findGameObjectsWithTag(tag))
        out.emplace_back(o);
    return out;
}

} // namespace

bool GameManager::levelRuns()
{
    GameManager* manager = instance.get();
    return manager && manager->levelRunning();
}

// Set in awake because other components, such as DocumentItemManager, read the handle in their
// start.
void GameManager::awake() { instance = Ref<GameManager>(this); }

void GameManager::update()
{
    KillInProgress();
    if (!isCollectItems)
        CollectLevelItems();
    CheckWinState();
    if (!isDeadStateDone)
        CheckDeadState();
    SpeedUpEffect();
}

// Every frame of the kill sequence, before the death is declared.
void GameManager::KillInProgress()
{
    // Nothing is latched here: the calls repeat in each frame while isKillPlayer holds, and
    // isPlayerDead is left untouched.
    NPC_Behave* enemy = NPC_Behave::instance.get();
    if (!enemy || !enemy->isKillPlayer)
        return;
    stopTimer();
    hide(playerArm);
    deathEffectsOn();
    hide(pauseMenu);
}

void GameManager::CollectLevelItems()
{
    SetupLevelDoc();
    SetupLevelCoin();
    isCollectItems = true;
}

void GameManager::SetupLevelDoc()
{
    docs = tagged(scene(), "Doc");
    // Fixed from here on: documents destroyed after being picked do not lower it, so the win is
    // measured against the starting total.
    docNumber = int(docs.size());
    if (gamePlayUI)
        gamePlayUI->SetTheMaxDocNumber(docNumber);
}

// Coins count towards the HUD's progress, but CheckWinState ignores them.
void GameManager::SetupLevelCoin()
{
    coins = tagged(scene(), "Coin");
    coinNumber = int(coins.size());
    if (gamePlayUI)
        gamePlayUI->SetTheMaxCoinNumber(coinNumber);
}

// Independent of the death: a last document picked during the kill still wins.
void GameManager::CheckWinState()
{
    if (!gamePlayUI)
    {
        // Warned once, since this check runs every frame.
        if (!warnedNoHud_)
            Log::warning("GameManager on \"" + gameObject().name() +
                         "\" has no GamePlayUI: the win cannot be detected");
        warnedNoHud_ = true;
        return;
    }
    // The test is for equality, so a level without documents, 0 of 0, is won at the first check.
    if (gamePlayUI->collectedNum != docNumber || isPlayerWin)
        return;
    stopTimer();
    hide(musicSrc);
    playJingle(winClip);
    gamePlayUI->ShowWinUI();
    hide(AtmoSrc);
    playVoice(winSound);
    hide(pauseMenu);
    // From here levelRunning is false, which stops pick-ups, and the HUD no longer refills its
    // result screens.
    isPlayerWin = true;
}

void GameManager::CheckDeadState()
{
    // Unlike isPlayerWin, this flag is raised outside the class, so a separate latch at the end of
    // this method keeps the sequence from starting again.
    if (!isPlayerDead)
        return;
    hide(pauseMenu);
    stopTimer();
    hide(musicSrc);
    hide(AtmoSrc);
    playJingle(deadClip);
    hide(playerArm);
    if (playerCh)
        playerCh->setHeight(kCollapsedHeight);
    deathEffectsOn();
    if (camPlayer)
    {
        // Half a turn about the axis between up and forward: the camera
        // looks straight up with its top edge towards the old forward.
        const float h = std::sqrt(0.5f);
        camPlayer->setLocalPosition(Vec3::zero());
        // Both components are about 0.707, so their squares add up to 1 and the quaternion is a
        // pure rotation.
        camPlayer->setLocalRotation(Quat(0.0f, h, h, 0.0f));
    }
    playVoice(hearthSound);
    if (deadEffect)
        deadEffect->setActive(true);
    if (bloodEffect && fpc)
    {
        GameObject& blood = scene().instantiate(*bloodEffect, fpc->position(), Quat::identity());
        blood.transform().setParent(fpc.get(), true);
    }
    startSequence(ShowDeadScreen(), "ShowDeadScreen");
    isDeadStateDone = true;
}

Sequence GameManager::ShowDeadScreen()
{
    // The death effects have the screen to themselves for this time. deadEffect is hidden only
    // after the dead screen is up, so there is no gap between them.
    co_await Wait(deadScreenDelay);
    if (gamePlayUI)
        gamePlayUI->ShowDeadUI();
    hide(deadEffect);
}

void GameManager::SpeedUpEffect()
{
    const bool active = SpeedUpItemManager::isSpeedUp;
    LensDistortionBlur* blur = camLensBlur.get();
    if (blur)
    {
        // Switched off only once the warp has decayed to exactly 0.
        if (blur->distortion == 0.0f && !active)
            blur->setEnabled(false);
        if (active)
            blur->setEnabled(true);
        const float target = active ? kWarpDistortion : 0.0f;
        const float targetCubic = active ? kWarpCubic : 0.0f;
        const float dt = time().deltaTime();
        // Closes part of the gap each frame. At 60 frames per second the share is 5 / 60, about
        // 0.083, so the distortion goes from 0 to 0.017 and then 0.032 on its way to 0.2, while
        // the cubic term, at 100 / 60 clamped to 1, jumps to 0.4 at once. Without the clamp a
        // frame longer than 0.2 s would overshoot the target.
        blur->distortion += (target - blur->distortion) * Mathf::clamp(dt * kWarpRate, 0.0f, 1.0f);
        blur->cubicDistortion += (targetCubic - blur->cubicDistortion) * Mathf::clamp(dt * kWarpCubicRate, 0.0f, 1.0f);
        // The geometric decay stalls on the smallest floats and would never
        // reach the exact 0 that switches the effect off.
        if (!active && std::fabs(blur->distortion) < kWarpSnap)
            blur->distortion = 0.0f;
    }
    // The icon follows the flag directly and does not wait for the warp to fade.
    if (speedUpAbilityNotificationIcon)
        speedUpAbilityNotificationIcon->setActive(active);
}

void GameManager::stopTimer()
{
    if (timer)
        timer->stopTimer();
}

void GameManager::hide(const Ref<GameObject>& object)
{
    if (object)
        object->setActive(false);
}

void GameManager::deathEffectsOn()
{
    if (deadVignette)
        deadVignette->setEnabled(true);
    if (deadFilter)
        deadFilter->setEnabled(true);
}

void GameManager::playVoice(const AudioClipRef& clip)
{
    if (!voiceSrc)
        return;
    // Drawn before the clip is tested, so the source's volume and pitch change even when nothing
    // is played.
    voiceSrc->setVolume(Random::range(0.85f, 1.0f));
    voiceSrc->setPitch(Random::range(0.9f, 1.0f));
    if (clip && voiceSrc->isActiveAndEnabled())
        voiceSrc->playOneShot(clip);
}

// Win and death share this source, and its volume and pitch are left as they are, unlike in
// playVoice.
void GameManager::playJingle(const AudioClipRef& clip)
{
    if (gameStateSrc && clip && gameStateSrc->isActiveAndEnabled())
        gameStateSrc->playOneShot(clip);
}

} // namespace hf

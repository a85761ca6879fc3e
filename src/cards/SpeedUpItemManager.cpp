/*
 * Runs the speed-up from either trigger through beginSpeedUp(). A pick-up arrives by
 * onTriggerEnter(), a card by the static isUseTheSpeedCard, which update() polls. The static
 * isSpeedUp locks out every other component meanwhile, while endsAt_ marks the one that runs the
 * countdown. ResetSpeed() undoes the effects and releases the lock.
 */
#include "cards/SpeedUpItemManager.h"

#include "level/Collectible.h"
#include "level/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/Outline.h"
#include "player/FirstPersonController.h"

namespace hf
{

namespace
{

const Color kIdleOutline{1, 1, 1, 1};
const Color kBusyOutline{1, 0, 0, 1};

} // namespace

void SpeedUpItemManager::awake()
{
    registerMethod("SpeedUpPlayerAbility", [this] { SpeedUpPlayerAbility(); });
}

void SpeedUpItemManager::start()
{
    if (!controller)
        if (GameObject* player = scene().findWithTag("Player"))
            controller = Ref<FirstPersonController>(player->getComponent<FirstPersonController>());
    // Just a warning: music, warp and countdown work without a controller, as each use of it
    // checks for null.
    if (!controller)
        Log::warning("SpeedUpItemManager on '" + gameObject().name() +
                     "': no FirstPersonController on the \"Player\"; a speed-up will not change the walk speed");
    if (GameManager* level = GameManager::instance.get())
    {
        pickImageEffect = level->pickEffectObj;
        playerFpc = level->fpc;
    }
}

void SpeedUpItemManager::update()
{
    if (!GameManager::levelRuns())
        return;
    if (!isSpeedUp)
    {
        // Models drift only while no speed-up runs.
        if (itemModle)
            collectible::driftTowards(transform(), playerFpc);
        if (Outline* outline = speedItemEffect.get())
            outline->outlineColor = kIdleOutline;
    }
    if (isSpeedUp)
        if (Outline* outline = speedItemEffect.get())
            outline->outlineColor = kBusyOutline;
    SpeedUpPlayerAbility();
}

void SpeedUpItemManager::SpeedUpPlayerAbility()
{
    // The card flag stays raised for the whole run, so without the isSpeedUp test each frame would
    // start the speed-up again.
    if (!isUseTheSpeedCard || isSpeedUp)
        return;
    beginSpeedUp();
}

void SpeedUpItemManager::onTriggerEnter(Collider& other)
{
    // A component without a model fails here, so it can be started by a card but not by touch.
    if (!GameManager::levelRuns() || isSpeedUp || !itemModle || !itemModle->activeInHierarchy() ||
        !other.gameObject().compareTag("Player"))
        return;
    if (pickImageEffect)
        pickImageEffect->setActive(true);
    // The model is shrunk out of sight instead of destroying the object, because this component
    // still has to run ResetSpeed() and OffPickEffect().
    Tween::scale(itemModle->transform(), Vec3::zero(), shrinkSeconds);
    collectible::playOnce(src, pickSound);
    if (vfx)
        vfx->setActive(false);
    beginSpeedUp();
    startSequence(OffPickEffect(), "OffPickEffect");
}

void SpeedUpItemManager::beginSpeedUp()
{
    // Raised first, so any other component that looks from now on sees the speed-up as taken.
    isSpeedUp = true;
    if (FirstPersonController* fpc = controller.get())
        fpc->SpeedPlayerx2();
    setWorldMusic(speedUpMusic);
    showSpeedUpEffect(true);
    if (pickEffectVfx)
    {
        GameObject& burst = scene().instantiate(*pickEffectVfx, &transform());
        burst.transform().setLocalPosition(Vec3::zero());
    }
    // A value of 0 or more marks this component as the runner; -1 means it runs none.
    endsAt_ = time().timeAsDouble() + speedUpSeconds;
    startSequence(ResetSpeed(), "ResetSpeed");
}

Sequence SpeedUpItemManager::ResetSpeed()
{
    co_await Wait(speedUpSeconds);
    endsAt_ = -1.0;
    if (FirstPersonController* fpc = controller.get())
        fpc->SpeedPlayerDef();
    isSpeedUp = false;
    setWorldMusic(defaultMusicWorld);
    showSpeedUpEffect(false);
    // No wait lies between lowering isSpeedUp and this, so no update() can see the lock open with
    // the old card still raised and apply it twice.
    isUseTheSpeedCard = false;
    // Components without a model stay, ready for the next card.
    if (itemModle)
        scene().destroy(gameObject(), removeDelay);
}

Sequence SpeedUpItemManager::OffPickEffect()
{
    co_await Wait(flashSeconds);
    if (pickImageEffect)
        pickImageEffect->setActive(false);
}

void SpeedUpItemManager::setWorldMusic(const AudioClipRef& clip)
{
    GameManager* level = GameManager::instance.get();
    AudioSource* music = level ? level->musicWorldSrc.get() : nullptr;
    if (!music)
        return;
    music->setClip(clip);
    music->setLoop(true);
    music->play();
}

void SpeedUpItemManager::showSpeedUpEffect(bool shown)
{
    if (GameManager* level = GameManager::instance.get())
        if (GameObject* effect = level->speedUpEffect.get())
            effect->setActive(shown);
}

float SpeedUpItemManager::secondsLeft() const
{
    if (endsAt_ < 0.0)
        return 0.0f;
    const double left = endsAt_ - time().timeAsDouble();
    // The clock can pass endsAt_ before ResetSpeed() resumes, so a negative rest is cut to 0.
    return left > 0.0 ? float(left) : 0.0f;
}

float SpeedUpItemManager::secondsLeftIn(const Scene& scene)
{
    // isSpeedUp admits one runner at a time, so the first component with an end time is the one
    // wanted.
    for (SpeedUpItemManager* item : scene.findObjectsOfType<SpeedUpItemManager>())
        if (item->endsAt_ >= 0.0)
            return item->secondsLeft();
    return 0.0f;
}

} // namespace hf

/*
 * Stateless helpers that a pick-up component calls over its life: resolve the HUD once at start,
 * drift every frame, and on a contact ask mayPick before any effect runs. The used-once latch, the
 * model and the sound source stay with the caller and are passed in, so nothing here remembers an
 * item between calls.
 */
#include "level/Collectible.h"

#include "cards/MagnetAbility.h"
#include "level/GameManager.h"
#include "level/GamePlayUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/services/Tween.h"

namespace hf::collectible
{

Ref<GamePlayUI> findHud(Component& item, const Ref<GamePlayUI>& configured)
{
    if (configured)
        return configured;
    if (GameObject* manager = item.scene().find("GamePlayUIManager"))
        if (GamePlayUI* hud = manager->getComponent<GamePlayUI>())
            return Ref<GamePlayUI>(hud);
    // The item can still be picked without a HUD; the caller has to test the empty result before
    // counting.
    Log::warning("\"" + item.gameObject().name() +
                 "\" has no GamePlayUI and there is no \"GamePlayUIManager\": its pick-ups are not counted");
    return {};
}

void driftTowards(Transform& item, const Ref<Transform>& player)
{
    if (!player)
        return;
    const Vec3 target = player->position();
    // The bound is inclusive: an item at exactly pickDistance still drifts.
    if ((item.position() - target).length() > MagnetAbility::pickDistance)
        return;
    Tween::move(item, target, kDriftSeconds, TweenOptions(Ease::Linear));
}

bool mayPick(bool once, const Ref<GameObject>& model, const GameObject& other)
{
    return GameManager::levelRuns() && !once && model && model->activeInHierarchy() && other.compareTag("Player");
}

void shrink(const Ref<GameObject>& model)
{
    if (model)
        Tween::scale(model->transform(), Vec3::zero(), kShrinkSeconds);
}

void playOnce(const Ref<AudioSource>& source, const AudioClipRef& clip)
{
    if (source && clip && source->isActiveAndEnabled())
        source->playOneShot(clip);
}

// The handle is taken by value because the coroutine goes on after the caller has returned, and it
// is tested only after the wait, when it is used.
Sequence OffPickEffect(Ref<GameObject> flash)
{
    co_await Wait(kFlashSeconds);
    if (flash)
        flash->setActive(false);
}

} // namespace hf::collectible

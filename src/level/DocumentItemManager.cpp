/*
 * Carries one document from wiring to removal: start resolves the HUD, the player and the sound
 * source, update drifts the item, and the first accepted contact plays the whole pick-up. The HUD
 * count raised here is what GameManager compares with docNumber to declare the win.
 */
#include "level/DocumentItemManager.h"

#include "level/Collectible.h"
#include "level/GameManager.h"
#include "level/GamePlayUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace hf
{

void DocumentItemManager::start()
{
    gameplayManager = collectible::findHud(*this, gameplayManager);
    // Flash and player come from the level's controller and replace what was set on the item;
    // without a controller the item's own settings stay.
    if (GameManager* manager = GameManager::instance.get())
    {
        pickImageEffect = manager->pickEffectObj;
        playerFpc = manager->fpc;
    }
    if (!src)
        src = Ref<AudioSource>(gameObject().getComponent<AudioSource>());
}

void DocumentItemManager::update()
{
    if (GameManager::levelRuns())
        collectible::driftTowards(transform(), playerFpc);
}

void DocumentItemManager::onTriggerEnter(Collider& other)
{
    if (!collectible::mayPick(once, itemModle, other.gameObject()))
        return;
    // Latched before the effects, so further contacts in the seconds before removal are refused by
    // mayPick and not counted twice.
    once = true;
    if (gameplayManager)
        gameplayManager->IncreaseDocCountNumber();
    collectible::shrink(itemModle);
    if (pickImageEffect)
        pickImageEffect->setActive(true);
    collectible::playOnce(src, pickSound);
    startSequence(collectible::OffPickEffect(pickImageEffect));
    if (pickEffectVfx)
    {
        GameObject& burst = scene().instantiate(*pickEffectVfx, &transform());
        burst.transform().setLocalPosition(Vec3::zero());
    }
    scene().destroy(gameObject(), collectible::kRemoveAfterSeconds);
}

} // namespace hf

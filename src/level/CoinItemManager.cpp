/*
 * Runs a coin from drifting towards the player to being picked up and removed. Start fetches the
 * shared effect object and the player from the game manager; the trigger handler then counts the
 * coin, plays the effects and schedules removal.
 */
#include "level/CoinItemManager.h"

#include "level/Collectible.h"
#include "level/GameManager.h"
#include "level/GamePlayUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace hf
{

void CoinItemManager::start()
{
    gameplayManager = collectible::findHud(*this, gameplayManager);
    if (GameManager* manager = GameManager::instance.get())
    {
        pickImageEffect = manager->pickEffectObj;
        playerFpc = manager->fpc;
    }
}

void CoinItemManager::update()
{
    if (GameManager::levelRuns())
        collectible::driftTowards(transform(), playerFpc);
}

void CoinItemManager::onTriggerEnter(Collider& other)
{
    if (!collectible::mayPick(once, itemModle, other.gameObject()))
        return;
    // Set before the effects because the coin stays in the scene for a while, and mayPick receives
    // this flag on later triggers.
    once = true;
    if (pickImageEffect)
        pickImageEffect->setActive(true);
    if (gameplayManager)
        gameplayManager->IncreaseCoinCountNumber();
    collectible::shrink(itemModle);
    collectible::playOnce(src, pickSound);
    if (moneyVfx && playerFpc)
    {
        // Created under the player's transform, so the offset is local and the effect moves along.
        GameObject& money = scene().instantiate(*moneyVfx, playerFpc.get());
        money.transform().setLocalPosition({0.0f, 0.6f, 0.0f});
    }
    startSequence(collectible::OffPickEffect(pickImageEffect));
    scene().destroy(gameObject(), collectible::kRemoveAfterSeconds);
}

} // namespace hf

/*
 * Ends the level for a player who touches the trigger by setting isPlayerDead, the same flag
 * NPC_Behave reads to hold the enemy.
 */
#include "enemy/ObstacleCollisionManager.h"

#include "level/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"

namespace hf
{

void ObstacleCollisionManager::onTriggerEnter(Collider& other)
{
    GameManager* level = GameManager::instance.get();
    if (!level || !other.gameObject().compareTag("Player") || level->isPlayerDead)
        return;
    if (AudioSource* s = src.get())
    {
        s->setVolume(Random::range(0.85f, 1.0f));
        s->setPitch(Random::range(0.9f, 1.0f));
        if (collisionSound)
            s->playOneShot(collisionSound);
    }
    // Set even without a source or clip, since the death does not depend on the sound.
    level->isPlayerDead = true;
}

} // namespace hf

/*
 * Adds a trigger box, a sound source and the collision manager to an existing object and returns
 * the manager for further setup. The source must come before the manager, which keeps a reference
 * to it.
 */
#include "enemy/DeadlyObstacle.h"

#include "enemy/ObstacleCollisionManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"

namespace hf
{

ObstacleCollisionManager& makeDeadlyObstacle(GameObject& obstacle, Vec3 size, Vec3 centre, AudioClipRef collisionSound)
{
    obstacle.addComponent<BoxCollider>([&](BoxCollider& box) {
        // A trigger reports overlaps without physically blocking the body.
        box.isTrigger = true;
        box.size = size;
        box.center = centre;
    });
    AudioSource& src = obstacle.addComponent<AudioSource>([](AudioSource& s) {
        s.playOnAwake = false;
        // Fully positional, so loudness depends on the listener's distance.
        s.setSpatialBlend(1.0f);
        s.setMinDistance(2.0f);
        s.setMaxDistance(25.0f);
        s.setOutputGroup("SFX");
    });
    return obstacle.addComponent<ObstacleCollisionManager>([&](ObstacleCollisionManager& o) {
        o.src = Ref<AudioSource>(src);
        o.collisionSound = std::move(collisionSound);
    });
}

} // namespace hf

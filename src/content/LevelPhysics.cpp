#include "content/LevelPhysics.h"

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"

namespace hf
{

void addBoxCollider(GameObject& object, Vec3 size, Vec3 centre, bool isTrigger)
{
    object.addComponent<BoxCollider>([&](BoxCollider& b) {
        b.size = size;
        b.center = centre;
        b.isTrigger = isTrigger;
    });
}

void addPlayerBody(GameObject& player, float height, float radius)
{
    player.addComponent<CharacterController>([&](CharacterController& c) {
        c.height = height;
        c.radius = radius;
        c.center = {0.0f, height * 0.5f, 0.0f};
    });
}

void wirePlayerBody(GameManager& manager, GameObject& player)
{
    manager.playerCh = Ref<CharacterController>(player.getComponent<CharacterController>());
}

} // namespace hf

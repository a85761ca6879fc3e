/*
 * Moves a capsule by player input in two steps: update() turns it once per frame, fixedUpdate()
 * walks it and applies gravity at the physics rate. Both stop while movement is gated off or the
 * player is dead; turning also needs canLook.
 */
#include "content/CapsuleWalker.h"

#include "level/GameManager.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterController.h"
#include "player/FirstPersonController.h"
#include "player/MouseLook.h"

namespace hf
{

namespace
{

// Without a GameManager the player counts as alive, so the walker also works in a bare scene.
bool dead()
{
    GameManager* manager = GameManager::instance.get();
    return manager && manager->isPlayerDead;
}

} // namespace

void CapsuleWalker::start()
{
    body_ = Ref<CharacterController>(gameObject().getComponent<CharacterController>());
    FirstPersonController::canMove = true;
    MouseLook::canLook = true;
}

void CapsuleWalker::update()
{
    Input* input = runtime().service<Input>();
    if (!input || !MouseLook::canLook || !FirstPersonController::canMove || dead())
        return;
    float yaw = input->getAxis("Mouse X") * mouseTurn;
    // Keys are scaled by frame time, the mouse is not: holding E through a 0.02 s frame turns 2.4
    // degrees.
    if (input->getKey(KeyCode::Q))
        yaw -= turnSpeed * time().deltaTime();
    if (input->getKey(KeyCode::E))
        yaw += turnSpeed * time().deltaTime();
    if (yaw != 0.0f)
        transform().rotate({0.0f, yaw, 0.0f}, true);
}

void CapsuleWalker::fixedUpdate()
{
    CharacterController* body = body_.get();
    if (!body || !FirstPersonController::canMove || dead())
        return;
    Vec2 walk;
    if (Input* input = runtime().service<Input>())
        walk = {input->getAxis("Horizontal"), input->getAxis("Vertical")};
    // Two full axes give a length of 1.41, cut to 1 so diagonals are no faster; smaller inputs
    // keep their slower pace.
    if (walk.length() > 1.0f)
        walk = walk.normalized();
    Vec3 forward = transform().forward();
    forward.y = 0.0f;
    forward = forward.normalized();
    Vec3 right = transform().right();
    right.y = 0.0f;
    right = right.normalized();
    const float dt = time().deltaTime();
    // On the ground a steady 2 m/s downwards keeps contact; in the air the speed grows from there,
    // to about 2.2 after 0.02 s.
    fall_ = body->isGrounded() ? 2.0f : fall_ + 9.81f * dt;
    const Vec3 velocity = (forward * walk.y + right * walk.x) * walkSpeed + Vec3{0.0f, -fall_, 0.0f};
    body->move(velocity * dt);
}

} // namespace hf

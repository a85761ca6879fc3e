#pragma once
// Stands in for the player controller until it exists: walks the capsule
// with the "Horizontal" and "Vertical" axes, turns it with the mouse (or Q
// and E), holds it to the ground and opens the movement gate on start. Stops
// for good once the player is dead.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hf
{

class CharacterController;

class CapsuleWalker : public Component
{
    HF_COMPONENT(CapsuleWalker)
public:
    float walkSpeed = 4.5f;   // m/s
    float turnSpeed = 120.0f; // degrees per second with Q / E
    float mouseTurn = 2.0f;   // degrees per unit of "Mouse X"

    void start() override;
    void update() override;
    void fixedUpdate() override;

private:
    Ref<CharacterController> body_;
    float fall_ = 0.0f; // m/s downwards
};

} // namespace hf

#pragma once
// Drives the arm model's animator from the controller's walk speed and jumps.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hf
{

class Animator;

class PlayerAnimationsManager : public Component
{
    HF_COMPONENT(PlayerAnimationsManager)
public:
    Ref<Animator> playerAnimator;

    // Speed in whole metres per second.
    void SetWalkAnimation(int velocity);
    void SetJumpAnimation(bool isJumpin);
};

} // namespace hf

/*
 * Passes walk speed and jump state on to the animator's parameters; without an animator both calls
 * do nothing.
 */
#include "player/PlayerAnimationsManager.h"

#include "platform/animation/Animator.h"

namespace hf
{

void PlayerAnimationsManager::SetWalkAnimation(int velocity)
{
    if (Animator* a = playerAnimator.get())
        a->setInteger("move_Veclocity", velocity);
}

void PlayerAnimationsManager::SetJumpAnimation(bool isJumpin)
{
    if (Animator* a = playerAnimator.get())
        a->setBool("isjumping", isJumpin);
}

} // namespace hf

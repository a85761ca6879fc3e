/*
 * Starts the death state on the player's body when asked, or warns just once if its animator is
 * missing.
 */
#include "enemy/DeadAnimationsManager.h"

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"

namespace hf
{

void DeadAnimationsManager::PlayDeadCrazy()
{
    if (Animator* body = animatorPlayer.get())
        body->play(crazyDeathState);
    else if (!warned_)
    {
        warned_ = true;
        Log::warning("DeadAnimationsManager: no player animator; the death animation is skipped");
    }
}

} // namespace hf

/*
 * Starts the kill animation once, on the first late update that finds the kill flag set; a missing
 * animations reference still uses up the cue.
 */
#include "enemy/KillAnimationCue.h"

#include "enemy/NPC_Animations.h"
#include "enemy/NPC_Behave.h"

namespace hf
{

void KillAnimationCue::lateUpdate()
{
    if (played_ || !behave || !behave->isKillPlayer)
        return;
    played_ = true;
    if (NPC_Animations* a = animations.get())
        a->PlayAttackAnimation();
}

} // namespace hf

/*
 * Passes named states to the enemy's animator on its chosen layer, and forwards the kill event to
 * the player's body through the shared death manager. A missing animator or manager is logged once
 * per component, because these calls may repeat every frame.
 */
#include "enemy/NPC_Animations.h"

#include "enemy/DeadAnimationsManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace hf
{

void NPC_Animations::awake()
{
    // Animation events find these methods by string, so the names must match those in the clips.
    registerMethod("KillCrazyAnimation", [this] { KillCrazyAnimation(); });
    registerMethod("PlayAttackAnimation", [this] { PlayAttackAnimation(); });
}

void NPC_Animations::start()
{
    if (Animator* a = animator.get())
    {
        // The order matters: with the default layer 0, the second call restores the weight the
        // first one cleared.
        a->setLayerWeight(0, 0.0f);
        a->setLayerWeight(animationLayer, 1.0f);
    }
}

void NPC_Animations::PlayIdleAnimation() { play("Idle"); }
void NPC_Animations::PlayWalkAnimation() { play("Walk"); }
void NPC_Animations::PlayRunAnimation() { play("Run"); }
void NPC_Animations::PlayAttackAnimation() { play("Kill"); }

void NPC_Animations::KillCrazyAnimation()
{
    if (DeadAnimationsManager* dead = DeadAnimationsManager::instance.get())
        dead->PlayDeadCrazy();
    else if (!warnedNoDeadAnimations_)
    {
        warnedNoDeadAnimations_ = true;
        Log::warning("NPC_Animations: no DeadAnimationsManager in the level; the player's body does not fall");
    }
}

void NPC_Animations::play(const char* state)
{
    if (Animator* a = animator.get())
        a->play(state, animationLayer);
    else if (!warnedNoAnimator_)
    {
        warnedNoAnimator_ = true;
        Log::warning("NPC_Animations on '" + gameObject().name() + "': no animator");
    }
}

} // namespace hf

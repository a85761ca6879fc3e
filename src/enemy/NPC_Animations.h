#pragma once
// Turns the brain's state changes into the enemy's animation: four states
// ("Idle", "Walk", "Run", "Kill") on the enemy's own animator layer. A
// switch to the state already playing keeps it running, so the brain may
// issue it every frame. Animation events reach KillCrazyAnimation and
// PlayAttackAnimation by name.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hf
{

class Animator;

class NPC_Animations : public Component
{
    HF_COMPONENT(NPC_Animations)
public:
    Ref<Animator> animator;
    int animationLayer = 0;

    void awake() override;
    void start() override;

    void PlayIdleAnimation();
    void PlayWalkAnimation();
    void PlayRunAnimation();
    void PlayAttackAnimation();
    // The player's body plays the matching death (the Crazy enemy's kill).
    void KillCrazyAnimation();

private:
    void play(const char* state);
    bool warnedNoAnimator_ = false;
    bool warnedNoDeadAnimations_ = false;
};

} // namespace hf

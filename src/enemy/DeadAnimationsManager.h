#pragma once
// The player's body animation at a kill: the enemy whose kill animation
// raises KillCrazyAnimation makes the body play its matching death.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hf
{

class Animator;

class DeadAnimationsManager : public Component
{
    HF_COMPONENT(DeadAnimationsManager)
public:
    static inline Ref<DeadAnimationsManager> instance;

    static constexpr const char* crazyDeathState = "Crazy Man Npc Kill Animation";

    Ref<Animator> animatorPlayer; // the player body's animator

    void awake() override { instance = Ref<DeadAnimationsManager>(this); }

    void PlayDeadCrazy();

private:
    bool warned_ = false;
};

} // namespace hf

#pragma once
// Plays the enemy's "Kill" state once, the moment its brain catches the
// player (the brain itself only stops the enemy). The kill clip's events
// then run the death presentation: KillCrazyAnimation, TriggerSound.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hf
{

class NPC_Behave;
class NPC_Animations;

class KillAnimationCue : public Component
{
    HF_COMPONENT(KillAnimationCue)
public:
    Ref<NPC_Behave> behave;
    Ref<NPC_Animations> animations;

    // After the brain's update, so its idle switch of the catch frame is overridden.
    void lateUpdate() override;

private:
    bool played_ = false;
};

} // namespace hf

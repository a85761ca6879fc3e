#pragma once
// Invisibility: for 20 s after InvisiblePlayer() the enemy neither notices,
// catches nor loses the player. Each level holds one; the enemy finds it by
// type, the card panel holds a reference.
#include "cards/AbilityTimer.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace hf
{

class InvisibleCardManager : public Component
{
    HF_COMPONENT(InvisibleCardManager)
public:
    static constexpr float invisibleSeconds = 20.0f;

    bool isInvisible = false;
    // HUD icon shown while invisible.
    Ref<GameObject> invisibleCardIcon;

    void InvisiblePlayer();
    float secondsLeft() const;

    void awake() override;

private:
    Sequence MakePlayerVisible();
    AbilityTimer timer_;
};

} // namespace hf

#pragma once
// Sits on the object whose rotation is the player's view; during a kill the
// brain calls LookToTarget every frame, turning the view to the enemy's head
// a fraction of the remaining angle at a time.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hf
{

class SmothLookAtTarget : public Component
{
    HF_COMPONENT(SmothLookAtTarget)
public:
    static inline Ref<SmothLookAtTarget> instance;

    float speed = 5.0f; // share of the remaining angle per second

    void awake() override { instance = Ref<SmothLookAtTarget>(this); }

    // Nothing for a missing target or one at the view's own position.
    void LookToTarget(GameObject* targetObj);
};

} // namespace hf

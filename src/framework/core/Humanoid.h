#pragma once
// An entity that moves and uses items.
#include "framework/core/Entity.h"
#include "framework/items/Item.h"

namespace Travane
{

class EquipmentItem;

class Humanoid : public Entity
{
    HF_COMPONENT(Humanoid)

public:
    // Multiplies every movement speed; set from the held item.
    Value<float> MovementSpeedFactor{1.0f};
    Value<ItemPtr> EquippedItem;
    Value<hf::Ref<Travane::EquipmentItem>> ActiveEquipmentItem;
    // The interact button is held.
    Value<bool> Interact;
    // Second argument: instantly, without the change animation.
    Attempt<ItemPtr, bool> EquipItem;
    Attempt<ItemPtr> SwapItem;
    Attempt<ItemPtr> DropItem;
    // Continuously (held since an earlier frame), use index (0 primary, 1 alternate).
    Attempt<bool, int> UseItem;
    Activity<> Walk;
    Activity<> Run;
    Activity<> Crouch;
    Activity<> Prone;
    Activity<> Jump;
    Activity<> Aim;
    Activity<> Reload;
    Activity<> Healing;
};

} // namespace Travane

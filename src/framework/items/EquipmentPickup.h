#pragma once
// A pickup of something held in the hands. A short press takes it into the
// inventory (straight into the selected holster slot when the hands are
// empty); a press held longer than kSwapHoldTime swaps it with the held
// item, which then lies where this one lay.
#include "framework/items/ItemPickup.h"

namespace Travane
{

class EquipmentPickup : public ItemPickup
{
    HF_COMPONENT(EquipmentPickup)

public:
    static constexpr float kSwapHoldTime = 0.45f;

    bool TryPickUp(Humanoid* humanoid, float interactProgress) override;

private:
    bool TrySwap(Humanoid& humanoid);
    // Into the selected slot of the first matching container, when that slot
    // is free and takes the item.
    bool TryPutInSelectedSlot(Humanoid& humanoid);
    void LayDown(const ItemPtr& dropped);
};

} // namespace Travane

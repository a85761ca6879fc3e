#pragma once
// The bare hands: what a rig holds when no item is equipped. Every rig that
// can be empty-handed has one under it; it is never registered under an
// item id.
#include "framework/equipment/EquipmentItem.h"

namespace Travane
{

class Unarmed : public EquipmentItem
{
    HF_COMPONENT(Unarmed)
};

} // namespace Travane

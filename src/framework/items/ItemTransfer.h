#pragma once
// Moving what one slot holds onto another slot, as dragging it there in the
// interface does: into an empty slot it moves; onto a stack of the same type
// it tops that stack up to the type's stack size and leaves the rest where
// it was; onto another item the two change places when each container takes
// the other's item.
#include "framework/items/ItemContainer.h"

namespace Travane
{

enum class TransferResult
{
    Nothing = 0, // no item, or onto its own slot
    Moved = 1,
    Merged = 2,  // all of the stack joined the target
    Topped = 3,  // part joined; the rest stayed in the source
    Swapped = 4,
    Refused = 5, // the target container does not take it, or the target stack is full
};

const char* ToString(TransferResult result);

TransferResult TransferItem(ItemContainer& from, ItemSlot& fromSlot, ItemContainer& to, ItemSlot& toSlot);

} // namespace Travane

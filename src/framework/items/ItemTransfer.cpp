/*
 * Decides what putting one slot's item onto another slot does, and carries it out. TransferItem
 * checks in order: nothing to do, same-type stacking through Merge, then whether the target
 * container takes the item and, for a swap, whether the source container takes the other. Slots
 * are written only after the checks pass, so a refused transfer changes neither.
 */
#include "framework/items/ItemTransfer.h"

#include <algorithm>

namespace Travane
{

namespace
{
// A container that keeps one stack per type takes no second stack of it.
bool HasOtherStack(const ItemContainer& container, const ItemSlot& except, int id)
{
    if (!container.OneStackPerItem())
        return false;
    for (const auto& slot : container.Slots())
        if (slot.get() != &except && slot->HasItem() && slot->Item()->Id() == id)
            return true;
    return false;
}

TransferResult Merge(ItemSlot& fromSlot, ItemSlot& toSlot, int stackSize)
{
    // With a stack size of 10, 7 in the target and 5 in the source, room is 3: 3 move, 2 stay, and
    // the result is Topped.
    const int room = stackSize - toSlot.Item()->CurrentStackSize();
    const int moving = std::min(room, fromSlot.Item()->CurrentStackSize());
    if (moving <= 0)
        return TransferResult::Refused;
    // Has to be read before RemoveFromStack changes the source count.
    const bool whole = moving == fromSlot.Item()->CurrentStackSize();
    toSlot.AddToStack(moving);
    fromSlot.RemoveFromStack(moving);
    return whole ? TransferResult::Merged : TransferResult::Topped;
}
} // namespace

const char* ToString(TransferResult result)
{
    switch (result)
    {
    case TransferResult::Nothing: return "nothing";
    case TransferResult::Moved: return "moved";
    case TransferResult::Merged: return "merged";
    case TransferResult::Topped: return "topped";
    case TransferResult::Swapped: return "swapped";
    case TransferResult::Refused: return "refused";
    }
    return "nothing";
}

TransferResult TransferItem(ItemContainer& from, ItemSlot& fromSlot, ItemContainer& to, ItemSlot& toSlot)
{
    if (!fromSlot.HasItem() || &fromSlot == &toSlot)
        return TransferResult::Nothing;
    const ItemPtr moving = fromSlot.Item();
    const ItemPtr there = toSlot.Item();
    const ItemInfo* info = moving->Info();
    if (!info)
        return TransferResult::Refused;
    // A full stack of the same type ends as Refused here and never goes on to a swap.
    if (there && there->Id() == moving->Id() && info->StackSize() > 1)
        return Merge(fromSlot, toSlot, info->StackSize());
    // Moves inside one container skip the one-stack test, since they add no stack.
    if (!to.AllowsItem(*moving) || (&to != &from && HasOtherStack(to, toSlot, moving->Id())))
        return TransferResult::Refused;
    if (!there)
    {
        fromSlot.SetItem(nullptr);
        toSlot.SetItem(moving);
        return TransferResult::Moved;
    }
    if (!from.AllowsItem(*there) || (&to != &from && HasOtherStack(from, fromSlot, there->Id())))
        return TransferResult::Refused;
    // Neither item is ever in two slots at once.
    fromSlot.SetItem(nullptr);
    toSlot.SetItem(moving);
    fromSlot.SetItem(there);
    return TransferResult::Swapped;
}

} // namespace Travane

#include "framework/items/EquipmentPickup.h"

#include "framework/core/Humanoid.h"
#include "framework/items/Inventory.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"

namespace Travane
{

bool EquipmentPickup::TryPickUp(Humanoid* humanoid, float interactProgress)
{
    if (!HasInstance() || !humanoid || !alive())
        return false;
    if (interactProgress > kSwapHoldTime && TrySwap(*humanoid))
        return true;
    // With empty hands the item goes to the selected slot; should that slot
    // be taken (or no container match), the inventory finds it a place, and
    // only once it is stored does the pickup go.
    const bool stored = (!humanoid->EquippedItem.Get() && TryPutInSelectedSlot(*humanoid)) ||
                        (humanoid->Inventory() && humanoid->Inventory()->AddItem(m_ItemInstance, m_TargetContainers));
    if (!stored)
    {
        PushFullMessage();
        return false;
    }
    PushSuccessMessage();
    Taken();
    return true;
}

bool EquipmentPickup::TrySwap(Humanoid& humanoid)
{
    const ItemPtr held = humanoid.EquippedItem.Get();
    if (!humanoid.SwapItem.Try(m_ItemInstance))
        return false;
    LayDown(held);
    Taken();
    return true;
}

bool EquipmentPickup::TryPutInSelectedSlot(Humanoid& humanoid)
{
    Travane::Inventory* inventory = humanoid.Inventory();
    ItemContainer* container = inventory ? inventory->GetContainerWithFlags(m_TargetContainers) : nullptr;
    if (!container || container->Count() == 0 || !container->AllowsItem(*m_ItemInstance))
        return false;
    ItemSlot& slot = (*container)[container->SelectedSlot.Get()];
    if (slot.HasItem())
        return false;
    slot.SetItem(m_ItemInstance);
    return true;
}

// The swapped-out item was dropped in front of the humanoid; it is put where
// this pickup lies instead, at rest as this one was, so the two items change
// places.
void EquipmentPickup::LayDown(const ItemPtr& dropped)
{
    if (!dropped)
        return;
    for (ItemPickup* pickup : gameObject().scene().findObjectsOfType<ItemPickup>(true))
    {
        if (pickup == this || pickup->ItemInstance() != dropped)
            continue;
        hf::Transform& t = pickup->transform();
        t.setPositionAndRotation(transform().position(), transform().rotation());
        if (hf::Rigidbody* body = pickup->gameObject().getComponent<hf::Rigidbody>())
        {
            if (const hf::Rigidbody* own = gameObject().getComponent<hf::Rigidbody>())
                body->setIsKinematic(own->isKinematic);
            body->setVelocity({});
            body->setAngularVelocity({});
        }
        return;
    }
}

} // namespace Travane

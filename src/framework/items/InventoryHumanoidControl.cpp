/*
 * Carries an item from its inventory slot to a pickup in the world. A requested drop passes the
 * cooldown check first, while death goes straight to the shared drop path for each held item. That
 * path checks everything it can, empties the slot, spawns the pickup, and puts the instance back
 * if the spawn fails. The item is handed to the pickup only as the last step, so until then a
 * failed drop can still be undone.
 */
#include "framework/items/InventoryHumanoidControl.h"

#include "framework/core/FrameworkContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <cmath>
#include <vector>

namespace Travane
{
namespace
{
constexpr float kDropCooldown = 0.5f;

// Uniform over all orientations.
hf::Quat RandomRotation()
{
    // u1 divides the unit length between two pairs of components, and u2 and u3 are angles within
    // each pair. With u1 = 0.25, a is about 0.866 and b is 0.5, so a² + b² = 1. Picking three
    // uniform Euler angles instead would favour some orientations.
    const float u1 = hf::Random::value();
    const float u2 = hf::Random::value() * 2.0f * hf::Mathf::Pi;
    const float u3 = hf::Random::value() * 2.0f * hf::Mathf::Pi;
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return hf::Quat(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)).normalized();
}
} // namespace

void InventoryHumanoidControl::OnEntityStart()
{
    // May be empty; FindSlot and OnEntityDeath check for that, so a humanoid without an inventory
    // drops nothing.
    m_Inventory = hf::Ref<Inventory>(gameObject().getComponent<Inventory>());
    Travane::Humanoid* humanoid = Humanoid();
    if (!humanoid)
        return;
    humanoid->DropItem.SetTryer({this, &InventoryHumanoidControl::TryDropItem});
    humanoid->Death.AddListener({this, &InventoryHumanoidControl::OnEntityDeath});
}

bool InventoryHumanoidControl::TryDropItem(const ItemPtr& item)
{
    Travane::Humanoid* humanoid = Humanoid();
    if (!item || !humanoid)
        return false;
    const float now = FrameworkContext::Of(*this).Now();
    // Both times must be more than the cooldown ago: after a drop at 10.0, a try at 10.5 is still
    // refused and one at 10.6 passes, provided no equip came in between.
    if (!(now > humanoid->DropItem.LastExecutionTime() + kDropCooldown) ||
        !(now > humanoid->EquipItem.LastExecutionTime() + kDropCooldown))
        return false;
    return DropFromInventory(item);
}

bool InventoryHumanoidControl::DropFromInventory(const ItemPtr& item)
{
    Travane::Humanoid* humanoid = Humanoid();
    const ItemInfo* info = item->Info();
    if (!humanoid || !info || !info->HasPickup())
        return false;
    // Checked before the item leaves the inventory, so it cannot be lost.
    if (!m_DropWorld)
    {
        hf::Log::warning("InventoryHumanoidControl: no drop world is set, '" + item->Name() +
                         "' stays in the inventory.");
        return false;
    }
    ItemSlot* slot = FindSlot(item);
    if (!slot)
        return false;
    // Emptied before the spawn, so the inventory and the pickup never hold the instance at once.
    slot->SetItem(nullptr);
    if (Drop(*info, item, humanoid->Crouch.Active() ? m_CrouchHeightDropMod : 1.0f))
        return true;
    PutBack(*slot, item);
    return false;
}

ItemSlot* InventoryHumanoidControl::FindSlot(const ItemPtr& item)
{
    if (!m_Inventory)
        return nullptr;
    // Searches the full container list, including those added later, which Inventory::GetItemSlot
    // would skip.
    for (const ItemContainerPtr& container : m_Inventory->Containers())
        if (const int position = container->GetPositionOfItem(item); position >= 0)
            return &(*container)[position];
    return nullptr;
}

// The very instance goes back where it was, so whoever holds it (the hands)
// still finds it in the inventory. Only if a listener filled that slot in the
// meantime does it take the first empty slot that admits it.
void InventoryHumanoidControl::PutBack(ItemSlot& slot, const ItemPtr& item)
{
    if (!slot.HasItem())
    {
        slot.SetItem(item);
        return;
    }
    for (const ItemContainerPtr& container : m_Inventory->Containers())
        if (container->AllowsItem(*item))
            for (const auto& free : container->Slots())
                if (!free->HasItem())
                {
                    free->SetItem(item);
                    return;
                }
    hf::Log::error("InventoryHumanoidControl: '" + item->Name() + "' could not be dropped nor put back.");
}

bool InventoryHumanoidControl::Drop(const ItemInfo& info, const ItemPtr& item, float heightMultiplier)
{
    Travane::Humanoid& humanoid = *Humanoid();
    hf::Transform& body = humanoid.transform();
    const hf::Vec3 origin = body.position();
    const hf::Vec3 look = humanoid.LookDirection.Get();
    // Only the height shrinks when crouched: an offset of 1.0 becomes 0.5 with the default
    // modifier, and the default height of 0 stays 0.
    const float height = m_DropOffset.y * heightMultiplier;

    // The ray reaches exactly as far ahead as the item would be placed, so a hit means that spot
    // is at or beyond a wall.
    const bool wall = m_DropWorld->Raycast(origin, body.forward(), m_DropOffset.z, m_WallsLayer);
    hf::Vec3 position;
    hf::Quat rotation;
    if (wall)
    {
        // Against a wall the item is set down just behind the character's front.
        position = body.transformPoint({0.0f, height, -0.2f});
        rotation = hf::Quat::lookRotation(look);
    }
    else
    {
        position = body.transformPoint({m_DropOffset.x, height, m_DropOffset.z});
        rotation = RandomRotation();
    }

    hf::GameObject* spawned = m_DropWorld->SpawnPickup(info, position, rotation);
    if (!spawned)
    {
        hf::Log::warning("InventoryHumanoidControl: the pickup of '" + item->Name() + "' could not be spawned.");
        // Nothing has been played or handed over yet, so the caller can simply put the item back.
        return false;
    }
    // ReleaseBody comes first in the condition so that it runs beside a wall too; only the throw
    // is skipped there. The Euler angles of a random rotation serve as the spin vector.
    if (m_DropWorld->ReleaseBody(*spawned, humanoid.gameObject()) && !wall)
        m_DropWorld->Throw(*spawned, RandomRotation().eulerAngles() * m_DropAngularFactor, look * m_DropSpeed);
    m_DropSounds.Play2D(ItemSelection::Method::RandomExcludeLast, 1.0f);
    m_DropWorld->HandOver(*spawned, item);
    return true;
}

// Every item that can be dropped is, whatever the cooldown; one that cannot
// stays where it is.
void InventoryHumanoidControl::OnEntityDeath()
{
    if (!m_DropItemsOnDeath || !m_Inventory)
        return;
    // Collected before any drop, because dropping empties the slots being walked and its listeners
    // may change the container list. The copied pointers also keep each instance alive once its
    // slot is cleared.
    std::vector<ItemPtr> held;
    for (const ItemContainerPtr& container : m_Inventory->Containers())
        for (const auto& slot : container->Slots())
            if (slot->HasItem())
                held.push_back(slot->Item());
    for (const ItemPtr& item : held)
        DropFromInventory(item);
}

} // namespace Travane

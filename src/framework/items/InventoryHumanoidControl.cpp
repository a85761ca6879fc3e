#include "framework/items/InventoryHumanoidControl.h"

#include "framework/core/GameTime.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <cmath>

namespace Travane
{
namespace
{
constexpr float kDropCooldown = 0.5f;

// Uniform over all orientations.
hf::Quat RandomRotation()
{
    const float u1 = hf::Random::value();
    const float u2 = hf::Random::value() * 2.0f * hf::Mathf::Pi;
    const float u3 = hf::Random::value() * 2.0f * hf::Mathf::Pi;
    const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    return hf::Quat(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)).normalized();
}
} // namespace

void InventoryHumanoidControl::OnEntityStart()
{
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
    const ItemInfo* info = item->Info();
    if (!info || !info->HasPickup())
        return false;
    const float now = Now();
    if (!(now > humanoid->DropItem.LastExecutionTime() + kDropCooldown) ||
        !(now > humanoid->EquipItem.LastExecutionTime() + kDropCooldown))
        return false;
    // Checked before the item leaves the inventory, so it cannot be lost.
    if (!m_DropWorld)
    {
        hf::Log::warning("InventoryHumanoidControl: no drop world is set, '" + item->Name() + "' stays in the inventory.");
        return false;
    }
    Inventory* inventory = m_Inventory.get();
    if (!inventory || !inventory->RemoveItem(item))
        return false;
    if (Drop(*info, item, humanoid->Crouch.Active() ? m_CrouchHeightDropMod : 1.0f))
        return true;
    // No pickup could be made: the item goes back rather than vanish.
    inventory->AddItem(item, ItemContainerFlags::Everything);
    return false;
}

bool InventoryHumanoidControl::Drop(const ItemInfo& info, const ItemPtr& item, float heightMultiplier)
{
    Travane::Humanoid& humanoid = *Humanoid();
    hf::Transform& body = humanoid.transform();
    const hf::Vec3 origin = body.position();
    const hf::Vec3 look = humanoid.LookDirection.Get();
    const float height = m_DropOffset.y * heightMultiplier;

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
        return false;
    }
    if (m_DropWorld->ReleaseBody(*spawned, humanoid.gameObject()) && !wall)
        m_DropWorld->Throw(*spawned, RandomRotation().eulerAngles() * m_DropAngularFactor, look * m_DropSpeed);
    m_DropSounds.Play2D(ItemSelection::Method::RandomExcludeLast, 1.0f);
    m_DropWorld->HandOver(*spawned, item);
    return true;
}

void InventoryHumanoidControl::OnEntityDeath()
{
    if (!m_DropItemsOnDeath || !m_Inventory)
        return;
    // A copy: dropping may change the container list.
    const auto containers = m_Inventory->Containers();
    for (const ItemContainerPtr& container : containers)
        for (int i = 0; i < container->Count(); ++i)
        {
            ItemSlot& slot = (*container)[i];
            if (!slot.HasItem())
                continue;
            ItemPtr item = slot.Item();
            TryDropItem(item);
            slot.SetItem(nullptr);
        }
}

} // namespace Travane

/*
 * Guards the start of the Healing activity and cleans up after it. The start tryer finds an item,
 * remembers what was held and equips the healing item; the stop listener spends one and re-equips
 * the remembered item. m_PreviousItem carries that memory between the two calls.
 */
#include "framework/equipment/HealsManager.h"

#include "framework/equipment/ContainerLookup.h"

namespace Travane
{

void HealsManager::start()
{
    Travane::Player* player = Player();
    if (!player)
        return;
    player->Healing.SetStartTryer({this, &HealsManager::TryStart_Healing});
    player->Healing.AddStopListener({this, &HealsManager::OnStop_Healing});
    m_HealsContainer = FindContainer(player->Inventory(), m_HealsContainerName);
}

void HealsManager::onDestroy()
{
    if (Travane::Player* player = Player())
    {
        player->Healing.RemoveStartTryer({this, &HealsManager::TryStart_Healing});
        player->Healing.RemoveStopListener({this, &HealsManager::OnStop_Healing});
    }
}

ItemPtr HealsManager::TryGetHealingItem() const
{
    if (!m_HealsContainer)
        return nullptr;
    for (const auto& slot : m_HealsContainer->Slots())
        if (slot->HasItem())
            return slot->Item();
    return nullptr;
}

bool HealsManager::TryStart_Healing()
{
    Travane::Player* player = Player();
    // Each refusal comes before the first side effect, so a failed start leaves reload, aim and
    // the held item untouched.
    if (!player || (player->Run.Active() && !m_HealWhileRunning) ||
        (player->Health.Get() >= 100.0f && !m_HealWithMaxHealth) || player->Healing.Active())
        return false;
    const ItemPtr healingItem = TryGetHealingItem();
    if (!healingItem)
        return false;
    player->Reload.ForceStop();
    player->Aim.ForceStop();
    // Must be read before the equip below replaces the held item.
    m_PreviousItem = player->EquippedItem.Get();
    player->EquipItem.Try(healingItem, false);
    return true;
}

void HealsManager::OnStop_Healing()
{
    Travane::Player* player = Player();
    if (!player)
        return;
    // The item in the hands names what to spend, so read it before the previous one returns.
    const ItemPtr healing = player->EquippedItem.Get();
    if (healing)
        if (Travane::Inventory* inventory = player->Inventory())
            inventory->RemoveItemsWithName(healing->Name(), 1, ItemContainerFlags::Storage);
    // Emptied before the equip; a null here means nothing was held.
    const ItemPtr previous = std::move(m_PreviousItem);
    m_PreviousItem = nullptr;
    player->EquipItem.Try(previous, false);
}

} // namespace Travane

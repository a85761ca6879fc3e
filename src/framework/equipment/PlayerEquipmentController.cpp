/*
 * Answers the player's equipment requests and drives the active EquipmentHandler. Requests arrive
 * through tryers and listeners that awake() registers on the player and onDestroy() removes. A
 * change of item has two halves: ChangeItem puts the old item away and sets EquippedItem at once,
 * then update() calls Equip when the unequip time has passed, which picks the handler and sets
 * ActiveEquipmentItem. Use, aim and reload are checked against the player's state here before the
 * handler is asked, and update() ends a reload that the handler reports as done.
 */
#include "framework/equipment/PlayerEquipmentController.h"

#include "framework/core/FrameworkContext.h"
#include "framework/items/Inventory.h"
#include "platform/render/Camera.h"

#include <algorithm>

namespace Travane
{
namespace
{
// No automatic reload this soon after a successful use.
constexpr float kAutoReloadPause = 0.35f;
} // namespace

float PlayerEquipmentController::Now() const { return FrameworkContext::Of(*this).Now(); }

void PlayerEquipmentController::awake()
{
    if (!m_EquipmentHandlers.empty())
        ActiveEHandler = m_EquipmentHandlers.front();
    Register(true);
}

void PlayerEquipmentController::onDestroy() { Register(false); }

void PlayerEquipmentController::Register(bool add)
{
    Travane::Player* player = Player();
    // m_Registered makes a repeated call do nothing, so the listeners are not added twice.
    if (!player || add == m_Registered)
        return;
    m_Registered = add;
    using Self = PlayerEquipmentController;
    if (add)
    {
        player->EquipItem.SetTryer({this, &Self::TryChangeItem});
        player->SwapItem.SetTryer({this, &Self::TrySwapItems});
        player->DestroyEquippedItem.SetTryer({this, &Self::TryDestroyHeldItem});
        player->UseItem.SetTryer({this, &Self::TryUse});
        player->ChangeUseMode.SetTryer({this, &Self::TryChangeUseMode});
        player->Aim.SetStartTryer({this, &Self::TryStartAim});
        player->Reload.SetStartTryer({this, &Self::OnReloadStart});
        player->Death.AddListener({this, &Self::OnDeath});
        player->Aim.AddStopListener({this, &Self::OnAimStop});
        player->Reload.AddStopListener({this, &Self::OnReloadStop});
        player->ObjectInProximity.AddChangeListener({this, &Self::OnChanged_ObjectInProximity});
        player->IsGrounded.AddChangeListener({this, &Self::OnGroundedChange});
        return;
    }
    // Has to mirror the list above: an entry added there and not removed here would still refer to
    // this component after its destruction.
    player->EquipItem.SetTryer({});
    player->SwapItem.SetTryer({});
    player->DestroyEquippedItem.SetTryer({});
    player->UseItem.SetTryer({});
    player->ChangeUseMode.SetTryer({});
    player->Aim.RemoveStartTryer({this, &Self::TryStartAim});
    player->Reload.RemoveStartTryer({this, &Self::OnReloadStart});
    player->Death.RemoveListener({this, &Self::OnDeath});
    player->Aim.RemoveStopListener({this, &Self::OnAimStop});
    player->Reload.RemoveStopListener({this, &Self::OnReloadStop});
    player->ObjectInProximity.RemoveChangeListener({this, &Self::OnChanged_ObjectInProximity});
    player->IsGrounded.RemoveChangeListener({this, &Self::OnGroundedChange});
}

bool PlayerEquipmentController::TryChangeItem(const ItemPtr& item, const bool& instantly)
{
    Travane::Player* player = Player();
    // The item already held is refused, while a null item passes: that is how the hands are
    // emptied.
    if (!player || (item && item == player->EquippedItem.Get()))
        return false;
    ChangeItem(item, instantly);
    return true;
}

void PlayerEquipmentController::ChangeItem(const ItemPtr& item, bool instantly)
{
    Travane::Player* player = Player();
    if (!player)
        return;
    m_WaitingToEquip = true;
    EquipmentHandler* handler = Handler();
    if (EquipmentItem* held = handler ? handler->EquipmentItem() : nullptr)
    {
        // A running use is ended before UnequipItem, so the item gets its OnUseEnd while it is
        // still the one in hand.
        if (handler->UsingItem.Active())
        {
            handler->UsingItem.ForceStop();
            held->OnUseEnd();
        }
        player->Aim.ForceStop();
        player->Reload.ForceStop();
        handler->UnequipItem();
        // With an unequip duration of 0.5, a change at 10.0 lets update() equip after 10.5. An
        // instant change leaves the time as it is, so a wait from an earlier change still counts.
        if (!instantly)
            m_NextTimeToEquip = Now() + held->EInfo().Unequipping.Duration;
    }
    // ActiveEquipmentItem follows only in Equip. Another change during the wait just replaces the
    // item here, and update() equips whichever was set last.
    player->EquippedItem.Set(item);
}

void PlayerEquipmentController::update()
{
    Travane::Player* player = Player();
    EquipmentHandler* handler = Handler();
    if (!player)
        return;
    // Stopping Reload also runs OnReloadStop through the stop listener, so the handler hears of a
    // finished reload the same way as of an interrupted one.
    if (player->Reload.Active() && handler && handler->IsDoneReloading())
        player->Reload.ForceStop();
    if (m_WaitingToEquip && Now() > m_NextTimeToEquip)
    {
        // Cleared first: the equip may ask for another change.
        m_WaitingToEquip = false;
        Equip(player->EquippedItem.Get());
    }
}

EquipmentHandler* PlayerEquipmentController::HandlerFor(int itemId) const
{
    for (const hf::Ref<EquipmentHandler>& handler : m_EquipmentHandlers)
        if (handler && handler->ContainsEquipmentItem(itemId))
            return handler.get();
    return nullptr;
}

void PlayerEquipmentController::Equip(const ItemPtr& item)
{
    Travane::Player* player = Player();
    // For a null item, or an id that no handler knows, the active handler stays as it was and
    // still receives the EquipItem call below.
    if (item)
        if (EquipmentHandler* holder = HandlerFor(item->Id()))
            ActiveEHandler = hf::Ref<EquipmentHandler>(holder);
    EquipmentHandler* handler = Handler();
    if (!player || !handler)
        return;
    player->Aim.ForceStop();
    player->Reload.ForceStop();
    handler->EquipItem(item);
    EquipmentItem* eItem = handler->EquipmentItem();
    player->ActiveEquipmentItem.Set(hf::Ref<EquipmentItem>(eItem));
    // An item without model settings leaves the camera's angle alone.
    if (m_FPCamera && eItem && eItem->EModel().TargetFOV() > 0.0f)
        m_FPCamera->fieldOfView = eItem->EModel().TargetFOV();
}

bool PlayerEquipmentController::ContainsEquipmentItem(const ItemPtr& item) const
{
    return item && HandlerFor(item->Id()) != nullptr;
}

bool PlayerEquipmentController::CanUseItem(EquipmentItem* eItem)
{
    Travane::Player* player = Player();
    if (!eItem || !player)
        return false;
    const EquipmentItemInfo::GeneralModule& general = eItem->EInfo().General;
    // The cost must be strictly below the stamina left: a cost of 10 is refused at exactly 10 and
    // allowed at 10.5. A cost of 0 passes even with no stamina.
    const float cost = general.StaminaTakePerUse;
    return (player->IsGrounded.Get() || general.UseWhileAirborne) &&
           (!player->Run.Active() || general.UseWhileRunning) && (cost == 0.0f || cost < player->Stamina.Get()) &&
           !player->Reload.Active();
}

bool PlayerEquipmentController::TryUse(const bool& continuously, const int& useIndex)
{
    Travane::Player* player = Player();
    EquipmentHandler* handler = Handler();
    EquipmentItem* eItem = handler ? handler->EquipmentItem() : nullptr;
    if (!player || !eItem)
        return false;
    const float cost = eItem->EInfo().General.StaminaTakePerUse;
    // Taken before the use, because firing the last round changes the answer. The shot that
    // empties the magazine therefore starts no reload; a later single use does.
    const bool usable = eItem->CanBeUsed();

    // A fresh press may cut a reload short if the item can be used. This has to come before
    // CanUseItem, which refuses while Reload is active. A held button does not cancel the reload.
    if (!continuously && player->Reload.Active() && eItem->EInfo().General.CanStopReloading && usable)
        player->Reload.ForceStop();
    if (!CanUseItem(eItem))
        return false;

    const bool used = handler->TryUse(continuously, useIndex);
    if (used)
    {
        if (cost > 0.0f)
            player->Stamina.Set(std::max(player->Stamina.Get() - cost, 0.0f));
        m_NextTimeCanAutoReload = Now() + kAutoReloadPause;
    }
    // After a successful use at 5.0, a press on an empty magazine starts a reload only later than
    // 5.35.
    if (!usable && m_AutoReloadOnEmpty && !continuously && Now() > m_NextTimeCanAutoReload)
        player->Reload.TryStart();
    return used;
}

bool PlayerEquipmentController::TryStartAim()
{
    Travane::Player* player = Player();
    EquipmentHandler* handler = Handler();
    if (!player || !handler || player->Run.Active() || player->Reload.Active())
        return false;
    if (!m_AimWhileReloading && player->Aim.Active())
        return false;
    return handler->TryStartAim();
}

void PlayerEquipmentController::OnAimStop()
{
    if (EquipmentHandler* handler = Handler())
        handler->OnAimStop();
}

bool PlayerEquipmentController::OnReloadStart()
{
    Travane::Player* player = Player();
    EquipmentHandler* handler = Handler();
    if (!player || !handler || (player->Prone.Active() && !m_ReloadWhileProne))
        return false;
    // The handler is asked before the aim is touched, so a refused reload leaves the player
    // aiming.
    if (!handler->TryStartReload())
        return false;
    if (!m_AimWhileReloading)
        player->Aim.ForceStop();
    return true;
}

void PlayerEquipmentController::OnReloadStop()
{
    if (EquipmentHandler* handler = Handler())
        handler->OnReloadStop();
}

bool PlayerEquipmentController::TryChangeUseMode()
{
    Travane::Player* player = Player();
    EquipmentHandler* handler = Handler();
    if (!player || !handler || player->Reload.Active() || player->Run.Active() || !handler->EquipmentItem())
        return false;
    EquipmentItem* active = player->ActiveEquipmentItem.Get().get();
    return active && active->TryChangeUseMode();
}

// Reacts only to an object coming near: a null collider is ignored, and an aim stopped here is not
// resumed when the object goes away.
void PlayerEquipmentController::OnChanged_ObjectInProximity(const hf::Ref<hf::Collider>& collider)
{
    Travane::Player* player = Player();
    EquipmentHandler* handler = Handler();
    if (player && handler && handler->EquipmentItem() && collider && player->Aim.Active())
        player->Aim.ForceStop();
}

void PlayerEquipmentController::OnGroundedChange(const bool& grounded)
{
    if (EquipmentHandler* handler = Handler())
        handler->OnGroundedChange(grounded);
}

bool PlayerEquipmentController::TryDestroyHeldItem()
{
    Travane::Player* player = Player();
    const ItemPtr held = player ? player->EquippedItem.Get() : nullptr;
    if (!held)
        return false;
    // `held` is this method's own copy of the pointer, so the item outlives its removal from the
    // inventory and is still there while the hands are emptied.
    if (Travane::Inventory* inventory = player->Inventory())
        inventory->RemoveItem(held);
    player->EquipItem.Try(nullptr, true);
    return true;
}

bool PlayerEquipmentController::TrySwapItems(const ItemPtr& item)
{
    Travane::Player* player = Player();
    const ItemPtr held = player ? player->EquippedItem.Get() : nullptr;
    if (!held || !item || !HandlerFor(item->Id()))
        return false;
    Travane::Inventory* inventory = player->Inventory();
    // Looked up while the held item is still in its slot; after the drop the search could no
    // longer find it.
    ItemSlot* slot = inventory ? inventory->GetItemSlot(held) : nullptr;
    if (!player->DropItem.Try(held))
        return false;
    // Ends up in TryDestroyHeldItem, which takes the old item out of the inventory and empties the
    // hands before the new one is requested.
    player->DestroyEquippedItem.Try();
    player->EquipItem.Try(item, true);
    PutInSlot(slot, item);
    return true;
}

// Into the held item's old slot; should a listener have filled it meanwhile,
// wherever the inventory takes it, so the swapped-in item is never lost.
void PlayerEquipmentController::PutInSlot(ItemSlot* slot, const ItemPtr& item)
{
    if (slot && !slot->HasItem())
    {
        slot->SetItem(item);
        return;
    }
    if (Travane::Inventory* inventory = Player()->Inventory())
        inventory->AddItem(item, ItemContainerFlags::Everything);
}

void PlayerEquipmentController::OnDeath()
{
    // Cancels a pending equip, so a change asked for just before death doesn't complete
    // afterwards, and clears both times so that no wait carries over.
    m_WaitingToEquip = false;
    m_NextTimeCanAutoReload = 0.0f;
    m_NextTimeToEquip = 0.0f;
    if (EquipmentHandler* handler = Handler())
        handler->Reset();
}

} // namespace Travane

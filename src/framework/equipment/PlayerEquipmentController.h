#pragma once
// Decides what the player holds and when it may use, aim and reload: the
// tryer of the entity's equipment requests. Item changes wait for the old
// item's unequip time; the first handler (in priority order) that has an
// equipment item for the new item takes it. A single use that finds the
// item unusable (an empty magazine) tries a reload.
#include "framework/core/PlayerComponent.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/items/Item.h"
#include "platform/core/Ref.h"

#include <vector>

namespace hf
{
class Camera;
class Collider;
} // namespace hf

namespace Travane
{

class PlayerEquipmentController : public PlayerComponent
{
    HF_COMPONENT(PlayerEquipmentController)

public:
    // The first of m_EquipmentHandlers at creation.
    hf::Ref<EquipmentHandler> ActiveEHandler;

    // Set in the scene.
    hf::Ref<hf::Camera> m_FPCamera;
    bool m_AimWhileReloading = false;
    bool m_ReloadWhileProne = false;
    bool m_AutoReloadOnEmpty = true;
    std::vector<hf::Ref<EquipmentHandler>> m_EquipmentHandlers;

    // Registers on the entity's bus.
    void awake() override;
    void onDestroy() override;
    void update() override;

    bool TryChangeItem(const ItemPtr& item, const bool& instantly);
    bool TrySwapItems(const ItemPtr& item);
    bool TryDestroyHeldItem();
    void OnDeath();
    bool TryUse(const bool& continuously, const int& useIndex);
    bool TryStartAim();
    void OnAimStop();
    bool OnReloadStart();
    void OnReloadStop();
    bool TryChangeUseMode();
    void OnChanged_ObjectInProximity(const hf::Ref<hf::Collider>& collider);
    void OnGroundedChange(const bool& grounded);

    void Equip(const ItemPtr& item);
    void ChangeItem(const ItemPtr& item, bool instantly);
    // Some handler has an equipment item for the item's kind.
    bool ContainsEquipmentItem(const ItemPtr& item) const;
    bool CanUseItem(EquipmentItem* eItem);

    bool WaitingToEquip() const { return m_WaitingToEquip; }

private:
    float Now() const;
    EquipmentHandler* Handler() const { return ActiveEHandler.get(); }
    EquipmentHandler* HandlerFor(int itemId) const;
    void Register(bool add);
    void PutInSlot(ItemSlot* slot, const ItemPtr& item);

    float m_NextTimeCanAutoReload = 0.0f;
    float m_NextTimeToEquip = 0.0f;
    bool m_WaitingToEquip = false;
    bool m_Registered = false;
};

} // namespace Travane

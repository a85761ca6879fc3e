#pragma once
// Base of every behaviour that can be held in the hands (gun, melee weapon,
// flashlight, healing item...). The handler of its rig calls the virtual
// operations below; a kind overrides those it needs. See EquipmentHandler.h
// for how an item plugs in.
#include "framework/core/Message.h"
#include "framework/core/PlayerComponent.h"
#include "framework/equipment/EquipmentAnimationInfo.h"
#include "framework/equipment/EquipmentItemInfo.h"
#include "framework/equipment/EquipmentModelHandler.h"
#include "framework/items/Item.h"
#include "platform/animation/Animator.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Travane
{

class EquipmentHandler;
struct EquipmentPhysicsInfo;

// A use ray: from the use anchor, along the spread direction.
struct Ray
{
    hf::Vec3 origin;
    hf::Vec3 direction;
};

class EquipmentItem : public PlayerComponent
{
    HF_COMPONENT(EquipmentItem)

public:
    struct GeneralInfo
    {
        // Name of the inventory item kind this behaviour holds.
        std::string CorrespondingItem;
        // Shared with the other items of its kind; its sound players remember
        // their last pick.
        std::shared_ptr<EquipmentItemInfo> EquipmentInfo;
        std::shared_ptr<const Travane::EquipmentAnimationInfo> EquipmentAnimationInfo;
        hf::Ref<hf::Animator> Animator;
        std::shared_ptr<const Travane::EquipmentPhysicsInfo> EquipmentPhysicsInfo;
        hf::Ref<hf::Transform> PhysicsPivot;
        EquipmentModelHandler EquipmentModel;
    };

    // Bound in the scene.
    struct GeneralEvents
    {
        Message<bool> OnEquipped;
        Message<bool> OnReload;
        Message<bool> OnAim;
        Message<> OnUse;
        Message<> OnChangeUseMode;
    };

    const int32_t animHash_IdleIndex = hf::Animator::stringToHash("Idle Index");
    const int32_t animHash_EquipSpeed = hf::Animator::stringToHash("Equip Speed");
    const int32_t animHash_Equip = hf::Animator::stringToHash("Equip");
    const int32_t animHash_Unequip = hf::Animator::stringToHash("Unequip");
    const int32_t animHash_UnequipSpeed = hf::Animator::stringToHash("Unequip Speed");

    EquipmentHandler* EHandler = nullptr;
    GeneralInfo m_GeneralInfo;
    GeneralEvents m_GeneralEvents;

    virtual void Initialize(EquipmentHandler& eHandler);
    virtual void Equip(const ItemPtr& item);
    virtual void Unequip();
    virtual bool TryUseOnce(std::span<const Ray> itemUseRays, int useType);
    virtual bool TryUseContinuously(std::span<const Ray> itemUseRays, int useType);
    virtual void OnUseStart() {}
    virtual void OnUseEnd() {}
    virtual bool TryChangeUseMode() { return false; }
    virtual float GetUseRaySpreadMod() { return 1.0f; }
    virtual float GetTimeBetweenUses() { return m_UseThreshold; }
    virtual bool CanBeUsed() { return true; }
    virtual int GetUseRaysAmount() { return 1; }
    virtual bool TryStartReload() { return false; }
    virtual bool IsDoneReloading() { return false; }
    virtual void OnReloadStop() {}
    virtual bool CanAim();
    virtual void OnAimStart();
    virtual void OnAimStop();

    // Defaults (an asset of this item's own) when the scene set none.
    EquipmentItemInfo& EInfo();
    const Travane::EquipmentAnimationInfo* EAnimation() const { return m_GeneralInfo.EquipmentAnimationInfo.get(); }
    EquipmentModelHandler& EModel() { return m_GeneralInfo.EquipmentModel; }
    const Travane::EquipmentPhysicsInfo* EPhysics() const { return m_GeneralInfo.EquipmentPhysicsInfo.get(); }
    hf::Transform* PhysicsPivot() const { return m_GeneralInfo.PhysicsPivot.get(); }
    hf::Animator* Animator() const { return m_GeneralInfo.Animator.get(); }
    const std::string& CorrespondingItemName() const { return m_GeneralInfo.CorrespondingItem; }

protected:
    float Now() const;

    // Minimum seconds between uses of the base class.
    float m_UseThreshold = 0.1f;
    float m_NextTimeCanUse = 0.0f;
    float m_NextTimeCanAim = 0.0f;
};

} // namespace Travane

#pragma once
// One first-person hands rig and the equipment items under it.
//
// How an equipment item plugs in:
//   1. Derive a component from EquipmentItem (or a kind built on it) and put
//      it on its own child object of the rig, with its model, animator and
//      settings (m_GeneralInfo). CorrespondingItem names the inventory item
//      kind it holds; on creation the handler registers it under that kind's
//      id, initialises it and deactivates its object.
//   2. Override what the kind does: TryUseOnce / TryUseContinuously receive
//      the use rays the handler built (spread by movement state and by
//      GetUseRaySpreadMod); TryStartReload, IsDoneReloading, CanBeUsed,
//      GetTimeBetweenUses and the aim hooks feed the controller's checks.
//      Call the base Equip and Unequip unless the kind animates them itself.
//   3. Play sounds and camera kicks through EHandler (PlaySound,
//      PlayDelayedSounds, the camera physics handler) and drive animation
//      through EHandler->Animator_*, which sets the item's animator and the
//      arms' alike.
//   4. Supporting components on the same object (recoil, effects) implement
//      IEquipmentComponent: initialised once, told on every selection.
//   5. A kind with settings of its own derives them from EquipmentItemInfo
//      and points m_GeneralInfo.EquipmentInfo at the same asset, so the
//      handler and the controller read its general, equip and aim groups.
// The equipment controller decides which handler holds what and when; the
// handler only does what it is told and refuses uses inside the equip and
// unequip windows.
//
// The rig's motion (EquipmentPhysicsHandler on this object) listens to
// OnChangeItem and reads the held item's physics settings and pivot, and
// LastUseTime() for the pause after a use. Without an item use transform the
// rays start at this object.
#include "framework/core/Activity.h"
#include "framework/core/Message.h"
#include "framework/core/PlayerComponent.h"
#include "framework/equipment/DelayedSound.h"
#include "framework/equipment/EquipmentItem.h"
#include "framework/equipment/Unarmed.h"
#include "framework/items/Item.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Travane
{

class CameraPhysicsHandler;
class FPArmsHandler;

class EquipmentHandler : public PlayerComponent
{
    HF_COMPONENT(EquipmentHandler)

public:
    // Spread factors per movement state; all 0 makes every ray straight.
    struct UseRaySpread
    {
        float JumpSpreadMod = 0.0f;
        float RunSpreadMod = 0.0f;
        float CrouchSpreadMod = 0.0f;
        float ProneSpreadMod = 0.0f;
        float WalkSpreadMod = 0.0f;
        float AimSpreadMod = 0.0f;
    };

    // Names of the item properties the weapons use.
    struct ItemPropertiesDictionary
    {
        std::string m_AmmoProperty = "Ammo";
        std::string m_AmmoTypeProperty = "Ammo Type";
        std::string m_FireModeProperty = "Fire Mode";

        const std::string& AmmoProperty() const { return m_AmmoProperty; }
        const std::string& AmmoTypeProperty() const { return m_AmmoTypeProperty; }
        const std::string& FireModeProperty() const { return m_FireModeProperty; }
    };

    // Sent after a new equipment item was activated.
    Message<> OnChangeItem;
    // The held item is being used; started and stopped only by force.
    Activity<> UsingItem;

    // Set in the scene.
    hf::Ref<Travane::FPArmsHandler> m_FPArmsHandler;
    hf::Ref<hf::Transform> m_ItemUseTransform;
    UseRaySpread m_UseRaySpread;
    ItemPropertiesDictionary m_ItemProperties;

    virtual void Reset();
    virtual void EquipItem(const ItemPtr& item);
    virtual void UnequipItem();
    virtual bool TryUse(bool continuously, int useType);
    virtual bool TryStartAim();
    virtual void OnAimStop();
    virtual bool TryStartReload();
    virtual bool IsDoneReloading();
    virtual void OnReloadStop();
    virtual void OnGroundedChange(bool grounded);
    virtual void SetCharacterMovementSpeed(float multiplier);
    void awake() override;
    void update() override;
    virtual void ClearDelayedCamForces();
    virtual void Animator_SetTrigger(std::string_view name);
    virtual void Animator_SetTrigger(int32_t hash);
    virtual void Animator_SetBool(std::string_view name, bool value);
    virtual void Animator_SetBool(int32_t hash, bool value);
    virtual void Animator_SetInteger(std::string_view name, int value);
    virtual void Animator_SetInteger(int32_t hash, int value);
    virtual void Animator_SetFloat(std::string_view name, float value);
    virtual void Animator_SetFloat(int32_t hash, float value);

    // The attached item, or the bare hands when none is attached.
    Travane::EquipmentItem* EquipmentItem() const;
    // The held inventory item, or the entity's equipped one when none.
    ItemPtr Item();
    int ContinuouslyUsedTimes() const { return m_ContinuouslyUsedTimes; }
    // Game time of the last successful use. Kept here rather than read from
    // the UseItem attempt, which records its time only when it has listeners.
    float LastUseTime() const { return m_LastUseTime; }
    hf::Transform* ItemUseTransform() const { return m_ItemUseTransform.get(); }
    const ItemPropertiesDictionary& ItemProperties() const { return m_ItemProperties; }
    Travane::FPArmsHandler* FPArmsHandler() const { return m_FPArmsHandler.get(); }
    // The player's camera physics, where equipment kicks go; none without it.
    CameraPhysicsHandler* CameraPhysics();
    hf::Animator* ArmsAnimator() const;

    // Id 0: the bare hands; an id not registered: none.
    Travane::EquipmentItem* GetEquipmentItem(int itemId) const;
    bool ContainsEquipmentItem(int itemId) const { return m_EquipmentItems.count(itemId) > 0; }

    void PlaySound(SoundPlayer& soundPlayer, float volume,
                   ItemSelection::Method selectionMethod = ItemSelection::Method::RandomExcludeLast);
    void PlayPersistentAudio(SoundPlayer& soundPlayer, float volume,
                             ItemSelection::Method selectionMethod = ItemSelection::Method::RandomExcludeLast);
    void PlayPersistentAudio(const hf::AudioClipRef& clip, float volume);
    void PlayDelayedSound(const DelayedSound& delayedSound);
    void PlayDelayedSounds(const std::vector<DelayedSound>& delayedSounds);
    void ClearDelayedSounds() { m_QueuedSounds.clear(); }
    std::size_t QueuedSounds() const { return m_QueuedSounds.size(); }

    // Rays from `anchor` along its forward direction, each turned by a random
    // angle within the spread of the humanoid's movement state (degrees).
    std::vector<Ray> GenerateItemUseRays(const Humanoid* humanoid, const hf::Transform& anchor, int raysAmount,
                                         float equipmentSpreadMod) const;
    void GenerateItemUseRays(const Humanoid* humanoid, const hf::Transform& anchor, int raysAmount,
                             float equipmentSpreadMod, std::vector<Ray>& rays) const;
    // Fresh rays from the use anchor into a buffer the handler keeps (a
    // burst's later shots); valid until the next use or call.
    std::span<const Ray> BuildUseRays(int raysAmount, float equipmentSpreadMod);

private:
    float Now() const;
    void RegisterEquipmentItems();
    void CreateAudioSources();
    hf::AudioSource& CreateAudioSource(const char* name, float spatialBlend, float minDistance);
    void PlayDueSounds();
    void EndUseAfterPause();
    float SpreadOf(const Humanoid& humanoid) const;
    hf::Animator* HeldAnimator() const;

    hf::Ref<Travane::EquipmentItem> m_AttachedEquipmentItem;
    ItemPtr m_AttachedItem;
    hf::Ref<Unarmed> m_Unarmed;
    hf::Ref<hf::AudioSource> m_AudioSource;
    hf::Ref<hf::AudioSource> m_PersistentAudioSource;
    int m_ContinuouslyUsedTimes = 0;
    float m_NextTimeCanUseItem = -1.0f;
    float m_LastUseTime = 0.0f;
    std::vector<QueuedSound> m_QueuedSounds;
    // Reused per frame and per use, so steady firing allocates nothing.
    std::vector<QueuedSound> m_DueSounds;
    std::vector<Ray> m_UseRays;
    std::map<int, hf::Ref<Travane::EquipmentItem>> m_EquipmentItems;
};

} // namespace Travane

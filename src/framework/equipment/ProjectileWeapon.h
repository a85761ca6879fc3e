#pragma once
// Base of every firearm-like equipment item: the magazine lives in the held
// item's "Ammo" property and reserve cartridges in the inventory's storage
// containers; it fires in the selected mode at a rate that may change over
// a long burst, dry-fires when empty or on safety, and reloads in one go or
// cartridge by cartridge. Kinds built on it (the hitscan Gun) decide what a
// shot does in Shoot.
//
// Recoil, shot effects and the correctors sit beside it on its object and
// follow FireHitPoints, DryFire and CurrentAmmoInfo; the weapon knows nothing
// of them. Nothing here allocates per shot: bursts are stepped in update()
// rather than started as sequences.
#include "framework/core/Message.h"
#include "framework/core/Value.h"
#include "framework/equipment/EquipmentItem.h"
#include "framework/equipment/ProjectileWeaponInfo.h"
#include "platform/core/Math.h"

#include <memory>
#include <span>
#include <string>

namespace Travane
{

class Inventory;

class ProjectileWeapon : public EquipmentItem
{
    HF_COMPONENT(ProjectileWeapon)

public:
    struct AmmoInfo
    {
        int CurrentInMagazine = 0;
        int CurrentInStorage = 0;

        bool operator==(const AmmoInfo&) const = default;
        std::string ToString() const;
    };

    const int32_t animHash_Fire = hf::Animator::stringToHash("Fire");
    const int32_t animHash_FireSpeed = hf::Animator::stringToHash("Fire Speed");
    const int32_t animHash_FireIndex = hf::Animator::stringToHash("Fire Index");
    const int32_t animHash_Reload = hf::Animator::stringToHash("Reload");
    const int32_t animHash_EmptyReload = hf::Animator::stringToHash("Empty Reload");
    const int32_t animHash_StartReload = hf::Animator::stringToHash("Start Reload");
    const int32_t animHash_EndReload = hf::Animator::stringToHash("End Reload");
    const int32_t animHash_ReloadSpeed = hf::Animator::stringToHash("Reload Speed");
    const int32_t animHash_EmptyReloadSpeed = hf::Animator::stringToHash("Empty Reload Speed");

    // The hit point of every ray of a shot; the span lives for the call only.
    Message<std::span<const hf::Vec3>> FireHitPoints;
    Message<> DryFire;
    Value<AmmoInfo> CurrentAmmoInfo;
    // FireMode bits of the selected mode.
    int SelectedFireMode = int(FireMode::SemiAuto);

    void Initialize(EquipmentHandler& eHandler) override;
    void Equip(const ItemPtr& item) override;
    bool TryUseOnce(std::span<const Ray> itemUseRays, int useType) override;
    bool TryUseContinuously(std::span<const Ray> itemUseRays, int useType) override;
    void OnUseEnd() override;
    float GetTimeBetweenUses() override;
    bool CanBeUsed() override;
    bool TryStartReload() override;
    bool IsDoneReloading() override;
    void OnReloadStop() override;
    void OnAimStart() override;

    virtual void Shoot(std::span<const Ray> itemUseRays);
    void onEnable() override;
    void onDisable() override;
    void update() override;
    virtual void UpdateFireModeSettings(int selectedMode);

    // The settings as a projectile weapon's (defaults of its own when the
    // scene gave none or another kind).
    ProjectileWeaponInfo& PWInfo();
    int MagazineSize();
    bool AmmoEnabled();
    // Most cartridges the weapon holds now: one more than the magazine
    // when a round stays chambered through a reload.
    int Capacity();
    int MagazineCount();
    void UpdateAmmoInfo();
    // Of the ammunition item, over the whole inventory.
    int GetAmmoCount();
    // Into or out of the storage containers; returns how many moved.
    int AddAmmoToInventory(int amount);
    int GetAmmoFromInventory(int amount);
    bool IsReloading() const { return m_Reloading; }
    int AmmoToAdd() const { return m_AmmoToAdd; }
    float UseThreshold() const { return m_UseThreshold; }

protected:
    Inventory* PlayerInventory();
    void SetMagazine(int count);
    bool Aiming();
    void StartBurst();
    void StepBurst();

    std::shared_ptr<ProjectileWeaponInfo> m_PW;
    int m_CurrentFireAnimIndex = 0;
    int m_AmmoToAdd = 0;
    bool m_ReloadLoopStarted = false;
    float m_ReloadLoopEndTime = 0.0f;
    float m_ReloadStartTime = 0.0f;
    bool m_EndReload = false;
    // The reload began with an empty magazine on a weapon that has an
    // empty reload of its own.
    bool m_EmptyReload = false;
    bool m_Reloading = false;
    std::weak_ptr<Item> m_Item;
    ItemProperty* m_AmmoTypeProperty = nullptr;
    ItemProperty* m_AmmoProperty = nullptr;
    float m_BurstWait = 0.1f;
    int m_BurstShotsLeft = 0;
    float m_NextBurstShotTime = 0.0f;
    bool m_ListeningToInventory = false;

private:
    bool DryFireOnce();
    void LoadCartridges(int amount);
    void StartLoadingPhase();
    bool FinishLoadingPhase();
    void IssueLoopEffects();
    void ListenToInventory(bool listen);
    // Re-reads the properties when the held item went away.
    bool PropertiesValid();
};

} // namespace Travane

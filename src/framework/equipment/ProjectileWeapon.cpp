/*
 * Runs a firearm's magazine, fire modes and reload. Equip binds the weapon to the item's ammo
 * properties, which hold the round count; CurrentAmmoInfo is a copy that CanBeUsed reads, so
 * UpdateAmmoInfo has to follow a change to the magazine. TryUseOnce fires at the pace set by
 * m_UseThreshold, and update() fires the rest of a burst. TryStartReload only sets times and
 * starts effects; IsDoneReloading must then be polled, because its calls move the reload through
 * its phases and load the rounds. OnReloadStop clears the reload's state.
 */
#include "framework/equipment/ProjectileWeapon.h"

#include "framework/core/Player.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/items/Inventory.h"
#include "framework/player/CameraPhysicsHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace Travane
{
namespace
{
// Pause after a dry fire.
constexpr float kDryFirePause = 0.1f;
// Shoot uses the indexes 0 to 3, so 4 can't be taken for a shot.
constexpr float kDryFireAnimIndex = 4.0f;

void PlayCamForces(EquipmentHandler* handler, const std::vector<DelayedCameraForce>& forces)
{
    if (!handler || forces.empty())
        return;
    if (CameraPhysicsHandler* camera = handler->CameraPhysics())
        camera->PlayDelayedCameraForces(&forces);
}
} // namespace

std::string ProjectileWeapon::AmmoInfo::ToString() const
{
    return "Ammo In Mag: " + std::to_string(CurrentInMagazine) + ". Total Ammo: " + std::to_string(CurrentInStorage);
}

// Casts the shared info once and keeps the result. If the info is missing or of another type,
// default settings take its place and are stored back in m_GeneralInfo, so both pointers refer to
// the same object.
ProjectileWeaponInfo& ProjectileWeapon::PWInfo()
{
    if (!m_PW)
    {
        m_PW = std::dynamic_pointer_cast<ProjectileWeaponInfo>(m_GeneralInfo.EquipmentInfo);
        if (!m_PW)
        {
            m_PW = std::make_shared<ProjectileWeaponInfo>();
            m_GeneralInfo.EquipmentInfo = m_PW;
        }
    }
    return *m_PW;
}

int ProjectileWeapon::MagazineSize() { return PWInfo().Shooting.MagazineSize; }
bool ProjectileWeapon::AmmoEnabled() { return PWInfo().Shooting.EnableAmmo; }

// With RoundInChamber a weapon that isn't empty holds one more: a size of 30 gives 31 with 12
// rounds left, but 30 once it is empty.
int ProjectileWeapon::Capacity()
{
    return MagazineSize() + (PWInfo().Reloading.RoundInChamber && MagazineCount() > 0 ? 1 : 0);
}

void ProjectileWeapon::Initialize(EquipmentHandler& eHandler)
{
    EquipmentItem::Initialize(eHandler);
    m_PW.reset();
    const ProjectileWeaponInfo::ShootingInfo& shooting = PWInfo().Shooting;
    // A BurstDuration of 0.3 over 3 shots gives 0.1 seconds between them; the max keeps a length
    // of 0 from dividing by zero.
    m_BurstWait = shooting.BurstDuration / float(std::max(shooting.BurstLength, 1));
    UpdateFireModeSettings(SelectedFireMode);
}

void ProjectileWeapon::UpdateFireModeSettings(int selectedMode)
{
    const ProjectileWeaponInfo::ShootingInfo& shooting = PWInfo().Shooting;
    switch (FireMode(selectedMode))
    {
    case FireMode::Safety:
    case FireMode::SemiAuto: m_UseThreshold = shooting.FireDuration; break;
    case FireMode::Burst: m_UseThreshold = shooting.BurstDuration + shooting.BurstPause; break;
    // 600 rounds per minute give 0.1 seconds between shots.
    case FireMode::FullAuto: m_UseThreshold = 60.0f / float(std::max(shooting.RoundsPerMinute, 1)); break;
    default: break;
    }
}

Inventory* ProjectileWeapon::PlayerInventory()
{
    Travane::Player* player = Player();
    return player ? player->Inventory() : nullptr;
}

// The property pointers are raw and belong to the item, which is held only weakly, so they are
// dropped once the item is gone. Call this before using either one; the ammo type may still be
// null when it returns true.
bool ProjectileWeapon::PropertiesValid()
{
    if (m_Item.expired())
        m_AmmoProperty = m_AmmoTypeProperty = nullptr;
    return m_AmmoProperty != nullptr;
}

void ProjectileWeapon::Equip(const ItemPtr& item)
{
    EquipmentItem::Equip(item);
    m_Item = item;
    m_AmmoProperty = m_AmmoTypeProperty = nullptr;
    if (item && EHandler)
    {
        m_AmmoProperty = item->GetProperty(EHandler->ItemProperties().AmmoProperty());
        m_AmmoTypeProperty = item->GetProperty(EHandler->ItemProperties().AmmoTypeProperty());
    }
    if (AmmoEnabled())
    {
        if (m_AmmoProperty)
        {
            // Capacity() depends on the item's current count, so it is taken before that count is
            // clamped. With a size of 30, RoundInChamber and 35 rounds on the item it is 31: 4 go
            // to the inventory and 31 stay.
            const int capacity = Capacity();
            const int held = m_AmmoProperty->Integer();
            if (held > capacity)
                AddAmmoToInventory(held - capacity);
            SetMagazine(std::clamp(held, 0, capacity));
        }
        else
            hf::Log::error("Equipment item with name '" + (item ? item->Name() : CorrespondingItemName()) +
                           "' has ammo enabled but no ammo property found on the item.");
        UpdateAmmoInfo();
    }
    if (EHandler)
    {
        const ProjectileWeaponInfo& info = PWInfo();
        EHandler->Animator_SetFloat(animHash_FireSpeed, info.Shooting.FireAnimationSpeed);
        EHandler->Animator_SetFloat(animHash_EmptyReloadSpeed, info.Reloading.EmptyReloadAnimationSpeed);
        EHandler->Animator_SetFloat(animHash_ReloadSpeed, info.Reloading.ReloadAnimationSpeed);
    }
}

void ProjectileWeapon::onEnable() { ListenToInventory(true); }

void ProjectileWeapon::onDisable()
{
    ListenToInventory(false);
    // Leftover burst shots would otherwise be fired when the weapon is enabled again.
    m_BurstShotsLeft = 0;
}

void ProjectileWeapon::ListenToInventory(bool listen)
{
    // The flag changes only when there is an inventory, so a call made too early can be repeated
    // later, and the listener is not added twice.
    Inventory* inventory = PlayerInventory();
    if (!inventory || listen == m_ListeningToInventory)
        return;
    m_ListeningToInventory = listen;
    if (listen)
        inventory->ContainerChanged.AddListener({this, &ProjectileWeapon::UpdateAmmoInfo});
    else
        inventory->ContainerChanged.RemoveListener({this, &ProjectileWeapon::UpdateAmmoInfo});
}

int ProjectileWeapon::MagazineCount() { return PropertiesValid() ? m_AmmoProperty->Integer() : 0; }

void ProjectileWeapon::SetMagazine(int count)
{
    if (PropertiesValid())
        m_AmmoProperty->SetInteger(count);
}

void ProjectileWeapon::UpdateAmmoInfo()
{
    if (!AmmoEnabled())
        return;
    CurrentAmmoInfo.Set({MagazineCount(), GetAmmoCount()});
}

int ProjectileWeapon::GetAmmoCount()
{
    Inventory* inventory = PlayerInventory();
    if (!inventory || !PropertiesValid() || !m_AmmoTypeProperty)
        return 0;
    return inventory->GetItemCount(m_AmmoTypeProperty->ItemId());
}

int ProjectileWeapon::AddAmmoToInventory(int amount)
{
    Inventory* inventory = PlayerInventory();
    if (!inventory || !PropertiesValid() || !m_AmmoTypeProperty || amount <= 0)
        return 0;
    return inventory->AddItem(m_AmmoTypeProperty->ItemId(), amount, ItemContainerFlags::Storage);
}

int ProjectileWeapon::GetAmmoFromInventory(int amount)
{
    Inventory* inventory = PlayerInventory();
    if (!inventory || !PropertiesValid() || !m_AmmoTypeProperty || amount <= 0)
        return 0;
    // Taking is limited to Storage while GetAmmoCount passes no such flag, so fewer rounds than
    // counted may come back; LoadCartridges goes by the returned number.
    return inventory->RemoveItemsWithID(m_AmmoTypeProperty->ItemId(), amount, ItemContainerFlags::Storage);
}

bool ProjectileWeapon::CanBeUsed() { return !AmmoEnabled() || CurrentAmmoInfo.Get().CurrentInMagazine > 0; }

float ProjectileWeapon::GetTimeBetweenUses()
{
    // The curve is read at the uses so far as a share of the magazine: 15 uses with a size of 30
    // give 0.5. Its value is a rate, so the wait is divided by it: a rate of 0.5 doubles
    // m_UseThreshold, and the clamp keeps the factor between 0.1 and 10.
    const int uses = EHandler ? EHandler->ContinuouslyUsedTimes() : 0;
    const float rate = PWInfo().Shooting.FireRateOverTime.evaluate(float(uses) / float(std::max(MagazineSize(), 1)));
    // A rate of 0 gives an infinite factor, clamped like any other.
    const float factor = rate > 0.0f ? 1.0f / rate : 10.0f;
    return m_UseThreshold * std::clamp(factor, 0.1f, 10.0f);
}

bool ProjectileWeapon::Aiming()
{
    Travane::Player* player = Player();
    return player && player->Aim.Active();
}

bool ProjectileWeapon::TryUseOnce(std::span<const Ray> itemUseRays, int)
{
    const float now = Now();
    if (!(now > m_NextTimeCanUse))
        return false;
    // Safety and an empty magazine both end in DryFireOnce, which returns false, so the controller
    // neither charges stamina nor delays the automatic reload.
    if (CanBeUsed() && SelectedFireMode != int(FireMode::Safety))
    {
        if (SelectedFireMode == int(FireMode::Burst))
        {
            Shoot(itemUseRays);
            StartBurst();
        }
        else
            Shoot(itemUseRays);
        m_NextTimeCanUse = now + GetTimeBetweenUses();
        m_GeneralEvents.OnUse.Send();
        return true;
    }
    return DryFireOnce();
}

bool ProjectileWeapon::DryFireOnce()
{
    Travane::Player* player = Player();
    if (m_Reloading || (player && player->Reload.Active()))
        return false;
    if (EHandler)
    {
        EHandler->PlaySound(PWInfo().Shooting.DryShootAudio, 1.0f);
        if (PWInfo().Shooting.HasDryFireAnim)
        {
            EHandler->Animator_SetFloat(animHash_FireIndex, kDryFireAnimIndex);
            EHandler->Animator_SetTrigger(animHash_Fire);
        }
    }
    DryFire.Send();
    m_NextTimeCanUse = Now() + kDryFirePause;
    return false;
}

bool ProjectileWeapon::TryUseContinuously(std::span<const Ray> itemUseRays, int useType)
{
    // Holding the trigger repeats only in full auto, and the ammo check keeps an empty weapon from
    // dry firing over and over.
    if (SelectedFireMode != int(FireMode::FullAuto) || !CanBeUsed())
        return false;
    return TryUseOnce(itemUseRays, useType);
}

// The first shot was fired by the use itself; the rest follow in update().
void ProjectileWeapon::StartBurst()
{
    m_BurstShotsLeft = std::max(PWInfo().Shooting.BurstLength - 1, 0);
    m_NextBurstShotTime = Now() + m_BurstWait;
}

void ProjectileWeapon::StepBurst()
{
    // A loop, since one long frame can cover several shots: with 0.1 between shots and the next
    // due at 2.1, an update at 2.25 fires those of 2.1 and 2.2. The due time advances by
    // m_BurstWait and not from Now(), so late frames don't stretch the burst.
    while (m_BurstShotsLeft > 0 && Now() >= m_NextBurstShotTime)
    {
        // Asked again before each shot, as the previous one may have spent the last round.
        if (!CanBeUsed() || !EHandler)
        {
            m_BurstShotsLeft = 0;
            return;
        }
        --m_BurstShotsLeft;
        m_NextBurstShotTime += m_BurstWait;
        Shoot(EHandler->BuildUseRays(GetUseRaysAmount(), GetUseRaySpreadMod()));
    }
}

void ProjectileWeapon::update() { StepBurst(); }

// Plays the effects of one shot and takes one round; the rays are not used here. Callers check
// CanBeUsed first, as the count is lowered without another check.
void ProjectileWeapon::Shoot(std::span<const Ray>)
{
    const ProjectileWeaponInfo::ShootingInfo& shooting = PWInfo().Shooting;
    if (EHandler)
    {
        EHandler->PlaySound(PWInfo().Shooting.ShootAudio, 1.0f);
        EHandler->PlayDelayedSounds(shooting.HandlingAudio);
        Travane::Player* player = Player();
        if (player && player->IsGrounded.Get() && !shooting.CasingDropAudio.empty())
            EHandler->PlayDelayedSounds(shooting.CasingDropAudio);

        // Even indexes are unaimed and odd ones aimed: the first animation gives 0 or 1, the
        // alternative one 2 or 3.
        EHandler->Animator_SetFloat(animHash_FireIndex, float(2 * m_CurrentFireAnimIndex + (Aiming() ? 1 : 0)));
        if (shooting.HasAlternativeFireAnim)
            m_CurrentFireAnimIndex = 1 - m_CurrentFireAnimIndex;
        EHandler->Animator_SetTrigger(animHash_Fire);
        PlayCamForces(EHandler, shooting.HandlingCamForces);
    }
    if (AmmoEnabled())
    {
        SetMagazine(MagazineCount() - 1);
        UpdateAmmoInfo();
    }
}

void ProjectileWeapon::OnAimStart()
{
    EquipmentItem::OnAimStart();
    if (EHandler)
        EHandler->PlaySound(EInfo().Aiming.AimSounds, 1.0f);
}

void ProjectileWeapon::OnUseEnd()
{
    if (EHandler && PWInfo().Shooting.ShootTailAudio.ClipCount() > 0)
        EHandler->PlayPersistentAudio(PWInfo().Shooting.ShootTailAudio, 1.0f);
}

bool ProjectileWeapon::TryStartReload()
{
    const float now = Now();
    if (!(now > m_ReloadLoopEndTime) || !AmmoEnabled() || !PropertiesValid())
        return false;
    const int magazine = MagazineCount();
    if (magazine >= Capacity())
        return false;
    // With a size of 30, RoundInChamber, 5 rounds loaded and 40 in the inventory this is min(31 -
    // 5, 40) = 26. Nothing leaves the inventory yet, so interrupting the reload before loading
    // costs no rounds.
    m_AmmoToAdd = std::min(Capacity() - magazine, GetAmmoCount());
    if (m_AmmoToAdd <= 0)
        return false;

    const ProjectileWeaponInfo::ReloadingInfo& reloading = PWInfo().Reloading;
    const bool progressive = reloading.ReloadType == ReloadType::Progressive;
    if (EHandler)
        EHandler->ClearDelayedSounds();
    m_EmptyReload = magazine == 0 && reloading.HasEmptyReload;
    m_ReloadLoopStarted = false;
    m_EndReload = false;
    if (m_EmptyReload)
    {
        // For a progressive weapon the empty reload is the opening phase, so its end becomes the
        // start of the loading phase; for the others it is the whole reload.
        const float end = now + reloading.EmptyReloadDuration;
        (progressive ? m_ReloadStartTime : m_ReloadLoopEndTime) = end;
        if (EHandler)
        {
            EHandler->Animator_SetTrigger(animHash_EmptyReload);
            EHandler->PlayDelayedSounds(reloading.EmptyReloadSounds);
        }
        PlayCamForces(EHandler, reloading.EmptyReloadLoopCamForces);
    }
    else if (progressive)
    {
        m_ReloadStartTime = now + reloading.ReloadStartDuration;
        if (EHandler)
        {
            EHandler->Animator_SetTrigger(animHash_StartReload);
            EHandler->PlayDelayedSounds(reloading.ReloadStartSounds);
        }
        PlayCamForces(EHandler, reloading.ReloadStartCamForces);
    }
    else
    {
        m_ReloadStartTime = now;
        m_ReloadLoopEndTime = now + reloading.ReloadDuration;
        IssueLoopEffects();
    }
    if (!progressive)
        UpdateAmmoInfo();
    m_Reloading = true;
    m_GeneralEvents.OnReload.Send(true);
    return true;
}

void ProjectileWeapon::IssueLoopEffects()
{
    const ProjectileWeaponInfo::ReloadingInfo& reloading = PWInfo().Reloading;
    if (EHandler)
    {
        EHandler->Animator_SetTrigger(animHash_Reload);
        EHandler->PlayDelayedSounds(reloading.ReloadSounds);
    }
    PlayCamForces(EHandler, reloading.ReloadLoopCamForces);
}

// Moves up to `amount` from the inventory into the magazine: what the
// inventory no longer holds is not loaded.
void ProjectileWeapon::LoadCartridges(int amount)
{
    const int wanted = std::min(amount, m_AmmoToAdd);
    const int taken = GetAmmoFromInventory(wanted);
    // Getting fewer than asked for means there is no more to take, so the remainder is dropped:
    // wanting 10 and getting 6 leaves 0, while getting the 1 wanted with 5 to add leaves 4.
    m_AmmoToAdd = taken < wanted ? 0 : m_AmmoToAdd - taken;
    SetMagazine(MagazineCount() + taken);
}

// Also does the work it asks about: the first call after m_ReloadStartTime begins the loading
// phase, and later calls finish a step when m_ReloadLoopEndTime is reached. Without repeated calls
// no round is loaded.
bool ProjectileWeapon::IsDoneReloading()
{
    if (!m_Reloading)
        return false;
    const float now = Now();
    if (!m_ReloadLoopStarted)
    {
        if (now > m_ReloadStartTime)
        {
            m_ReloadLoopStarted = true;
            StartLoadingPhase();
        }
        return false;
    }
    if (now < m_ReloadLoopEndTime)
        return false;
    return FinishLoadingPhase();
}

void ProjectileWeapon::StartLoadingPhase()
{
    const ProjectileWeaponInfo::ReloadingInfo& reloading = PWInfo().Reloading;
    const bool progressive = reloading.ReloadType == ReloadType::Progressive;
    if (m_EmptyReload)
    {
        if (!progressive || !reloading.ProgressiveEmptyReload)
            return;
        // A single round is loaded at once, which brings m_AmmoToAdd to 0, so the next step goes
        // straight to the closing animation. With two or more the start animation leads into the
        // loop first.
        if (m_AmmoToAdd < 2)
        {
            LoadCartridges(1);
            UpdateAmmoInfo();
            return;
        }
        if (EHandler)
        {
            EHandler->Animator_SetTrigger(animHash_StartReload);
            EHandler->PlayDelayedSounds(reloading.ReloadStartSounds);
        }
        PlayCamForces(EHandler, reloading.ReloadStartCamForces);
        m_ReloadLoopEndTime = Now() + reloading.ReloadStartDuration;
        return;
    }
    if (progressive)
    {
        m_ReloadLoopEndTime = Now() + reloading.ReloadDuration;
        IssueLoopEffects();
    }
}

bool ProjectileWeapon::FinishLoadingPhase()
{
    const ProjectileWeaponInfo::ReloadingInfo& reloading = PWInfo().Reloading;
    const bool progressive = reloading.ReloadType == ReloadType::Progressive;
    if (!progressive || (m_EmptyReload && !reloading.ProgressiveEmptyReload))
        LoadCartridges(m_AmmoToAdd);
    else
    {
        // With 2 rounds to add, the first call loads one and repeats the loop, the second loads
        // the last and starts the end animation, and the third clears m_EndReload and reports the
        // reload as done.
        if (m_AmmoToAdd > 0)
            LoadCartridges(1);
        if (m_AmmoToAdd > 0)
        {
            IssueLoopEffects();
            m_ReloadLoopEndTime = Now() + reloading.ReloadDuration;
        }
        else if (!m_EndReload)
        {
            if (EHandler)
            {
                EHandler->Animator_SetTrigger(animHash_EndReload);
                EHandler->PlayDelayedSounds(reloading.ReloadEndSounds);
            }
            PlayCamForces(EHandler, reloading.ReloadEndCamForces);
            m_ReloadLoopEndTime = Now() + reloading.ReloadEndDuration;
            m_EndReload = true;
        }
        else
            m_EndReload = false;
    }
    UpdateAmmoInfo();
    // Stays false during the end animation although no rounds are left to add, since the
    // controller stops Reload as soon as this is true.
    return !m_EndReload && m_AmmoToAdd == 0;
}

// Runs for finished and interrupted reloads alike. Rounds already loaded stay in the magazine, and
// zeroing m_AmmoToAdd drops only those not yet taken.
void ProjectileWeapon::OnReloadStop()
{
    m_ReloadLoopEndTime = Now();
    m_EndReload = false;
    m_ReloadLoopStarted = false;
    m_Reloading = false;
    m_AmmoToAdd = 0;
    if (EHandler)
        EHandler->ClearDelayedSounds();
    m_GeneralEvents.OnReload.Send(false);
}

} // namespace Travane

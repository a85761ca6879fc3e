/*
 * Runs the equipment under a player: it maps item ids to equipment objects, swaps the active one
 * and gates using and aiming by time. awake fills the map and leaves the objects inactive;
 * EquipItem then activates one and sets the time until which uses are refused. A successful TryUse
 * records its time and keeps UsingItem active until update sees a long enough pause. Delayed
 * sounds wait in a queue that update drains as they fall due and that equipping or resetting
 * clears. Calls that go through EquipmentItem() fall back to the unarmed item when nothing is
 * attached.
 */
#include "framework/equipment/EquipmentHandler.h"

#include "framework/core/FrameworkContext.h"
#include "framework/equipment/FPArmsHandler.h"
#include "framework/equipment/IEquipmentComponent.h"
#include "framework/items/ItemDatabase.h"
#include "framework/player/CameraPhysicsHandler.h"
#include "framework/player/PlayerCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace Travane
{
namespace
{
// A use pause longer than this always ends UsingItem.
constexpr float kMaxUsePause = 0.3f;
} // namespace

float EquipmentHandler::Now() const { return FrameworkContext::Of(*this).Now(); }

void EquipmentHandler::awake()
{
    // Found before registration, which compares each item with it to keep the unarmed item out of
    // the id map.
    m_Unarmed = hf::Ref<Unarmed>(gameObject().getComponentInChildren<Unarmed>(true));
    RegisterEquipmentItems();
    CreateAudioSources();
}

void EquipmentHandler::RegisterEquipmentItems()
{
    for (Travane::EquipmentItem* item : gameObject().getComponentsInChildren<Travane::EquipmentItem>(true))
    {
        if (item != m_Unarmed.get())
        {
            // An item with no database entry, or whose id is already taken, is only left out of
            // the map: the first one registered keeps the id, and the others are still initialized
            // and deactivated below.
            const ItemInfo* info = ItemDatabase::GetItemByName(item->CorrespondingItemName());
            if (!info)
                hf::Log::warning("EquipmentHandler: no item named '" + item->CorrespondingItemName() +
                                 "' for the equipment item '" + item->gameObject().name() + "' under '" +
                                 gameObject().name() + "'; it cannot be equipped.");
            else if (!m_EquipmentItems.emplace(info->Id(), hf::Ref<Travane::EquipmentItem>(item)).second)
                hf::Log::warning("There are multiple equipment items that correspond to the same item under '" +
                                 gameObject().name() + "'");
        }
        // The item is set up before its components, because they are handed it and read from it;
        // the animation handler, for one, takes its animator there.
        item->Initialize(*this);
        for (IEquipmentComponent* component : item->gameObject().getComponents<IEquipmentComponent>())
            component->Initialize(*item);
        item->gameObject().setActive(false);
    }
}

void EquipmentHandler::CreateAudioSources()
{
    // PlaySound and the delayed sounds use the first source, PlayPersistentAudio the second.
    m_AudioSource = hf::Ref<hf::AudioSource>(&CreateAudioSource("Audio Source", 1.0f, 1.0f));
    m_PersistentAudioSource = hf::Ref<hf::AudioSource>(&CreateAudioSource("Persistent Audio Source", 0.0f, 2.5f));
}

hf::AudioSource& EquipmentHandler::CreateAudioSource(const char* name, float spatialBlend, float minDistance)
{
    hf::GameObject& object = scene().createObject(name, &transform());
    object.transform().setLocalPositionAndRotation({}, hf::Quat::identity());
    return object.addComponent<hf::AudioSource>([&](hf::AudioSource& source) {
        source.playOnAwake = false;
        source.setVolume(1.0f);
        source.setSpatialBlend(spatialBlend);
        source.setMinDistance(minDistance);
        source.setMaxDistance(500.0f);
    });
}

// Null only when nothing is attached and no unarmed item was found, so callers still have to
// check.
Travane::EquipmentItem* EquipmentHandler::EquipmentItem() const
{
    if (m_AttachedEquipmentItem)
        return m_AttachedEquipmentItem.get();
    return m_Unarmed.get();
}

// UnequipItem clears the attached item at once, so from then on this reports whatever the player's
// EquippedItem holds.
ItemPtr EquipmentHandler::Item()
{
    if (m_AttachedItem)
        return m_AttachedItem;
    if (Travane::Player* player = Player())
        return player->EquippedItem.Get();
    return nullptr;
}

// Prefers the handler that the player's camera knows; the search through the children covers a
// player whose camera is absent or has none.
CameraPhysicsHandler* EquipmentHandler::CameraPhysics()
{
    Travane::Player* player = Player();
    if (!player)
        return nullptr;
    if (PlayerCamera* camera = player->Camera(); camera && camera->Physics())
        return camera->Physics();
    return player->gameObject().getComponentInChildren<CameraPhysicsHandler>(true);
}

hf::Animator* EquipmentHandler::ArmsAnimator() const { return m_FPArmsHandler ? m_FPArmsHandler->Animator() : nullptr; }

Travane::EquipmentItem* EquipmentHandler::GetEquipmentItem(int itemId) const
{
    // Id 0 stands for empty hands, which is also what EquipItem passes for a null item. An
    // unregistered id gives null, and EquipItem then attaches nothing.
    if (itemId == 0)
        return m_Unarmed.get();
    auto found = m_EquipmentItems.find(itemId);
    return found == m_EquipmentItems.end() ? nullptr : found->second.get();
}

void EquipmentHandler::EquipItem(const ItemPtr& item)
{
    // Whatever the previous item still had queued would otherwise play on over the new one.
    ClearDelayedSounds();
    ClearDelayedCamForces();
    m_AttachedItem = item;
    // This happens even when the same item is equipped again, so its object is switched off and on
    // once more.
    if (m_AttachedEquipmentItem)
        m_AttachedEquipmentItem->gameObject().setActive(false);

    m_AttachedEquipmentItem = hf::Ref<Travane::EquipmentItem>(GetEquipmentItem(item ? item->Id() : 0));
    Travane::EquipmentItem* eItem = m_AttachedEquipmentItem.get();
    if (eItem)
    {
        eItem->gameObject().setActive(true);
        for (IEquipmentComponent* component : eItem->gameObject().getComponents<IEquipmentComponent>())
            component->OnSelected();
    }

    Travane::Player* player = Player();
    const bool aiming = player && player->Aim.Active();
    // Runs after the new item is attached, because the speed is computed from the attached item. A
    // swap in the middle of an aim takes the new item's aiming modifier at once.
    SetCharacterMovementSpeed(aiming && eItem ? eItem->EInfo().Aiming.AimMovementSpeedMod : 1.0f);
    m_NextTimeCanUseItem = Now() + (eItem ? eItem->EInfo().Equipping.Duration : 0.0f);

    // Listeners run while the new item is attached and active but before its Equip call.
    OnChangeItem.Send();
    if (eItem)
        eItem->Equip(item);
}

// Starts the unequip but leaves the equipment object attached and active; the next EquipItem or
// Reset puts it away. Does nothing when no equipment item is attached.
void EquipmentHandler::UnequipItem()
{
    Travane::EquipmentItem* eItem = m_AttachedEquipmentItem.get();
    if (!eItem)
        return;
    m_AttachedItem = nullptr;
    m_NextTimeCanUseItem = Now() + eItem->EInfo().Unequipping.Duration;
    eItem->Unequip();
}

// The detached item's object is put away too, or the next equip would leave
// it showing beside the new one.
void EquipmentHandler::Reset()
{
    UnequipItem();
    if (m_AttachedEquipmentItem)
        m_AttachedEquipmentItem->gameObject().setActive(false);
    m_AttachedEquipmentItem = {};
    m_AttachedItem = nullptr;
    m_ContinuouslyUsedTimes = 0;
    // UnequipItem may just have set a wait for its duration. The -1 cancels it, as game time is
    // already past that.
    m_NextTimeCanUseItem = -1.0f;
    ClearDelayedCamForces();
    ClearDelayedSounds();
}

bool EquipmentHandler::TryUse(bool continuously, int useType)
{
    Travane::EquipmentItem* eItem = EquipmentItem();
    const float now = Now();
    // The comparison is strict: with a ready time of 2.0, a use at exactly 2.0 is still refused,
    // while TryStartAim accepts an aim at that moment.
    if (!eItem || !(now > m_NextTimeCanUseItem))
        return false;
    const std::span<const Ray> rays = BuildUseRays(eItem->GetUseRaysAmount(), eItem->GetUseRaySpreadMod());
    const bool used = continuously ? eItem->TryUseContinuously(rays, useType) : eItem->TryUseOnce(rays, useType);
    if (!used)
        return false;
    // Only successful uses reach this point, so failed attempts do not put off the end of
    // UsingItem, which is measured from this time.
    m_LastUseTime = now;
    // The start is signalled once for a run of uses; the counter below goes on rising until
    // EndUseAfterPause or Reset clears it.
    if (!UsingItem.Active())
    {
        UsingItem.ForceStart();
        eItem->OnUseStart();
    }
    ++m_ContinuouslyUsedTimes;
    return true;
}

// The first active movement state in this order decides, so jumping while running counts as a jump
// only. Aiming then multiplies the result: a run modifier of 1.5 with an aim modifier of 0.5 gives
// 0.75.
float EquipmentHandler::SpreadOf(const Humanoid& humanoid) const
{
    const UseRaySpread& s = m_UseRaySpread;
    float spread = 1.0f;
    if (humanoid.Jump.Active())
        spread = s.JumpSpreadMod;
    else if (humanoid.Run.Active())
        spread = s.RunSpreadMod;
    else if (humanoid.Crouch.Active())
        spread = s.CrouchSpreadMod;
    else if (humanoid.Prone.Active())
        spread = s.ProneSpreadMod;
    else if (humanoid.Walk.Active())
        spread = s.WalkSpreadMod;
    if (humanoid.Aim.Active())
        spread *= s.AimSpreadMod;
    return spread;
}

std::vector<Ray> EquipmentHandler::GenerateItemUseRays(const Humanoid* humanoid, const hf::Transform& anchor,
                                                       int raysAmount, float equipmentSpreadMod) const
{
    std::vector<Ray> rays;
    GenerateItemUseRays(humanoid, anchor, raysAmount, equipmentSpreadMod, rays);
    return rays;
}

// The returned span looks into m_UseRays, which the next call refills, so it must not be kept
// beyond the current use.
std::span<const Ray> EquipmentHandler::BuildUseRays(int raysAmount, float equipmentSpreadMod)
{
    const hf::Transform& anchor = m_ItemUseTransform ? *m_ItemUseTransform : transform();
    GenerateItemUseRays(Player(), anchor, raysAmount, equipmentSpreadMod, m_UseRays);
    return m_UseRays;
}

void EquipmentHandler::GenerateItemUseRays(const Humanoid* humanoid, const hf::Transform& anchor, int raysAmount,
                                           float equipmentSpreadMod, std::vector<Ray>& rays) const
{
    const float spread = (humanoid ? SpreadOf(*humanoid) : 1.0f) * equipmentSpreadMod;
    rays.clear();
    // The max keeps a negative amount from turning into a huge unsigned size; the loop then adds
    // no rays.
    rays.reserve(std::size_t(std::max(raysAmount, 0)));
    for (int i = 0; i < raysAmount; ++i)
    {
        // The two angles are drawn independently, so the rays fill a square rather than a round
        // cone. A humanoid spread of 1.5 and an equipment modifier of 2 give -3 to 3 degrees on
        // each axis.
        const float x = hf::Random::range(-spread, spread);
        const float y = hf::Random::range(-spread, spread);
        // The offset is given in the anchor's own axes and is taken to world space here, because
        // the rotation it makes is applied to the anchor's world-space forward direction.
        const hf::Vec3 angles = anchor.transformVector({x, y, 0.0f});
        rays.push_back({anchor.position(), hf::Quat::euler(angles) * anchor.forward()});
    }
}

void EquipmentHandler::update()
{
    PlayDueSounds();
    EndUseAfterPause();
}

void EquipmentHandler::PlayDueSounds()
{
    if (m_QueuedSounds.empty())
        return;
    const float now = Now();
    // Taken out first: a sound player may queue more while it plays.
    std::vector<QueuedSound>& due = m_DueSounds;
    due.clear();
    // Sounds that fall due in the same update play in the order they were queued, not by play
    // time; the rest stay in the queue.
    std::erase_if(m_QueuedSounds, [&](QueuedSound& queued) {
        if (now < queued.PlayTime)
            return false;
        due.push_back(std::move(queued));
        return true;
    });
    for (QueuedSound& queued : due)
        queued.Sound.Sound.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.get(), 1.0f);
}

void EquipmentHandler::EndUseAfterPause()
{
    Travane::EquipmentItem* eItem = m_AttachedEquipmentItem.get();
    if (!eItem || !UsingItem.Active())
        return;
    // The pause is twice the time between uses, held within 0 and 0.3 seconds: 0.1 gives 0.2,
    // while 0.5 gives 0.3, so a slow item ends its use before it can be used again.
    const float pause = std::min(std::max(2.0f * eItem->GetTimeBetweenUses(), 0.0f), kMaxUsePause);
    if (!(Now() > m_LastUseTime + pause))
        return;
    UsingItem.ForceStop();
    eItem->OnUseEnd();
    m_ContinuouslyUsedTimes = 0;
}

bool EquipmentHandler::TryStartAim()
{
    Travane::EquipmentItem* eItem = EquipmentItem();
    Travane::Player* player = Player();
    if (!eItem || Now() < m_NextTimeCanUseItem)
        return false;
    // The checks come before any change, so a refused aim leaves the movement speed as it was.
    const EquipmentItemInfo::AimingModule& aiming = eItem->EInfo().Aiming;
    if (player && !player->IsGrounded.Get() && !aiming.AimWhileAirborne)
        return false;
    if (!aiming.Enabled || !eItem->CanAim())
        return false;
    SetCharacterMovementSpeed(aiming.AimMovementSpeedMod);
    eItem->OnAimStart();
    return true;
}

void EquipmentHandler::OnAimStop()
{
    // A multiplier of 1 removes the aiming slowdown only; the item's general movement modifier
    // stays in force.
    SetCharacterMovementSpeed(1.0f);
    if (Travane::EquipmentItem* eItem = EquipmentItem())
        eItem->OnAimStop();
}

bool EquipmentHandler::TryStartReload()
{
    Travane::EquipmentItem* eItem = EquipmentItem();
    return eItem && eItem->TryStartReload();
}

bool EquipmentHandler::IsDoneReloading()
{
    Travane::EquipmentItem* eItem = EquipmentItem();
    return eItem && eItem->IsDoneReloading();
}

void EquipmentHandler::OnReloadStop()
{
    // Camera forces still waiting would otherwise go on after the reload has stopped.
    ClearDelayedCamForces();
    if (Travane::EquipmentItem* eItem = EquipmentItem())
        eItem->OnReloadStop();
}

void EquipmentHandler::OnGroundedChange(bool grounded)
{
    Travane::EquipmentItem* eItem = m_AttachedEquipmentItem.get();
    Travane::Player* player = Player();
    // Ends an aim already under way when the player leaves the ground; TryStartAim applies the
    // same rule to new ones.
    if (eItem && player && !grounded && !eItem->EInfo().Aiming.AimWhileAirborne)
        player->Aim.ForceStop();
}

void EquipmentHandler::SetCharacterMovementSpeed(float multiplier)
{
    Travane::Player* player = Player();
    if (!player)
        return;
    Travane::EquipmentItem* eItem = EquipmentItem();
    const float mod = eItem ? eItem->EInfo().General.MovementSpeedMod : 1.0f;
    // The factor is replaced rather than multiplied into the old one, so repeated calls do not
    // compound. A general modifier of 0.9 with an aiming one of 0.5 gives 0.45, and 0.9 again once
    // the aim stops.
    player->MovementSpeedFactor.Set(mod * multiplier);
}

void EquipmentHandler::ClearDelayedCamForces()
{
    if (CameraPhysicsHandler* camera = CameraPhysics())
        camera->ClearQueuedCamForces();
}

void EquipmentHandler::PlaySound(SoundPlayer& soundPlayer, float volume, ItemSelection::Method selectionMethod)
{
    soundPlayer.Play(selectionMethod, m_AudioSource.get(), volume);
}

void EquipmentHandler::PlayPersistentAudio(SoundPlayer& soundPlayer, float volume,
                                           ItemSelection::Method selectionMethod)
{
    soundPlayer.Play(selectionMethod, m_PersistentAudioSource.get(), volume);
}

void EquipmentHandler::PlayPersistentAudio(const hf::AudioClipRef& clip, float volume)
{
    if (m_PersistentAudioSource && clip)
        m_PersistentAudioSource->playOneShot(clip, volume);
}

void EquipmentHandler::PlayDelayedSound(const DelayedSound& delayedSound)
{
    // A delay of 0.5 queued at 10.0 plays in the first update at or after 10.5; a delay of 0 also
    // waits for an update.
    m_QueuedSounds.push_back({delayedSound, Now() + delayedSound.Delay});
}

void EquipmentHandler::PlayDelayedSounds(const std::vector<DelayedSound>& delayedSounds)
{
    for (const DelayedSound& sound : delayedSounds)
        PlayDelayedSound(sound);
}

namespace
{
// The held item's animator first, then the arms'.
template <class Set>
void SetOnBoth(hf::Animator* item, hf::Animator* arms, Set&& set)
{
    // Each animator is checked on its own, so a missing one does not keep the other from being
    // set.
    if (item)
        set(*item);
    if (arms)
        set(*arms);
}
} // namespace

// This setter and those below send the same parameter to both animators, so the item and the arms
// move in step.
void EquipmentHandler::Animator_SetTrigger(std::string_view name)
{
    SetOnBoth(HeldAnimator(), ArmsAnimator(), [&](hf::Animator& a) { a.setTrigger(name); });
}
void EquipmentHandler::Animator_SetTrigger(int32_t hash)
{
    SetOnBoth(HeldAnimator(), ArmsAnimator(), [&](hf::Animator& a) { a.setTrigger(hash); });
}
void EquipmentHandler::Animator_SetBool(std::string_view name, bool value)
{
    SetOnBoth(HeldAnimator(), ArmsAnimator(), [&](hf::Animator& a) { a.setBool(name, value); });
}
void EquipmentHandler::Animator_SetBool(int32_t hash, bool value)
{
    SetOnBoth(HeldAnimator(), ArmsAnimator(), [&](hf::Animator& a) { a.setBool(hash, value); });
}
void EquipmentHandler::Animator_SetInteger(std::string_view name, int value)
{
    SetOnBoth(HeldAnimator(), ArmsAnimator(), [&](hf::Animator& a) { a.setInteger(name, value); });
}
void EquipmentHandler::Animator_SetInteger(int32_t hash, int value)
{
    SetOnBoth(HeldAnimator(), ArmsAnimator(), [&](hf::Animator& a) { a.setInteger(hash, value); });
}
void EquipmentHandler::Animator_SetFloat(std::string_view name, float value)
{
    SetOnBoth(HeldAnimator(), ArmsAnimator(), [&](hf::Animator& a) { a.setFloat(name, value); });
}
void EquipmentHandler::Animator_SetFloat(int32_t hash, float value)
{
    SetOnBoth(HeldAnimator(), ArmsAnimator(), [&](hf::Animator& a) { a.setFloat(hash, value); });
}

hf::Animator* EquipmentHandler::HeldAnimator() const
{
    // With nothing attached this is the unarmed item's animator, so parameters still reach it.
    Travane::EquipmentItem* eItem = EquipmentItem();
    return eItem ? eItem->Animator() : nullptr;
}

} // namespace Travane

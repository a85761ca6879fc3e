/*
 * Gives held items their default behaviour: equipping and unequipping play animation, sound and
 * camera forces through the handler, and aiming is limited by a timer. Initialize has to come
 * first, because it stores the handler that Equip and Unequip need; without it both return before
 * sending any event. Settings come through EInfo, which makes a default set when none exists, so
 * callers never meet a null one.
 */
#include "framework/equipment/EquipmentItem.h"

#include "framework/core/FrameworkContext.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/player/CameraPhysicsHandler.h"

namespace Travane
{

float EquipmentItem::Now() const { return FrameworkContext::Of(*this).Now(); }

EquipmentItemInfo& EquipmentItem::EInfo()
{
    if (!m_GeneralInfo.EquipmentInfo)
        m_GeneralInfo.EquipmentInfo = std::make_shared<EquipmentItemInfo>();
    return *m_GeneralInfo.EquipmentInfo;
}

void EquipmentItem::Initialize(EquipmentHandler& eHandler)
{
    EHandler = &eHandler;
    // The item's own animator needs its clips only once, while the arms get theirs in every Equip.
    if (const Travane::EquipmentAnimationInfo* animation = EAnimation())
        animation->m_EquipmentClips.ApplyTo(Animator());
}

void EquipmentItem::Equip(const ItemPtr& item)
{
    if (!EHandler)
        return;
    const EquipmentItemInfo& info = EInfo();
    // The arms animator belongs to the rig, so each item puts its own clips on it before the
    // trigger below starts the equip animation.
    if (const Travane::EquipmentAnimationInfo* animation = EAnimation())
        animation->m_FPArmsClips.ApplyTo(EHandler->ArmsAnimator());
    EHandler->Animator_SetTrigger(animHash_Equip);
    EHandler->Animator_SetFloat(animHash_UnequipSpeed, info.Unequipping.AnimationSpeed);
    EHandler->Animator_SetFloat(animHash_EquipSpeed, info.Equipping.AnimationSpeed);

    EHandler->PlayDelayedSounds(info.Equipping.Audio);
    if (CameraPhysicsHandler* camera = EHandler->CameraPhysics())
    {
        camera->PlayDelayedCameraForces(&info.Equipping.CameraForces);
        camera->AimHeadbobMod = info.Aiming.AimCamHeadbobMod;
    }

    EModel().UpdateSkinIDProperty(item);
    EModel().UpdateMaterialsFov();
    m_GeneralEvents.OnEquipped.Send(true);
}

void EquipmentItem::Unequip()
{
    if (!EHandler)
        return;
    // Not const, unlike in Equip, because playing from a SoundPlayer needs a mutable one.
    EquipmentItemInfo& info = EInfo();
    // The first sound only, and at once: the item is on its way out.
    if (!info.Unequipping.Audio.empty())
        EHandler->PlayPersistentAudio(info.Unequipping.Audio.front().Sound, 1.0f,
                                      ItemSelection::Method::RandomExcludeLast);
    if (CameraPhysicsHandler* camera = EHandler->CameraPhysics())
        camera->PlayDelayedCameraForces(&info.Unequipping.CameraForces);
    EHandler->Animator_SetTrigger(animHash_Unequip);
    m_GeneralEvents.OnEquipped.Send(false);
}

bool EquipmentItem::TryUseOnce(std::span<const Ray>, int) { return false; }

bool EquipmentItem::TryUseContinuously(std::span<const Ray>, int) { return false; }

// The comparison is strict, so an aim is still refused at the exact moment the timer names.
bool EquipmentItem::CanAim() { return m_NextTimeCanAim < Now(); }

void EquipmentItem::OnAimStart()
{
    if (EHandler)
        EHandler->Animator_SetInteger(animHash_IdleIndex, 0);
    // Counted from the start of the aim, not its end: an aim begun at 10 s with a threshold of 0.5
    // blocks the next until after 10.5 s, however early it stops.
    m_NextTimeCanAim = Now() + EInfo().Aiming.AimThreshold;
    m_GeneralEvents.OnAim.Send(true);
}

void EquipmentItem::OnAimStop()
{
    if (EHandler)
        EHandler->Animator_SetInteger(animHash_IdleIndex, 1);
    m_GeneralEvents.OnAim.Send(false);
}

} // namespace Travane

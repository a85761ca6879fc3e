/*
 * Runs one use of a healing item as a timed sequence started by equipping it. Equip sets the
 * animation speed and trigger and starts C_Heal, which raises the health after a first wait and
 * stops the player's Healing activity after a second. m_IsHealing spans the whole sequence and
 * blocks a second start.
 */
#include "framework/equipment/HealingItem.h"

#include "framework/core/DamageInfo.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/player/CameraPhysicsHandler.h"
#include "platform/core/Random.h"

namespace Travane
{

void HealingItem::Initialize(EquipmentHandler& eHandler)
{
    EquipmentItem::Initialize(eHandler);
    m_H = std::dynamic_pointer_cast<HealingItemInfo>(m_GeneralInfo.EquipmentInfo);
}

// The use is the equip: no equip trigger, speeds, sounds or kicks of its own.
void HealingItem::Equip(const ItemPtr& item)
{
    if (m_IsHealing || !EHandler)
        return;
    m_IsHealing = true;
    if (const Travane::EquipmentAnimationInfo* animation = EAnimation())
        animation->m_FPArmsClips.ApplyTo(EHandler->ArmsAnimator());
    EHandler->Animator_SetFloat(animHash_UseSpeed, m_H ? m_H->HealingSettings.HealAnimSpeed : 1.0f);
    EHandler->Animator_SetTrigger(animHash_Use);
    EModel().UpdateSkinIDProperty(item);
    EModel().UpdateMaterialsFov();
    m_GeneralEvents.OnEquipped.Send(true);
    startSequence(C_Heal());
}

hf::Sequence HealingItem::C_Heal()
{
    // This copy lives in the sequence's own frame, so the pointer to its camera forces holds
    // through both waits.
    const HealingItemInfo::HealingSettingsInfo settings = m_H ? m_H->HealingSettings : HealingItemInfo::HealingSettingsInfo{};
    const float d = settings.UpdateHealthDelay;
    // Splits the use around the heal: a delay of 1 at speed 2 heals after 0.5 s and ends 0.5 s
    // later. A speed of 0 skips the division.
    const float w1 = settings.HealAnimSpeed != 0.0f ? d / settings.HealAnimSpeed : d;
    const float w2 = d - w1;
    if (CameraPhysicsHandler* camera = EHandler->CameraPhysics())
        camera->PlayDelayedCameraForces(&settings.HealingCameraForces);
    EHandler->PlayDelayedSounds(settings.HealingAudio);
    co_await hf::Wait(w1);

    m_GeneralEvents.OnUse.Send();
    Travane::Player* player = Player();
    // A positive amount raises health; the melee weapon passes a negative one.
    if (player)
        player->ChangeHealth.Try(
            DamageInfo(hf::Random::range(settings.HealAmount.x, settings.HealAmount.y), hf::Ref<Travane::Entity>(),
                       hf::Ref<hf::Transform>()));
    co_await hf::Wait(w2);

    if (player)
        player->Healing.ForceStop();
    m_IsHealing = false;
}

void HealingItem::Unequip() { m_GeneralEvents.OnEquipped.Send(false); }

} // namespace Travane

/*
 * Splits a switch into an immediate part, where TryUseOnce flips m_LastSwitchState, and a delayed
 * one, where C_Switch changes the light. update drains the battery by that same state, so charge
 * is used from the press on, not from the moment the light appears.
 */
#include "framework/equipment/Flashlight.h"

#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/LightEffect.h"
#include "framework/player/CameraPhysicsHandler.h"

#include <algorithm>

namespace Travane
{

// Settings of another type leave m_F null: the switch then takes 0.5 s, without sounds, camera
// kick or battery drain.
void Flashlight::Initialize(EquipmentHandler& eHandler)
{
    EquipmentItem::Initialize(eHandler);
    m_F = std::dynamic_pointer_cast<FlashlightInfo>(m_GeneralInfo.EquipmentInfo);
    m_SwitchDuration = m_F ? m_F->FlashlightSettings.SwitchDuration : 0.5f;
    m_UseThreshold = m_SwitchDuration;
}

void Flashlight::Equip(const ItemPtr& item)
{
    EquipmentItem::Equip(item);
    if (EHandler && m_F)
        EHandler->Animator_SetFloat(animHash_UseSpeed, m_F->FlashlightSettings.AnimSwitchSpeed);
}

bool Flashlight::TryUseOnce(std::span<const Ray>, int)
{
    if (m_NextTimeCanUse > Now() || !EHandler)
        return false;
    // A flat battery gives no light to switch on.
    if (!m_LastSwitchState && m_F && m_F->FlashlightSettings.BatteryDuration > 0.0f && m_Battery <= 0.0f)
        return false;
    if (m_F)
    {
        const auto& s = m_F->FlashlightSettings;
        // The state still holds its old value here, so a light that is on gets the switch-off
        // clip. The flip has to come later.
        EHandler->PlayDelayedSound(m_LastSwitchState ? s.SwitchOffClip : s.SwitchOnClip);
    }
    EHandler->Animator_SetTrigger(animHash_Use);
    if (CameraPhysicsHandler* camera = EHandler->CameraPhysics(); camera && m_F)
        camera->PlayDelayedCameraForce(m_F->FlashlightSettings.SwitchPressCamForce);
    m_LastSwitchState = !m_LastSwitchState;
    if (m_FlashlightSettings.Light)
        startSequence(C_Switch(m_LastSwitchState));
    m_NextTimeCanUse = Now() + m_UseThreshold;
    return true;
}

hf::Sequence Flashlight::C_Switch(bool on)
{
    co_await hf::Wait(m_SwitchDuration);
    // Sent after the wait; with no Light assigned the sequence isn't started and this event isn't
    // sent.
    m_GeneralEvents.OnUse.Send();
    Switch(on, m_FlashlightSettings.LightFadeIn);
}

void Flashlight::Switch(bool on, bool fade)
{
    LightEffect* light = m_FlashlightSettings.Light.get();
    if (!light)
        return;
    if (on)
        light->Play(fade);
    else
        light->Stop(fade);
}

void Flashlight::update()
{
    if (!m_LastSwitchState || !m_F || m_F->FlashlightSettings.BatteryDuration <= 0.0f)
        return;
    // With a duration of 60 s, a frame of 0.5 s takes 0.5 / 60, about 0.008 of the charge. The
    // check above also keeps a zero duration out of this division.
    m_Battery = std::max(m_Battery - time().deltaTime() / m_F->FlashlightSettings.BatteryDuration, 0.0f);
    if (m_Battery > 0.0f)
        return;
    // Clearing the state makes the next update return early, so the switch-off sound is queued
    // once.
    m_LastSwitchState = false;
    if (EHandler)
        EHandler->PlayDelayedSound(m_F->FlashlightSettings.SwitchOffClip);
    Switch(false, true);
}

void Flashlight::Recharge(float amount) { m_Battery = std::clamp(m_Battery + amount, 0.0f, 1.0f); }

} // namespace Travane

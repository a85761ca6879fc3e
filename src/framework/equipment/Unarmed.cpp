/*
 * Makes bare hands a melee weapon whose arms can be raised and put away. A use with hidden arms
 * only raises them, and a use with raised arms goes on to the melee swing. Equip subscribes to the
 * player's running, jumping and ground state, which drive the animator and the use cooldown, while
 * Unequip and onDisable unsubscribe. Each accepted use moves the time after which update hides the
 * arms.
 */
#include "framework/equipment/Unarmed.h"

#include "framework/equipment/EquipmentHandler.h"

namespace Travane
{

// One plain punch, so hands without settings still raise and swing.
std::shared_ptr<MeleeWeaponInfo> Unarmed::MakeDefaultInfo() const
{
    auto info = std::make_shared<UnarmedInfo>();
    SwingData punch;
    punch.SwingName = "Punch";
    info->MeleeSettings.Swings = {punch};
    return info;
}

UnarmedInfo& Unarmed::UInfo()
{
    if (!m_U)
    {
        // Called for its effect on m_MW, which the cast below reads. Settings that are not an
        // UnarmedInfo leave m_MW alone, and only the unarmed part falls back to defaults.
        MWInfo();
        m_U = std::dynamic_pointer_cast<UnarmedInfo>(m_MW);
        if (!m_U)
            m_U = std::make_shared<UnarmedInfo>();
    }
    return *m_U;
}

void Unarmed::Initialize(EquipmentHandler& eHandler)
{
    MeleeWeapon::Initialize(eHandler);
    // Forgets the cached settings so that UInfo takes them again from what the base has now.
    m_U.reset();
    UInfo();
}

void Unarmed::Equip(const ItemPtr&)
{
    if (!EHandler)
        return;
    const UnarmedInfo::UnarmedSettingsInfo& settings = UInfo().UnarmedSettings;
    if (const Travane::EquipmentAnimationInfo* animation = EAnimation())
        animation->m_FPArmsClips.ApplyTo(EHandler->ArmsAnimator());
    Travane::Player* player = Player();
    // A player who is already running gets the arms at once, since the start listener added below
    // reports only later starts.
    if (settings.AlwaysShowArms || (player && player->Run.Active()))
        ShowArms(true);
    m_NextTimeCanUse = Now() + FirstSwing().Cooldown;
    Listen(true);
    if (settings.AlwaysShowArms)
        EHandler->Animator_SetBool(animHash_ArmsAreVisible, true);
    m_GeneralEvents.OnEquipped.Send(true);
    EHandler->Animator_SetFloat(animHash_RunSpeed, settings.RunAnimSpeed);
}

void Unarmed::Unequip()
{
    if (!EHandler)
        return;
    // Must come before ShowArms(false), which clears the flag tested here.
    if (m_ArmsAreVisible)
        EHandler->Animator_SetTrigger(animHash_Hide);
    Listen(false);
    EHandler->Animator_SetBool(animHash_Airborne, false);
    ShowArms(false);
    m_GeneralEvents.OnEquipped.Send(false);
}

// The handler may put the hands away by deactivating them without an unequip.
void Unarmed::onDisable() { Listen(false); }

void Unarmed::Listen(bool listen)
{
    Travane::Player* player = Player();
    // Both Unequip and onDisable may call this with false, and the flag makes the second call do
    // nothing.
    if (!player || listen == m_Listening)
        return;
    m_Listening = listen;
    if (listen)
    {
        player->Run.AddStartListener({this, &Unarmed::OnStartRunning});
        player->Run.AddStopListener({this, &Unarmed::OnStopRunning});
        player->Jump.AddStartListener({this, &Unarmed::OnStartJumping});
        player->IsGrounded.AddChangeListener({this, &Unarmed::OnStartFalling});
    }
    else
    {
        player->Run.RemoveStartListener({this, &Unarmed::OnStartRunning});
        player->Run.RemoveStopListener({this, &Unarmed::OnStopRunning});
        player->Jump.RemoveStartListener({this, &Unarmed::OnStartJumping});
        player->IsGrounded.RemoveChangeListener({this, &Unarmed::OnStartFalling});
    }
}

void Unarmed::ShowArms(bool show)
{
    m_ArmsAreVisible = show;
    if (EHandler)
        EHandler->Animator_SetBool(animHash_ArmsAreVisible, show);
}

bool Unarmed::TryUseOnce(std::span<const Ray> itemUseRays, int useType)
{
    Travane::Player* player = Player();
    // Refused in the air before the hide time is moved, so such attempts do not keep the arms up.
    if (!EHandler || (player && !player->IsGrounded.Get()))
        return false;
    const UnarmedInfo::UnarmedSettingsInfo& settings = UInfo().UnarmedSettings;
    // Each use on the ground restarts the countdown: with a duration of 3, uses at 10 and 12 move
    // the hide time to 13 and then 15.
    m_NextTimeToHideArms = Now() + settings.ArmsShowDuration;
    if (m_ArmsAreVisible)
        return MeleeWeapon::TryUseOnce(itemUseRays, useType);
    EHandler->PlayDelayedSound(settings.ShowArmsAudio);
    ShowArms(true);
    // Raising the arms does not count as a use, so the caller gets false and the punch needs
    // another call.
    return false;
}

// Runs on both changes of the ground state. Leaving the ground starts the fall, and landing clears
// the air and jump flags and restarts the cooldown of the first swing.
void Unarmed::OnStartFalling(const bool& isGrounded)
{
    if (!EHandler)
        return;
    if (!isGrounded)
    {
        EHandler->Animator_SetTrigger(animHash_Falling);
        EHandler->Animator_SetBool(animHash_Airborne, true);
        return;
    }
    EHandler->Animator_SetBool(animHash_Airborne, false);
    EHandler->Animator_SetBool(animHash_Jumping, false);
    m_NextTimeCanUse = Now() + FirstSwing().Cooldown;
}

void Unarmed::OnStartRunning()
{
    if (EHandler)
        EHandler->Animator_SetBool(animHash_Running, true);
}

void Unarmed::OnStopRunning()
{
    if (EHandler)
        EHandler->Animator_SetBool(animHash_Running, false);
    // The end of a run pushes back the next swing by a full cooldown, as landing does.
    m_NextTimeCanUse = Now() + FirstSwing().Cooldown;
    ShowArms(false);
}

void Unarmed::OnStartJumping()
{
    if (!EHandler)
        return;
    EHandler->Animator_SetBool(animHash_Airborne, true);
    EHandler->Animator_SetBool(animHash_Jumping, true);
}

void Unarmed::update()
{
    // With AlwaysShowArms set, the idle timeout is skipped altogether.
    if (UInfo().UnarmedSettings.AlwaysShowArms || !m_ArmsAreVisible || !(Now() > m_NextTimeToHideArms))
        return;
    ShowArms(false);
    if (EHandler)
        EHandler->Animator_SetTrigger(animHash_Hide);
}

} // namespace Travane

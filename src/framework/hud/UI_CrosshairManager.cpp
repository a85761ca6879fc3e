/*
 * Drives the crosshair and the hitmarker from the player's actions. OnPostAttachment subscribes to
 * the player; a change of held item picks a description, use and damage events add single spring
 * forces, and aiming and pausing fade the crosshair. fixedUpdate adds a steady force for stance
 * and movement and then sets the colour. That work needs both m_Listened, the player subscribed
 * to, and m_CurrentCrosshairInfo, the description in use, and is skipped while either is missing.
 */
#include "framework/hud/UI_CrosshairManager.h"

#include "framework/core/Player.h"
#include "framework/equipment/EquipmentItem.h"
#include "framework/hud/UIManager.h"
#include "framework/world/Hitbox.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

#include <algorithm>

namespace Travane
{

namespace
{
// Compared with a squared length, which saves a square root: it stands for a speed of about 0.45.
constexpr float MovingSqrSpeed = 0.2f;
}

void UI_CrosshairManager::OnPostAttachment()
{
    // UIManager notifies inactive components too, so this keeps an inactive manager from
    // subscribing.
    if (!gameObject().activeInHierarchy())
        return;
    if (UI_Crosshair* hitmarker = m_Hitmarker.get())
    {
        hitmarker->UpdateInfo(m_HitmarkerInfo, 0);
        hitmarker->EnableCrosshair(false);
    }
    // A second attachment (a new scene's player) moves the listeners.
    Listen(false);
    // Must follow the removal: it overwrites m_Listened, and in the reverse order the new player's
    // listeners would be removed at once.
    Listen(true);
}

void UI_CrosshairManager::onDestroy() { Listen(false); }

// Subscribing takes the interface root's player, but unsubscribing takes the one remembered in
// m_Listened, because the root may already hold a new player by then. A listener added here needs
// its matching removal below, or the old player would go on calling this object.
void UI_CrosshairManager::Listen(bool listen)
{
    Travane::Player* player = listen ? (UIManager() ? UIManager()->Player() : nullptr) : m_Listened.get();
    if (!player)
        return;
    using Self = UI_CrosshairManager;
    if (listen)
    {
        player->UseItem.AddListener({this, &Self::ApplyUsePunch});
        player->Aim.AddStartListener({this, &Self::On_AimStart});
        player->Aim.AddStopListener({this, &Self::On_AimStop});
        player->Pause.AddStartListener({this, &Self::On_PauseStart});
        player->Pause.AddStopListener({this, &Self::On_PauseStop});
        player->ActiveEquipmentItem.AddChangeListener({this, &Self::OnChanged_HeldItem});
        player->DealDamage.AddListener({this, &Self::On_DealtDamage});
        m_Listened = hf::Ref<Travane::Player>(player);
        return;
    }
    player->UseItem.RemoveListener({this, &Self::ApplyUsePunch});
    player->Aim.RemoveStartListener({this, &Self::On_AimStart});
    player->Aim.RemoveStopListener({this, &Self::On_AimStop});
    player->Pause.RemoveStartListener({this, &Self::On_PauseStart});
    player->Pause.RemoveStopListener({this, &Self::On_PauseStop});
    player->ActiveEquipmentItem.RemoveChangeListener({this, &Self::OnChanged_HeldItem});
    player->DealDamage.RemoveListener({this, &Self::On_DealtDamage});
    m_Listened = {};
}

void UI_CrosshairManager::OnChanged_HeldItem(const hf::Ref<EquipmentItem>& item)
{
    UI_Crosshair* crosshair = m_Crosshair.get();
    // An empty hand keeps the last description in use.
    if (!item || !crosshair || m_CrosshairsInfo.empty())
        return;
    const int last = int(m_CrosshairsInfo.size()) - 1;
    // An index out of range takes the nearest description: with 3 of them, 7 becomes 2 and -1
    // becomes 0.
    const int id = std::clamp(item->EInfo().General.CrosshairID, 0, last);
    if (id == crosshair->CrosshairID)
        return;
    // Points at an element of the list, so that element must stay in place while it is in use.
    m_CurrentCrosshairInfo = &m_CrosshairsInfo[size_t(id)];
    crosshair->UpdateInfo(*m_CurrentCrosshairInfo, id);
}

// The arguments of UseItem are ignored: the force depends on the current description alone.
void UI_CrosshairManager::ApplyUsePunch(bool, int)
{
    if (UI_Crosshair* crosshair = m_Crosshair.get(); crosshair && m_CurrentCrosshairInfo)
        crosshair->AddSpringForce(m_CurrentCrosshairInfo->ScaleInfo.ItemUseScaleForce);
}

void UI_CrosshairManager::On_DealtDamage(const DamageInfo&, IDamageable* const&)
{
    UI_Crosshair* hitmarker = m_Hitmarker.get();
    if (!hitmarker)
        return;
    hitmarker->AddSpringForce(m_HitmarkerInfo.ScaleInfo.ItemUseScaleForce);
    // A new hit restarts the display time. Without the stop, the sequence of an earlier hit would
    // hide the marker too soon for the later one.
    stopSequence("C_ShowHitmarker");
    startSequence(C_ShowHitmarker(), "C_ShowHitmarker");
}

hf::Sequence UI_CrosshairManager::C_ShowHitmarker()
{
    if (UI_Crosshair* hitmarker = m_Hitmarker.get())
        hitmarker->ShowAtOnce();
    co_await hf::Wait(m_HitmarkerShowTime);
    // Fetched again because the hitmarker may have gone during the wait.
    if (UI_Crosshair* hitmarker = m_Hitmarker.get())
        hitmarker->EnableCrosshair(false);
}

void UI_CrosshairManager::On_AimStart()
{
    if (m_CurrentCrosshairInfo && !m_CurrentCrosshairInfo->GraphicsInfo.ShowWhenAiming)
        EnableCanvas(false);
}

// Also runs when aiming did not hide the crosshair; the fade then ends at its first check, as the
// alpha is already at its target.
void UI_CrosshairManager::On_AimStop() { EnableCanvas(true); }
void UI_CrosshairManager::On_PauseStart() { EnableCanvas(false); }
void UI_CrosshairManager::On_PauseStop() { EnableCanvas(true); }

void UI_CrosshairManager::EnableCanvas(bool enable)
{
    if (UI_Crosshair* crosshair = m_Crosshair.get())
        crosshair->EnableCrosshair(enable);
}

// One base scale is chosen, in the order run, crouch, prone, walk, idle, and the multipliers then
// stack on it. For example, a WalkScale of 10 in the air at 1.5 gives 15, aiming at 0.5 makes it
// 7.5, and a ScaleMultiplier of 1 leaves 7.5 on both axes.
hf::Vec2 UI_CrosshairManager::StateForce() const
{
    const Travane::Player* player = m_Listened.get();
    if (!player || !m_CurrentCrosshairInfo)
        return {};
    const UI_CrosshairInfo::Scale& s = m_CurrentCrosshairInfo->ScaleInfo;
    const float sqrSpeed = player->Velocity.Get().sqrLength();
    float scale = s.IdleScale;
    // Running counts only while really moving; on the spot it falls through to the stances and,
    // with none active, to IdleScale.
    if (player->Run.Active() && sqrSpeed > MovingSqrSpeed)
        scale = s.RunScale;
    else if (player->Crouch.Active())
        scale = s.CrouchScale;
    else if (player->Prone.Active())
        scale = s.ProneScale;
    else if (player->Walk.Active() && sqrSpeed > MovingSqrSpeed)
        scale = s.WalkScale;
    if (!player->IsGrounded.Get())
        scale *= s.AirborneMultiplier;
    if (player->Aim.Active())
        scale *= s.AimScaleMultiplier;
    scale *= s.ScaleMultiplier;
    return {scale, scale};
}

void UI_CrosshairManager::fixedUpdate()
{
    // UpdateColor dereferences m_CurrentCrosshairInfo without a test of its own and depends on
    // this check.
    if (!m_CurrentCrosshairInfo || !m_Listened)
        return;
    const hf::Vec2 force = StateForce();
    if (UI_Crosshair* crosshair = m_Crosshair.get())
        crosshair->AddSpringForce(force);
    // The hitmarker gets the force worked out from the crosshair's description, so both react to
    // the player's state together.
    if (UI_Crosshair* hitmarker = m_Hitmarker.get())
        hitmarker->AddSpringForce(force);
    UpdateColor();
}

void UI_CrosshairManager::UpdateColor()
{
    Travane::Player* player = m_Listened.get();
    UI_Crosshair* crosshair = m_Crosshair.get();
    EquipmentItem* item = player ? player->ActiveEquipmentItem.Get().get() : nullptr;
    if (!item || !crosshair)
        return;
    const UI_CrosshairInfo::Graphics& g = m_CurrentCrosshairInfo->GraphicsInfo;
    const RaycastInfoPtr& ray = player->RaycastInfo.Get();
    const hf::Collider* collider = ray ? ray->Collider.get() : nullptr;
    // The order sets the priority: an item that cannot be used shows UnusableColor even over a
    // Hitbox. A collider without a Hitbox counts the same as no collider.
    if (!item->CanBeUsed())
        crosshair->ChangeColor(g.UnusableColor);
    else if (collider && collider->gameObject().getComponent<Hitbox>())
        crosshair->ChangeColor(g.OnEntityColor);
    else
        crosshair->ChangeColor(g.NormalColor);
}

} // namespace Travane

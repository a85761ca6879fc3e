/*
 * Keeps two cylinder rotations, a target and the one displayed. Ammo changes queue the times of
 * turns, and lateUpdate adds the due ones to the target, carries out a due reset and eases the
 * displayed rotation after it.
 */
#include "framework/equipment/RevolverCyllinderCorrector.h"

#include "framework/core/FrameworkContext.h"

#include <algorithm>

namespace Travane
{

void RevolverCyllinderCorrector::Initialize(EquipmentItem& equipmentItem)
{
    WeaponCorrector::Initialize(equipmentItem);
    m_RotationWait = m_CyllinderCorrector.RotationDelay;
    const int chambers = Weapon() ? std::max(Weapon()->MagazineSize(), 1) : 6;
    m_PendingTurns.reserve(std::size_t(chambers));
}

// Each shot's turn goes on from the last turn asked for, so shots quicker
// than the turn still end a whole chamber apart.
void RevolverCyllinderCorrector::OnAmmoChanged(const ProjectileWeapon::AmmoInfo& ammoInfo)
{
    // Decided before the base call, so it reflects the state from before the base handled this
    // change.
    const bool shot = !SyncPending() && WasShot(ammoInfo.CurrentInMagazine);
    WeaponCorrector::OnAmmoChanged(ammoInfo);
    if (shot)
        m_PendingTurns.push_back(Now() + m_RotationWait);
}

void RevolverCyllinderCorrector::OnReload()
{
    WeaponCorrector::OnReload();
    m_ResetPending = true;
    m_ResetTime = Now() + m_CyllinderCorrector.ReloadResetCyllinderDelay;
}

void RevolverCyllinderCorrector::onDisable()
{
    WeaponCorrector::onDisable();
    m_PendingTurns.clear();
    m_ResetPending = false;
}

void RevolverCyllinderCorrector::lateUpdate()
{
    WeaponCorrector::lateUpdate();
    const float now = Now();
    std::size_t due = 0;
    while (due < m_PendingTurns.size() && now >= m_PendingTurns[due])
    {
        // A turn that falls due during a reload is discarded, not postponed.
        if (!Reloading())
            m_NewCyllinderRot = m_NewCyllinderRot + m_CyllinderCorrector.RotationAxis;
        ++due;
    }
    m_PendingTurns.erase(m_PendingTurns.begin(), m_PendingTurns.begin() + std::ptrdiff_t(due));
    if (m_ResetPending && now >= m_ResetTime)
    {
        m_ResetPending = false;
        // Zeroing both rotations makes the cylinder jump to its start instead of easing back
        // through the turns.
        m_CyllinderRot = m_NewCyllinderRot = {};
    }
    // The share of the remaining angle covered this frame: speed 10 and 0.02 s give 0.2, so 12 of
    // 60 degrees. The clamp prevents overshoot on long frames.
    const float t = std::clamp(m_CyllinderCorrector.RotationSpeed * time().deltaTime(), 0.0f, 1.0f);
    m_CyllinderRot = m_CyllinderRot + (m_NewCyllinderRot - m_CyllinderRot) * t;
    if (hf::Transform* cylinder = m_CyllinderCorrector.Cyllinder.get())
        m_CyllinderOffset.Apply(*cylinder, {}, m_CyllinderRot);
}

} // namespace Travane

/*
 * Keeps a weapon's cartridge models and moving parts in step with its magazine. Ammo and reload
 * events change cartridges at once or record a due time, and lateUpdate carries out what is due,
 * after first settling the sync that OnSelected asked for. m_LastMagazine is the shared baseline:
 * OnAmmoChanged compares the new count with it to tell a shot from a load. Initialize has to run
 * before OnSelected, because without a weapon no listener is added.
 */
#include "framework/equipment/WeaponCorrector.h"

#include "framework/core/FrameworkContext.h"
#include "framework/equipment/CartridgeObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace Travane
{
namespace
{
constexpr float kNoOffsetSqr = 1e-10f;

// The comparison is exact, so even a tiny rewrite by animation counts as a new pose.
bool Same(hf::Vec3 a, hf::Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(hf::Quat a, hf::Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
} // namespace

bool PoseOffset::Untouched(const hf::Transform& transform) const
{
    return m_Applied && Same(transform.localPosition(), m_WrittenPosition) &&
           Same(transform.localRotation(), m_WrittenRotation);
}

void PoseOffset::Apply(hf::Transform& transform, hf::Vec3 position, hf::Vec3 eulerAngles)
{
    // A pose nobody rewrote still contains the last offset, so the old base is kept. With base x
    // 0.10 and offset 0.02 the part is written at 0.12; the next frame gives 0.12 again, not 0.14.
    // If animation wrote 0.11 meanwhile, that becomes the base and the result is 0.13.
    if (!Untouched(transform))
    {
        m_BasePosition = transform.localPosition();
        m_BaseRotation = transform.localRotation();
    }
    hf::Vec3 p = m_BasePosition;
    hf::Quat r = m_BaseRotation;
    if (position.sqrLength() >= kNoOffsetSqr)
        p = p + position;
    if (eulerAngles.sqrLength() >= kNoOffsetSqr)
        r = m_BaseRotation * hf::Quat::euler(eulerAngles);
    transform.setLocalPositionAndRotation(p, r);
    // Read back instead of copying p and r, since Untouched compares exactly with what the
    // transform returns.
    m_WrittenPosition = transform.localPosition();
    m_WrittenRotation = transform.localRotation();
    m_Applied = true;
}

void PoseOffset::Restore(hf::Transform& transform)
{
    if (Untouched(transform))
        transform.setLocalPositionAndRotation(m_BasePosition, m_BaseRotation);
    // The next Apply then takes a fresh base.
    m_Applied = false;
}

float WeaponCorrector::Now() const { return FrameworkContext::Of(*this).Now(); }

bool WeaponCorrector::Reloading()
{
    Travane::Player* player = Player();
    return player && player->Reload.Active();
}

void WeaponCorrector::Initialize(EquipmentItem& equipmentItem)
{
    // Null for an item that is no projectile weapon; Listen and the late sync then do nothing.
    m_Weapon = hf::Ref<ProjectileWeapon>(dynamic_cast<ProjectileWeapon*>(&equipmentItem));
    CartridgeCorrector& c = m_CartridgeCorrector;
    if (c.CartridgeTemplate)
    {
        // One slot per transform, left empty where the parent is missing, so the later cartridges
        // keep their indices.
        c.Cartridges.assign(c.CartridgeTransforms.size(), {});
        for (std::size_t i = 0; i < c.CartridgeTransforms.size(); ++i)
            if (hf::Transform* parent = c.CartridgeTransforms[i].get())
            {
                hf::GameObject& copy = scene().instantiate(*c.CartridgeTemplate, parent);
                c.Cartridges[i] = hf::Ref<CartridgeObject>(copy.getComponentInChildren<CartridgeObject>(true));
            }
    }
    m_PartOffsets.assign(m_MovingPartsCorrector.MovingParts.size(), {});
}

void WeaponCorrector::OnSelected()
{
    Listen(true);
    // The weapon reads its magazine after this, when it is equipped.
    m_SyncPending = true;
    if (m_Weapon)
    {
        const float fov = m_Weapon->EModel().TargetFOV();
        if (fov > 0.0f)
            for (const hf::Ref<CartridgeObject>& cartridge : m_CartridgeCorrector.Cartridges)
                if (cartridge)
                    cartridge->SetFOV(fov);
    }
}

void WeaponCorrector::onDisable()
{
    Listen(false);
    m_CartridgeShowPending = false;
}

void WeaponCorrector::Listen(bool listen)
{
    Travane::Player* player = Player();
    // Repeated calls with the same state stop here, so a listener is not added twice.
    if (listen == m_Listening || !m_Weapon)
        return;
    m_Listening = listen;
    using Self = WeaponCorrector;
    if (listen)
    {
        m_Weapon->CurrentAmmoInfo.AddChangeListener({this, &Self::OnAmmoChanged});
        if (player)
        {
            player->Reload.AddStartListener({this, &Self::OnReload});
            player->Reload.AddStopListener({this, &Self::OnReloadEnded});
        }
        return;
    }
    m_Weapon->CurrentAmmoInfo.RemoveChangeListener({this, &Self::OnAmmoChanged});
    if (player)
    {
        player->Reload.RemoveStartListener({this, &Self::OnReload});
        player->Reload.RemoveStopListener({this, &Self::OnReloadEnded});
    }
}

bool WeaponCorrector::WasShot(int magazine) { return magazine < m_LastMagazine && !Reloading(); }

void WeaponCorrector::OnAmmoChanged(const ProjectileWeapon::AmmoInfo& ammoInfo)
{
    // Before the sync m_LastMagazine may be left from an earlier selection, and comparing with it
    // could mistake the difference for a shot.
    if (m_SyncPending)
        return;
    const int n = ammoInfo.CurrentInMagazine;
    std::vector<hf::Ref<CartridgeObject>>& cartridges = m_CartridgeCorrector.Cartridges;
    if (WasShot(n))
    {
        // The new count is the index of the round just fired: going from 30 to 29 hides cartridge
        // 29, the thirtieth.
        if (n >= 0 && std::size_t(n) < cartridges.size() && cartridges[std::size_t(n)])
            cartridges[std::size_t(n)]->ChangeState(false);
        if (n == 0)
        {
            m_UpdateMovingParts = true;
            m_CanUpdateMovingPartsTime = Now() + m_MovingPartsCorrector.MoveDelay;
        }
    }
    else if (n > m_LastMagazine)
        // Cartridge by cartridge, as they are loaded.
        for (int i = std::max(m_LastMagazine, 0); i < n && std::size_t(i) < cartridges.size(); ++i)
            if (cartridges[std::size_t(i)])
                cartridges[std::size_t(i)]->ChangeState(true);
    m_LastMagazine = n;
}

// The cartridges the reload will load show once the new magazine is in,
// before the count rises at the reload's end.
void WeaponCorrector::OnReload()
{
    // Cleared as well as restored, or the next lateUpdate would move the parts back into the empty
    // pose.
    m_UpdateMovingParts = false;
    RestoreMovingParts();
    if (!m_Weapon)
        return;
    const ProjectileWeapon::AmmoInfo ammo = m_Weapon->CurrentAmmoInfo.Get();
    // What the magazine can hold after the reload: with capacity 30 and 5 loaded, 12 in storage
    // gives 17 and 100 in storage gives 30.
    m_CartridgesToShow = std::min(m_Weapon->Capacity(), ammo.CurrentInMagazine + ammo.CurrentInStorage);
    m_CartridgeShowPending = true;
    m_CartridgeShowTime = Now() + m_CartridgeCorrector.ReloadUpdateDelay;
}

// An interrupted reload loaded less than was shown: show what is there.
void WeaponCorrector::OnReloadEnded()
{
    // Without this, a reload stopped before the delay ran out would still show its full load
    // later.
    m_CartridgeShowPending = false;
    if (m_Weapon)
        ShowCartridges(m_Weapon->CurrentAmmoInfo.Get().CurrentInMagazine);
}

void WeaponCorrector::ShowCartridges(int full)
{
    const std::vector<hf::Ref<CartridgeObject>>& cartridges = m_CartridgeCorrector.Cartridges;
    for (std::size_t i = 0; i < cartridges.size(); ++i)
        if (cartridges[i])
            cartridges[i]->ChangeState(int(i) < full);
}

int WeaponCorrector::FullCartridges() const
{
    int full = 0;
    for (const hf::Ref<CartridgeObject>& cartridge : m_CartridgeCorrector.Cartridges)
        full += cartridge && cartridge->IsFull() ? 1 : 0;
    return full;
}

void WeaponCorrector::lateUpdate()
{
    if (m_SyncPending && m_Weapon)
    {
        m_SyncPending = false;
        m_LastMagazine = m_Weapon->CurrentAmmoInfo.Get().CurrentInMagazine;
        ShowCartridges(m_LastMagazine);
    }
    if (m_CartridgeShowPending && Now() >= m_CartridgeShowTime)
    {
        m_CartridgeShowPending = false;
        std::vector<hf::Ref<CartridgeObject>>& cartridges = m_CartridgeCorrector.Cartridges;
        // The count may exceed the models present, so it is clamped to valid indices. This step
        // only shows cartridges and hides none.
        const int k = std::clamp(m_CartridgesToShow, 0, int(cartridges.size()));
        for (int i = 0; i < k; ++i)
            if (cartridges[std::size_t(i)])
                cartridges[std::size_t(i)]->ChangeState(true);
    }
    if (m_UpdateMovingParts && Now() > m_CanUpdateMovingPartsTime)
        UpdateMovingParts();
}

void WeaponCorrector::UpdateMovingParts()
{
    std::vector<MovingPart>& parts = m_MovingPartsCorrector.MovingParts;
    // MovingParts is public and may have grown since Initialize; resize keeps the stored poses of
    // the parts already there.
    m_PartOffsets.resize(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (hf::Transform* t = parts[i].MovingPartTransform.get())
            m_PartOffsets[i].Apply(*t, parts[i].EmptyPosition, parts[i].EmptyRotation);
}

void WeaponCorrector::RestoreMovingParts()
{
    std::vector<MovingPart>& parts = m_MovingPartsCorrector.MovingParts;
    for (std::size_t i = 0; i < parts.size() && i < m_PartOffsets.size(); ++i)
        if (hf::Transform* t = parts[i].MovingPartTransform.get())
            m_PartOffsets[i].Restore(*t);
}

} // namespace Travane

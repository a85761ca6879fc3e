/*
 * Turns each shot into a delayed launch of a physical object. Shoot starts C_Launch with the first
 * use ray; after the delay the model on the launcher hides and Launch spawns the projectile, sets
 * it moving and reports the shot. A separate sequence, started by the player's reload, shows the
 * model again. The reload listener is held only between Equip and Unequip or onDisable.
 */
#include "framework/equipment/LauncherWeapon.h"

#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/ProjectileLaunch.h"
#include "framework/world/ShaftedProjectile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"

namespace Travane
{

void LauncherWeapon::Initialize(EquipmentHandler& eHandler)
{
    ProjectileWeapon::Initialize(eHandler);
    // Missing settings leave the defaults silently; settings of another kind leave them with a
    // warning.
    if (auto launcher = std::dynamic_pointer_cast<LauncherInfo>(m_GeneralInfo.EquipmentInfo))
        m_L = launcher->Launching;
    else if (m_GeneralInfo.EquipmentInfo)
        hf::Log::warning("LauncherWeapon '" + gameObject().name() +
                         "': its settings are not a launcher's; it launches with defaults.");
    m_WaitAfterLaunch = m_L.LaunchDelay;
}

void LauncherWeapon::Equip(const ItemPtr& item)
{
    ProjectileWeapon::Equip(item);
    ShowProjectile(CanBeUsed());
    ListenToReload(true);
}

void LauncherWeapon::Unequip()
{
    ProjectileWeapon::Unequip();
    ListenToReload(false);
}

// Put away by deactivation alone, it must stop hearing reloads all the same.
void LauncherWeapon::onDisable()
{
    ProjectileWeapon::onDisable();
    ListenToReload(false);
}

void LauncherWeapon::ListenToReload(bool listen)
{
    Travane::Player* player = Player();
    // The flag makes repeated calls harmless: Unequip and onDisable can both ask to stop, and the
    // listener is removed once.
    if (!player || listen == m_ListeningToReload)
        return;
    m_ListeningToReload = listen;
    if (listen)
        player->Reload.AddStartListener({this, &LauncherWeapon::OnReloadStart});
    else
        player->Reload.RemoveStartListener({this, &LauncherWeapon::OnReloadStart});
}

void LauncherWeapon::OnReloadStart()
{
    if (m_LauncherSettings.FPProjectile)
        startSequence(C_ShowAfterReloadDelay());
}

hf::Sequence LauncherWeapon::C_ShowAfterReloadDelay()
{
    co_await hf::Wait(m_LauncherSettings.EnableFPProjectileReloadDelay);
    // A reload that ended during the wait must not bring the model back.
    if (IsReloading())
        ShowProjectile(true);
}

bool LauncherWeapon::ProjectileShown() const
{
    const hf::GameObject* model = m_LauncherSettings.FPProjectile.get();
    return model && model->activeSelf();
}

void LauncherWeapon::ShowProjectile(bool show)
{
    if (hf::GameObject* model = m_LauncherSettings.FPProjectile.get())
        model->setActive(show);
}

void LauncherWeapon::Shoot(std::span<const Ray> itemUseRays)
{
    ProjectileWeapon::Shoot(itemUseRays);
    // The ray is passed by value because the sequence outlives this call and the caller's span.
    if (!itemUseRays.empty())
        startSequence(C_Launch(itemUseRays.front()));
}

hf::Sequence LauncherWeapon::C_Launch(Ray ray)
{
    co_await hf::Wait(m_WaitAfterLaunch);
    ShowProjectile(false);
    if (!m_L.Projectile)
    {
        hf::Log::error("LauncherWeapon '" + gameObject().name() + "': no projectile template is assigned.");
        co_return;
    }
    Launch(ray);
}

void LauncherWeapon::Launch(const Ray& ray)
{
    // Points the projectile along the ray, with its roll taken from the launcher's up direction.
    const hf::Quat rotation = hf::Quat::lookRotation(ray.direction, transform().up());
    hf::GameObject& projectile =
        scene().instantiate(*m_L.Projectile, ray.origin + transform().rotation() * m_L.SpawnOffset, rotation);
    if (hf::Rigidbody* body = projectile.getComponent<hf::Rigidbody>())
    {
        // Forward is the ray's direction here, so the default speed of 15 gives 15 units per
        // second along the aim.
        body->setVelocity(projectile.transform().forward() * m_L.LaunchSpeed);
        body->setAngularVelocity(rotation * m_L.AngularVelocity);
    }
    ShaftedProjectile* shaft = nullptr;
    LaunchProjectileObject(projectile, Player(), &shaft);
    // The pointer stays null when the launch yields no shafted projectile, and the surface check
    // is skipped.
    if (shaft)
        shaft->CheckForSurfaces(ray);
    // The impact is unknown at launch, so listeners get a single fixed point that is not a hit
    // position.
    static constexpr hf::Vec3 kWorldOrigin{};
    FireHitPoints.Send(std::span<const hf::Vec3>(&kWorldOrigin, 1));
}

} // namespace Travane

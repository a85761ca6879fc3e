/*
 * Turns a weapon's shots and reloads into pooled copies of its effect templates. Initialize binds
 * the weapon and creates the pools, and OnSelected creates them if that was not yet possible, then
 * subscribes to the weapon's hit points and the player's reload. A shot spawns tracers, flash and
 * light at once, while casings and magazines go into queues of due times that update empties. An
 * empty pool id marks an effect that is not available, and the spawning code relies on that.
 * onDisable unsubscribes and drops what is still queued.
 */
#include "framework/equipment/ProjectileWeaponVFX.h"

#include "framework/core/FrameworkContext.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/IShotLight.h"
#include "framework/equipment/ProjectileWeapon.h"
#include "framework/player/CameraPhysicsHandler.h"
#include "framework/world/PoolableObject.h"
#include "framework/world/PoolingManager.h"
#include "platform/core/Extensions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace Travane
{
namespace
{
constexpr int kMagazinePoolMin = 3;
constexpr int kMagazinePoolMax = 10;
// Casing angles are whole degrees in [-30, 30).
constexpr int kCasingAngle = 30;

// Built on the first call and kept for the program's life, so Info can return a reference even
// when no settings are assigned. Its templates are empty, so CreatePool leaves their ids empty and
// nothing is spawned from them.
const ProjectileWeaponVFXInfo& DefaultInfo()
{
    static const ProjectileWeaponVFXInfo info;
    return info;
}

hf::Transform* Found(hf::Transform& root, std::string_view name) { return hf::FindDeepChild(root, name); }
} // namespace

const ProjectileWeaponVFXInfo& ProjectileWeaponVFX::Info() const { return m_VFXInfo ? *m_VFXInfo : DefaultInfo(); }

PoolingManager* ProjectileWeaponVFX::Pools() { return FrameworkContext::Of(*this).Find<PoolingManager>(); }

// Without a player the weapon counts as not aiming, so the hip offsets apply.
bool ProjectileWeaponVFX::Aiming()
{
    Travane::Player* player = Player();
    return player && player->Aim.Active();
}

void ProjectileWeaponVFX::TryAutoFillObjectReferences()
{
    hf::Transform& root = transform();
    m_Muzzle = hf::Ref<hf::Transform>(Found(root, "Muzzle"));
    m_CasingEjectionPoint = hf::Ref<hf::Transform>(Found(root, "CasingEjection"));
    m_MagazineEjectionPoint = hf::Ref<hf::Transform>(Found(root, "MagazineEjection"));
    // Cleared first because the search below writes only on a match. If several components under
    // "Light" implement IShotLight, the last one is kept.
    m_LightEffect = {};
    if (hf::Transform* light = Found(root, "Light"))
        for (const auto& component : light->gameObject().components())
            if (dynamic_cast<IShotLight*>(component.get()))
                m_LightEffect = hf::Ref<hf::Component>(component.get());
}

void ProjectileWeaponVFX::Initialize(EquipmentItem& equipmentItem)
{
    // The cast gives null for an item that is not a projectile weapon. Listen then subscribes to
    // nothing and CreatePools counts the magazine as one round.
    m_Weapon = hf::Ref<ProjectileWeapon>(dynamic_cast<ProjectileWeapon*>(&equipmentItem));
    const ProjectileWeaponVFXInfo& info = Info();
    // The casing delay is copied once here, whereas the magazine delay is read from the settings
    // at each reload.
    m_CasingSpawnDelay = info.CasingEjection.SpawnDelay;
    CreatePools();
}

void ProjectileWeaponVFX::CreatePools()
{
    if (m_PoolsCreated || !Pools())
        return;
    // Set only once a manager has been found, so an early Initialize leaves the way open for the
    // retry in OnSelected.
    m_PoolsCreated = true;
    const ProjectileWeaponVFXInfo& info = Info();
    // Pool sizes follow the magazine: 30 rounds give 60 to 120 flashes, tracers and casings, and a
    // size of 0 counts as 1 and gives 2 to 4.
    const int m = m_Weapon ? std::max(m_Weapon->MagazineSize(), 1) : 1;
    CreatePool(info.ParticleEffects.MuzzleFlash, 2 * m, 4 * m, MuzzleFlashRelease, m_MuzzleFlashPool);
    CreatePool(info.ParticleEffects.Tracer, 2 * m, 4 * m, TracerRelease, m_TracerPool);
    CreatePool(info.MagazineEjection.Magazine, kMagazinePoolMin, kMagazinePoolMax, MagazineRelease, m_MagazinePool);
    CreatePool(info.CasingEjection.Casing, 2 * m, 4 * m, CasingRelease, m_CasingPool);
    m_PendingCasings.reserve(std::size_t(4 * m));
    m_PendingMagazines.reserve(4);
}

void ProjectileWeaponVFX::CreatePool(const hf::TemplateRef& objectTemplate, int minSize, int maxSize, float release,
                                     std::string& poolId)
{
    // Cleared before the early return, so a missing template or manager leaves the empty id that
    // the spawning code tests for.
    poolId.clear();
    PoolingManager* pools = Pools();
    if (!objectTemplate || !pools)
        return;
    poolId = PoolingManager::TemplatePoolId(*objectTemplate);
    pools->CreatePool(objectTemplate, minSize, maxSize, true, poolId, release);
}

void ProjectileWeaponVFX::OnSelected()
{
    CreatePools();
    Listen(true);
}

void ProjectileWeaponVFX::onDisable()
{
    Listen(false);
    // Due times left in the queues would all have passed by the next enable, and the old casings
    // and magazines would drop at once.
    m_PendingCasings.clear();
    m_PendingMagazines.clear();
}

void ProjectileWeaponVFX::Listen(bool listen)
{
    Travane::Player* player = Player();
    // The flag keeps adding and removing paired: selecting twice adds no second listener, which
    // would double every effect.
    if (listen == m_Listening || !m_Weapon)
        return;
    m_Listening = listen;
    using Self = ProjectileWeaponVFX;
    if (listen)
    {
        m_Weapon->FireHitPoints.AddListener({this, &Self::SpawnEffects});
        if (player)
            player->Reload.AddStartListener({this, &Self::SpawnMagazine});
        return;
    }
    m_Weapon->FireHitPoints.RemoveListener({this, &Self::SpawnEffects});
    if (player)
        player->Reload.RemoveStartListener({this, &Self::SpawnMagazine});
}

void ProjectileWeaponVFX::SpawnEffects(const std::span<const hf::Vec3>& hitPoints)
{
    if (!gameObject().activeSelf())
        return;
    if (m_Muzzle)
    {
        SpawnTracers(hitPoints);
        SpawnMuzzleFlash();
    }
    // The cast of an empty reference gives null, so a weapon without a light skips this. Light and
    // casing do not depend on the muzzle.
    if (auto* light = dynamic_cast<IShotLight*>(m_LightEffect.get()))
        light->Play(false);
    // The delay is the same for each shot, so appending keeps the queue sorted by due time, as
    // RunDue needs.
    if (!m_CasingPool.empty() && m_CasingEjectionPoint)
        m_PendingCasings.push_back(FrameworkContext::Of(*this).Now() + m_CasingSpawnDelay);
}

void ProjectileWeaponVFX::SpawnTracers(const std::span<const hf::Vec3>& hitPoints)
{
    PoolingManager* pools = Pools();
    if (m_TracerPool.empty() || !pools)
        return;
    const hf::Transform& muzzle = *m_Muzzle;
    const hf::Vec3 start =
        muzzle.position() + muzzle.transformVector(Aiming() ? hf::Vec3{} : Info().ParticleEffects.TracerOffset);
    EquipmentHandler* handler = m_Weapon ? m_Weapon->EHandler : nullptr;
    CameraPhysicsHandler* camera = handler ? handler->CameraPhysics() : nullptr;
    // Tracers are turned along the line from the eye to the hit, not from the muzzle. With the eye
    // at (0, 0, 0), a hit at (0, 0, 10) and the muzzle at (0.2, -0.1, 0.5), the tracer points
    // along (0, 0, 1) and runs beside the line of sight. Without a camera the muzzle stands in for
    // the eye.
    const hf::Vec3 eye = camera ? camera->transform().position() : muzzle.position();
    for (const hf::Vec3& point : hitPoints)
        pools->GetObject(m_TracerPool, start, hf::Quat::lookRotation(point - eye));
}

void ProjectileWeaponVFX::SpawnMuzzleFlash()
{
    PoolingManager* pools = Pools();
    if (m_MuzzleFlashPool.empty() || !pools)
        return;
    // Parented to the muzzle so that it follows the weapon. The position and rotation passed here
    // are replaced by the local pose set below.
    PoolableObject* flash = pools->GetObject(m_MuzzleFlashPool, {}, hf::Quat::identity(), m_Muzzle.get());
    if (!flash)
        return;
    const ProjectileWeaponVFXInfo::ParticleEffectsInfo& info = Info().ParticleEffects;
    const hf::Vec3 r = info.MuzzleFlashRandomRot;
    const hf::Vec3 angles{hf::Random::range(-r.x, r.x), hf::Random::range(-r.y, r.y), hf::Random::range(-r.z, r.z)};
    const float scale = hf::Random::range(info.MuzzleFlashRandomScale.x, info.MuzzleFlashRandomScale.y);
    hf::Transform& t = flash->transform();
    t.setLocalPositionAndRotation(info.MuzzleFlashOffset, hf::Quat::euler(angles));
    t.setLocalScale(hf::Vec3::one() * scale);
}

// Run by RunDue once the delay is over, so the ejection point, the aim state and the player's
// velocity are those of the ejection, not of the shot.
void ProjectileWeaponVFX::SpawnCasing()
{
    PoolingManager* pools = Pools();
    if (!pools || !m_CasingEjectionPoint)
        return;
    const ProjectileWeaponVFXInfo::CasingEjectionInfo& info = Info().CasingEjection;
    const hf::Vec3 angles{float(hf::Random::range(-kCasingAngle, kCasingAngle)),
                          float(hf::Random::range(-kCasingAngle, kCasingAngle)),
                          float(hf::Random::range(-kCasingAngle, kCasingAngle))};
    const hf::Transform& point = *m_CasingEjectionPoint;
    const hf::Vec3 offset = point.transformVector(Aiming() ? info.AimSpawnOffset : info.SpawnOffset);
    // The pool id needs no test here, since SpawnEffects queues a casing only when it is set.
    PoolableObject* casing = pools->GetObject(m_CasingPool, point.position() + offset, hf::Quat::euler(angles));
    if (!casing)
        return;
    casing->transform().setLocalScale(hf::Vec3::one() * info.CasingScale);
    hf::Rigidbody* body = casing->gameObject().getComponent<hf::Rigidbody>();
    if (!body)
        return;
    // Each axis is scattered by its own factor: a velocity of (2, 1, 0) gives x from 1.5 to 2.3, y
    // from 0.9 to 1.1, and z stays 0.
    const hf::Vec3 v = info.SpawnVelocity;
    const hf::Vec3 local{v.x * hf::Random::range(0.75f, 1.15f), v.y * hf::Random::range(0.9f, 1.1f),
                         v.z * hf::Random::range(0.85f, 1.15f)};
    Travane::Player* player = Player();
    // The scattered velocity is turned from the weapon's axes into the world's before the player's
    // world velocity is added, so casings keep pace with a moving shooter.
    body->setVelocity(transform().transformVector(local) + (player ? player->Velocity.Get() : hf::Vec3{}));
    const float spin = info.Spin;
    body->setAngularVelocity(
        {hf::Random::range(-spin, spin), hf::Random::range(-spin, spin), hf::Random::range(-spin, spin)});
}

void ProjectileWeaponVFX::SpawnMagazine()
{
    // Called at the start of a reload. A weapon that can still be used drops nothing.
    if (!m_Weapon || m_Weapon->CanBeUsed() || m_MagazinePool.empty() || !m_MagazineEjectionPoint)
        return;
    m_PendingMagazines.push_back(FrameworkContext::Of(*this).Now() + Info().MagazineEjection.SpawnDelay);
}

void ProjectileWeaponVFX::DropMagazine()
{
    PoolingManager* pools = Pools();
    if (!pools || !m_MagazineEjectionPoint)
        return;
    PoolableObject* magazine =
        pools->GetObject(m_MagazinePool, m_MagazineEjectionPoint->position(), hf::Quat::identity());
    if (!magazine)
        return;
    if (hf::Rigidbody* body = magazine->gameObject().getComponent<hf::Rigidbody>())
    {
        const ProjectileWeaponVFXInfo::MagazineEjectionInfo& info = Info().MagazineEjection;
        body->addRelativeForce(info.MagazineVelocity);
        body->addRelativeTorque(info.MagazineAngularVelocity);
    }
}

// Stops at the first entry that is not yet due, so the list must be sorted. With {1.0, 1.2, 1.5}
// and now at 1.3, spawn runs twice and {1.5} remains. After a long frame several entries can run
// in one call. The spawn method must not add to the same list while the loop walks it.
void ProjectileWeaponVFX::RunDue(std::vector<float>& due, float now, ProjectileWeaponVFX& self,
                                 void (ProjectileWeaponVFX::*spawn)())
{
    std::size_t done = 0;
    while (done < due.size() && now >= due[done])
    {
        (self.*spawn)();
        ++done;
    }
    // Erasing from the front keeps the rest in order and the reserved capacity in place.
    due.erase(due.begin(), due.begin() + std::ptrdiff_t(done));
}

void ProjectileWeaponVFX::update()
{
    const float now = FrameworkContext::Of(*this).Now();
    RunDue(m_PendingCasings, now, *this, &ProjectileWeaponVFX::SpawnCasing);
    RunDue(m_PendingMagazines, now, *this, &ProjectileWeaponVFX::DropMagazine);
}

} // namespace Travane

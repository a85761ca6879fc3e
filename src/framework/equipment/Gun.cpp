/*
 * Fires instant rays instead of flying projectiles and lets the player cycle through the fire
 * modes its settings offer. Shoot traces the rays it is given through DoHitscan, which applies
 * push, damage and surface effect at each hit, then publishes the end points to listeners. The
 * chosen mode is stored in a property of the item, so Equip can restore it. Settings are reached
 * through Info, which supplies defaults when the item has no gun settings.
 */
#include "framework/equipment/Gun.h"

#include "framework/core/FrameworkContext.h"
#include "framework/core/Player.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/world/SurfaceManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace Travane
{
namespace
{
constexpr int kHighestMode = int(FireMode::FullAuto);
// More than enough to walk the cycle of single modes.
constexpr int kModeCandidates = 21;
} // namespace

// Looks the settings up once and caches them. If they are absent or of another type, a default set
// is created and also stored in m_GeneralInfo and m_PW, so that the base classes work with the
// same object.
GunInfo& Gun::Info()
{
    if (!m_Gun)
    {
        m_Gun = std::dynamic_pointer_cast<GunInfo>(m_GeneralInfo.EquipmentInfo);
        if (!m_Gun)
        {
            m_Gun = std::make_shared<GunInfo>();
            m_GeneralInfo.EquipmentInfo = m_Gun;
            m_PW = m_Gun;
        }
    }
    return *m_Gun;
}

void Gun::Initialize(EquipmentHandler& eHandler)
{
    // Dropping the cache and calling Info before the base class initializes puts any fallback
    // settings in place by the time it runs.
    m_Gun.reset();
    Info();
    ProjectileWeapon::Initialize(eHandler);
    // Reserved up front so that collecting a shot's hit points need not allocate.
    m_HitPoints.reserve(std::size_t(std::max(Info().Projectile.RayCount, 1)));
}

void Gun::Equip(const ItemPtr& item)
{
    ProjectileWeapon::Equip(item);
    // Cleared first, so an item without the property doesn't write its mode into that of the item
    // held before.
    m_FireModes = nullptr;
    if (Travane::Player* player = Player())
        m_OwnCollider = hf::Ref<hf::Collider>(player->gameObject().getComponent<hf::CharacterController>());
    if (item && EHandler)
        m_FireModes = item->GetProperty(EHandler->ItemProperties().FireModeProperty());
    if (m_FireModes)
    {
        SelectedFireMode = m_FireModes->Integer();
        SelectFireMode(SelectedFireMode);
    }
}

void Gun::SelectFireMode(int mode)
{
    SelectedFireMode = mode;
    UpdateFireModeSettings(mode);
    if (m_FireModes && !m_Item.expired())
        m_FireModes->SetInteger(mode);
}

// Modes are single bits, so doubling moves to the next and 8 wraps to 1. With modes 2 and 8
// offered (10), going on from 2 tries 4, which is not in 10, then returns 8; from 8 it tries 1,
// then returns 2. When no other mode is offered, the current one comes back, which
// TryChangeUseMode reads as no change.
int Gun::GetNextFireModeIndex(int currentIndex)
{
    int candidate = currentIndex == kHighestMode ? 1 : currentIndex * 2;
    if (candidate > kHighestMode)
        return currentIndex;
    const int modes = Info().Shooting.Modes;
    for (int i = 0; i < kModeCandidates; ++i)
    {
        if ((candidate & ~modes) == 0)
            return candidate;
        candidate = candidate == kHighestMode ? 1 : candidate * 2;
    }
    return currentIndex;
}

bool Gun::TryChangeUseMode()
{
    const float now = Now();
    if (!m_FireModes || m_Item.expired() || now < m_NextTimeCanChangeMode)
        return false;
    // Both pauses start before the search, so an attempt that finds no other mode still delays
    // firing and the next attempt.
    m_NextTimeCanChangeMode = now + ModeChangePause;
    m_NextTimeCanUse = now + ModeChangePause;
    const int next = GetNextFireModeIndex(SelectedFireMode);
    if (next == SelectedFireMode)
        return false;
    SelectFireMode(next);
    if (EHandler)
        EHandler->PlayDelayedSound(Info().Shooting.FireModeChangeAudio);
    m_GeneralEvents.OnChangeUseMode.Send();
    return true;
}

// Continuous uses relative to the magazine: 15 uses with a magazine of 30 give 0.5. The result can
// exceed 1, and a size of 0 counts as 1 to avoid dividing by zero.
float Gun::ContinuousFraction()
{
    const int uses = EHandler ? EHandler->ContinuouslyUsedTimes() : 0;
    return float(uses) / float(std::max(MagazineSize(), 1));
}

float Gun::GetUseRaySpreadMod()
{
    const GunSettings::Shooting& p = Projectile();
    return p.RaySpread * p.SpreadOverTime.evaluate(ContinuousFraction());
}

int Gun::GetUseRaysAmount() { return Projectile().RayCount; }

void Gun::Shoot(std::span<const Ray> itemUseRays)
{
    ProjectileWeapon::Shoot(itemUseRays);
    // A negative ray count is raised to 0 before the cast, which would otherwise turn it into a
    // huge unsigned number.
    const std::size_t count = std::min(itemUseRays.size(), std::size_t(std::max(Projectile().RayCount, 0)));
    m_HitPoints.clear();
    for (std::size_t i = 0; i < count; ++i)
        m_HitPoints.push_back(DoHitscan(itemUseRays[i]));
    // The span points into m_HitPoints, which the next shot overwrites; a listener that needs the
    // points later must copy them.
    FireHitPoints.Send(std::span<const hf::Vec3>(m_HitPoints));
}

// Returns where the ray ended, for the list Shoot sends out. A miss yields a point
// MissPointDistance along the ray and has no other effect. The player's own collider is ignored,
// while triggers can be hit.
hf::Vec3 Gun::DoHitscan(const Ray& ray)
{
    const GunSettings::Shooting& p = Projectile();
    const GunSettings::HitscanImpact& impact = p.RayImpact;
    const float maxDistance = std::fabs(impact.MaxDistance());
    hf::RaycastHit hit;
    const hf::QueryIgnore ignore{m_OwnCollider.get(), nullptr};
    if (!scene().system<hf::PhysicsWorld>().raycast(ray.origin, ray.direction, hit, impact.MaxDistance(), p.RayMask,
                                                    hf::QueryTriggerInteraction::Collide, ignore))
        return ray.origin + ray.direction * MissPointDistance;

    // Distance as a share of the range picks the curve value that scales both push and damage: a
    // hit at 25 with a range of 100 reads the curve at 0.25. A range of 0 reads it at 1.
    const float fraction = maxDistance > 0.0f ? std::clamp(hit.distance, 0.0f, maxDistance) / maxDistance : 1.0f;
    const float factor = impact.m_DistanceCurve.evaluate(fraction);
    const float hitImpulse = factor * impact.m_MaxImpulse;
    const float damage = factor * impact.m_MaxDamage;
    if (hf::Rigidbody* body = hit.rigidbody.get())
        body->addForceAtPosition(ray.direction * hitImpulse, hit.point, hf::ForceMode::Impulse);
    if (Travane::Player* player = Player())
    {
        hf::Transform* hitObject = hit.transform();
        // Damage is passed as a negative amount. The impulse reported here is multiplied by the
        // ray count, unlike the push on the body above: 8 rays at 2 each report 16 per hit.
        player->DealDamage.Try(DamageInfo(-damage, DamageType::Bullet, hit.point, ray.direction,
                                          hitImpulse * float(p.RayCount), hit.normal, hf::Ref<Travane::Entity>(player),
                                          hf::Ref<hf::Transform>(hitObject)),
                               nullptr);
    }
    if (SurfaceManager* surfaces = FrameworkContext::Of(*this).Find<SurfaceManager>())
        surfaces->SpawnEffect(hit, SurfaceEffects::BulletHit, 1.0f);
    return hit.point;
}

} // namespace Travane

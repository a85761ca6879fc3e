/*
 * Carries a throw from the use to the loss of the item. TryUseOnce starts the animation and sounds
 * and hands over to the sequence C_Throw, which hides the model, spawns the projectile and then
 * asks the player to destroy the equipped item. m_IsThrown blocks further uses from the start of
 * the throw until Equip or a failed spawn clears it.
 */
#include "framework/equipment/ThrowingWeapon.h"

#include "framework/core/FrameworkContext.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/equipment/ProjectileLaunch.h"
#include "framework/player/CameraPhysicsHandler.h"
#include "framework/world/PoolingManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace Travane
{
namespace
{
constexpr int kLeftoverPoolMin = 3;
constexpr int kLeftoverPoolMax = 6;
constexpr float kLeftoverRelease = 10.0f;

// Draws points in a cube and keeps those inside the unit ball, so directions are spread evenly
// instead of crowding towards the corners. About half the draws pass. The lower bound avoids
// dividing by a length near zero.
hf::Vec3 RandomUnitVector()
{
    for (;;)
    {
        const hf::Vec3 v{hf::Random::range(-1.0f, 1.0f), hf::Random::range(-1.0f, 1.0f), hf::Random::range(-1.0f, 1.0f)};
        const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        if (length > 0.01f && length <= 1.0f)
            return v / length;
    }
}
} // namespace

ThrowingWeaponInfo& ThrowingWeapon::TWInfo()
{
    // The result is cached, so a warning about wrong settings appears once per Initialize.
    // Settings of another type stay in place while the throw uses defaults, whereas missing
    // settings are replaced by the defaults for the whole item.
    if (!m_TW)
    {
        m_TW = std::dynamic_pointer_cast<ThrowingWeaponInfo>(m_GeneralInfo.EquipmentInfo);
        if (!m_TW)
        {
            if (m_GeneralInfo.EquipmentInfo)
                hf::Log::warning("ThrowingWeapon '" + gameObject().name() +
                                 "': its settings are not a throwing weapon's; it throws with defaults.");
            m_TW = std::make_shared<ThrowingWeaponInfo>();
            if (!m_GeneralInfo.EquipmentInfo)
                m_GeneralInfo.EquipmentInfo = m_TW;
        }
    }
    return *m_TW;
}

void ThrowingWeapon::Initialize(EquipmentHandler& eHandler)
{
    EquipmentItem::Initialize(eHandler);
    // Drops the cached settings so that the next TWInfo call reads the ones assigned now.
    m_TW.reset();
    const hf::TemplateRef& leftover = TWInfo().Throwing.ObjectToSpawn;
    if (!leftover)
        return;
    m_LeftoverPoolId = PoolingManager::TemplatePoolId(*leftover);
    if (PoolingManager* pools = FrameworkContext::Of(*this).Find<PoolingManager>())
        pools->CreatePool(leftover, kLeftoverPoolMin, kLeftoverPoolMax, true, m_LeftoverPoolId, kLeftoverRelease);
    else
        hf::Log::warning("ThrowingWeapon '" + gameObject().name() +
                         "': no PoolingManager in the scene; what it leaves behind is not spawned.");
}

void ThrowingWeapon::Equip(const ItemPtr& item)
{
    EquipmentItem::Equip(item);
    if (EHandler)
        EHandler->Animator_SetFloat(animHash_LongThrowSpeed, TWInfo().Throwing.AnimThrowSpeed);
    ShowModel(true);
    m_IsThrown = false;
}

void ThrowingWeapon::ShowModel(bool show)
{
    if (hf::GameObject* model = m_ThrowingWeaponSettings.FPObject.get())
        model->setActive(show);
}

bool ThrowingWeapon::TryUseOnce(std::span<const Ray>, int)
{
    // The rays passed in are not used, because SpawnProjectile builds its own at release. The
    // result true means that the throw has begun, not that anything has left the hand.
    if (m_IsThrown || !EHandler)
        return false;
    m_GeneralEvents.OnUse.Send();
    EHandler->Animator_SetTrigger(animHash_LongThrow);
    EHandler->PlayDelayedSounds(TWInfo().Throwing.ThrowAudio);
    // Set before the sequence starts, because C_Throw itself clears it when the spawn fails.
    m_IsThrown = true;
    startSequence(C_Throw());
    return true;
}

hf::Sequence ThrowingWeapon::C_Throw()
{
    const ThrowingWeaponInfo::ThrowingInfo& throwing = TWInfo().Throwing;
    // Scales the delays to the animation speed. At speed 2, k is 0.5, so the default 0.9 s and 1.0
    // s become 0.45 s and 0.5 s. A speed of zero or less leaves the delays unscaled.
    const float k = throwing.AnimThrowSpeed > 0.0f ? 1.0f / throwing.AnimThrowSpeed : 1.0f;
    if (CameraPhysicsHandler* camera = EHandler->CameraPhysics())
        camera->PlayDelayedCameraForces(&throwing.ThrowCamForces);
    co_await hf::Wait(throwing.ModelDisableDelay * k);
    ShowModel(false);
    // Both delays count from the start of the throw, so only the difference is waited here, 0.1 s
    // by default at speed 1.
    co_await hf::Wait((throwing.SpawnDelay - throwing.ModelDisableDelay) * k);

    if (!SpawnProjectile(throwing))
    {
        // Nothing left the hand: keep the item rather than lose it.
        ShowModel(true);
        m_IsThrown = false;
        co_return;
    }
    if (Travane::Player* player = Player())
        player->DestroyEquippedItem.Try();
}

bool ThrowingWeapon::SpawnProjectile(const ThrowingWeaponInfo::ThrowingInfo& throwing)
{
    if (!throwing.Projectile)
    {
        hf::Log::error("ThrowingWeapon '" + gameObject().name() + "': no projectile template is assigned.");
        return false;
    }
    // Built at the moment of release, so the throw follows where the player aims then, not where
    // the use began.
    const std::span<const Ray> rays = EHandler->BuildUseRays(1, 1.0f);
    if (rays.empty())
        return false;
    const Ray ray = rays.front();
    const hf::Quat rotation = hf::Quat::lookRotation(ray.direction, transform().up());
    hf::GameObject& projectile =
        scene().instantiate(*throwing.Projectile, ray.origin + transform().rotation() * throwing.SpawnOffset, rotation);
    Travane::Player* player = Player();
    if (hf::Rigidbody* body = projectile.getComponent<hf::Rigidbody>())
    {
        const hf::Vec3 carried = player ? player->Velocity.Get() : hf::Vec3{};
        // The projectile faces along the ray, so its forward axis is the throw direction. A throw
        // at 15 by a player running the same way at 5 leaves at 20.
        body->setVelocity(projectile.transform().forward() * throwing.ThrowVelocity + carried);
        body->setAngularVelocity(RandomUnitVector() * throwing.AngularSpeed);
    }
    LaunchProjectileObject(projectile, player);
    SpawnLeftover(throwing, ray);
    return true;
}

// Uses the projectile's own ray, so both start from the same origin, each with its own offset in
// the weapon's orientation.
void ThrowingWeapon::SpawnLeftover(const ThrowingWeaponInfo::ThrowingInfo& throwing, const Ray& ray)
{
    if (!throwing.ObjectToSpawn)
        return;
    if (PoolingManager* pools = FrameworkContext::Of(*this).Find<PoolingManager>())
        pools->GetObject(m_LeftoverPoolId, ray.origin + transform().rotation() * throwing.ObjectToSpawnOffset,
                         hf::Quat::identity());
}

} // namespace Travane

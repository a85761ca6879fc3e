/*
 * Plays a swing at once and resolves its hit later. TryUseOnce checks the cooldown, picks a swing
 * through SelectSwing, starts its animation, sound and camera forces, and starts C_Cast. After the
 * swing's cast delay, C_Cast builds a ray and hands it to SphereCast, which applies effects, push
 * and damage. Settings are read through MWInfo, which resolves and caches them.
 */
#include "framework/equipment/MeleeWeapon.h"

#include "framework/core/FrameworkContext.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/player/CameraPhysicsHandler.h"
#include "framework/world/SurfaceManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace Travane
{

std::shared_ptr<MeleeWeaponInfo> MeleeWeapon::MakeDefaultInfo() const { return std::make_shared<MeleeWeaponInfo>(); }

MeleeWeaponInfo& MeleeWeapon::MWInfo()
{
    if (!m_MW)
    {
        // Cached after the first call, so the warning for settings of another kind is not repeated
        // on every use. Such settings stay in m_GeneralInfo; only an empty slot there receives the
        // default, so both pointers then share one object.
        m_MW = std::dynamic_pointer_cast<MeleeWeaponInfo>(m_GeneralInfo.EquipmentInfo);
        if (!m_MW)
        {
            if (m_GeneralInfo.EquipmentInfo)
                hf::Log::warning("MeleeWeapon '" + gameObject().name() +
                                 "': its settings are not a melee weapon's; it swings with defaults.");
            m_MW = MakeDefaultInfo();
            if (!m_GeneralInfo.EquipmentInfo)
                m_GeneralInfo.EquipmentInfo = m_MW;
        }
    }
    return *m_MW;
}

const SwingData& MeleeWeapon::FirstSwing()
{
    // Static, so the returned reference stays valid after the call.
    static const SwingData fallback;
    const std::vector<SwingData>& swings = MWInfo().MeleeSettings.Swings;
    return swings.empty() ? fallback : swings.front();
}

void MeleeWeapon::Initialize(EquipmentHandler& eHandler)
{
    EquipmentItem::Initialize(eHandler);
    // Drops the cached settings so that MWInfo resolves them again from what the base has just
    // initialised.
    m_MW.reset();
    m_SwingOrder.resize(MWInfo().MeleeSettings.Swings.size());
    for (std::size_t i = 0; i < m_SwingOrder.size(); ++i)
        m_SwingOrder[i] = int(i);
    m_LastFreeSwing = -1;
}

int MeleeWeapon::SelectSwing(float now)
{
    const MeleeWeaponInfo::MeleeSettingsInfo& settings = MWInfo().MeleeSettings;
    // The list may have grown since initialisation.
    if (m_SwingOrder.size() != settings.Swings.size())
    {
        m_SwingOrder.resize(settings.Swings.size());
        for (std::size_t i = 0; i < m_SwingOrder.size(); ++i)
            m_SwingOrder[i] = int(i);
    }
    if (m_SwingOrder.empty())
        return -1;
    // The reset time starts at 0, so the first use normally takes this path too and opens with
    // swing 0.
    if (settings.ResetSwingsIfNotUsed && now > m_NextResetSwingSelectionTime)
    {
        // m_LastFreeSwing is a position in m_SwingOrder, not a swing index: with the order {2, 0,
        // 1} it becomes 1 while swing 0 is returned. The next selection then carries on from that
        // place.
        m_LastFreeSwing = int(std::find(m_SwingOrder.begin(), m_SwingOrder.end(), 0) - m_SwingOrder.begin());
        return 0;
    }
    return *ItemSelection::Select(m_SwingOrder, m_LastFreeSwing, settings.SwingSelection);
}

// The rays passed in are ignored, because C_Cast builds its own when the blow lands.
bool MeleeWeapon::TryUseOnce(std::span<const Ray>, int)
{
    const float now = Now();
    if (!EHandler || now < m_NextTimeCanUse)
        return false;
    const int index = SelectSwing(now);
    if (index < 0)
        return false;
    const MeleeWeaponInfo::MeleeSettingsInfo& settings = MWInfo().MeleeSettings;
    const SwingData& swing = settings.Swings[std::size_t(index)];

    m_UseThreshold = swing.Cooldown;
    // Both times count from the start of the swing. With now at 10, a cooldown of 1 refuses uses
    // before 11, and a reset delay of 2 starts the order over for a use after 12.
    m_NextTimeCanUse = now + swing.Cooldown;
    if (settings.ResetSwingsIfNotUsed)
        m_NextResetSwingSelectionTime = now + settings.ResetSwingsDelay;

    EHandler->Animator_SetFloat(animHash_SwingIndex, float(swing.AnimationIndex));
    EHandler->Animator_SetTrigger(animHash_Swing);
    EHandler->Animator_SetFloat(animHash_SwingSpeed, swing.AnimationSpeed);
    AddCamForces(swing.SwingCamForces);
    EHandler->PlayDelayedSound(swing.SwingAudio);
    startSequence(C_Cast(index));
    return true;
}

bool MeleeWeapon::TryUseContinuously(std::span<const Ray> itemUseRays, int useType)
{
    // Holding the button goes through the same cooldown check as a single use.
    return MWInfo().MeleeSettings.CanContinuouslyAttack && TryUseOnce(itemUseRays, useType);
}

void MeleeWeapon::AddCamForces(const RecoilForce& force)
{
    if (CameraPhysicsHandler* camera = EHandler ? EHandler->CameraPhysics() : nullptr)
    {
        camera->AddPositionForce(force.PositionForce(), 1);
        camera->AddRotationForce(force.RotationForce(), 1);
    }
}

// By index into the authored list, which the selection never reorders.
hf::Sequence MeleeWeapon::C_Cast(int swingIndex)
{
    co_await hf::Wait(MWInfo().MeleeSettings.Swings[std::size_t(swingIndex)].CastDelay);
    // Fetched again after the wait, since the list may have changed meanwhile; the index is
    // checked against its present size.
    const std::vector<SwingData>& swings = MWInfo().MeleeSettings.Swings;
    if (!EHandler || swingIndex >= int(swings.size()))
        co_return;
    // Sent when the cast happens, whether or not it then hits.
    m_GeneralEvents.OnUse.Send();
    const std::span<const Ray> rays = EHandler->BuildUseRays(1, 1.0f);
    if (!rays.empty())
        SphereCast(rays.front(), swings[std::size_t(swingIndex)]);
}

bool MeleeWeapon::SphereCast(const Ray& itemUseRay, const SwingData& swing)
{
    const MeleeWeaponInfo::MeleeSettingsInfo& settings = MWInfo().MeleeSettings;
    hf::RaycastHit hit;
    // A miss leaves before any effect, so the hit sound, camera forces and damage need a contact.
    // Trigger colliders count as contacts too.
    if (!scene().system<hf::PhysicsWorld>().sphereCast(itemUseRay.origin, swing.CastRadius, itemUseRay.direction, hit,
                                                       settings.MaxHitDistance, settings.HitMask,
                                                       hf::QueryTriggerInteraction::Collide))
        return false;

    if (SurfaceManager* surfaces = FrameworkContext::Of(*this).Find<SurfaceManager>())
        surfaces->SpawnEffect(hit, settings.ImpactEffect, 1.0f);
    // The push acts at the contact point, so an off-centre hit also spins the body.
    if (hf::Rigidbody* body = hit.rigidbody.get())
        body->addForceAtPosition(itemUseRay.direction * swing.HitImpact, hit.point, hf::ForceMode::Impulse);
    if (EHandler)
        EHandler->PlayDelayedSound(swing.HitAudio);
    AddCamForces(swing.HitCamForces);
    // Damage is a negative health change: a HitDamage of 25 is sent as -25. Without a player no
    // damage is dealt, yet the effects above have played and the hit still returns true.
    if (Travane::Player* player = Player())
        player->DealDamage.Try(DamageInfo(-swing.HitDamage, settings.DamageType, hit.point, itemUseRay.direction,
                                          swing.HitImpact, hit.normal, hf::Ref<Travane::Entity>(player),
                                          hf::Ref<hf::Transform>(hit.transform())),
                               nullptr);
    return true;
}

} // namespace Travane

/*
 * ActivateDamage starts two named sequences that run side by side: one times the burn and its
 * dying down, the other hurts the affected objects at intervals. They meet in m_CanDamage, which
 * keeps the damage loop alive, and m_DamageMod, which the burn lowers and each tick reads. The
 * trigger callbacks keep the list of affected objects, lit or not, so a fire lit among them hurts
 * them on its first tick. The light is driven apart from this, in update(), towards the target the
 * burn sets.
 */
#include "framework/world/Fire.h"

#include "framework/core/Entity.h"
#include "framework/world/Damageables.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace Travane
{

namespace
{
// How far down the ground is looked for.
constexpr float SettleDistance = 10.0f;
} // namespace

void Fire::ActivateDamage(Entity* damageDealer)
{
    transform().setParent(nullptr, true);
    m_DamageDealer = hf::Ref<Entity>(damageDealer);
    m_Lit = true;
    // Both are reset before the sequences start: a burn that ran out left m_CanDamage false, which
    // would end the damage loop at its first check, and m_DamageMod worn down.
    m_CanDamage = true;
    m_DamageMod = 1.0f;
    // Relighting a burning fire replaces its sequences, so the old burn cannot put out the new one
    // and damage is not dealt twice per interval.
    stopSequence("burn");
    stopSequence("damage");
    startSequence(C_Burn(), "burn");
    startSequence(C_Damage(), "damage");
}

void Fire::Settle()
{
    hf::RaycastHit hit;
    // The ray starts inside the fire's own object, so its collider is left out of the query. With
    // no ground in reach the fire stays where it is.
    const hf::QueryIgnore own{gameObject().getComponent<hf::Collider>(), nullptr};
    if (!scene().system<hf::PhysicsWorld>().raycast(transform().position(), -hf::Vec3::up(), hit, SettleDistance,
                                                    hf::LayerMask::DefaultRaycastLayers,
                                                    hf::QueryTriggerInteraction::Ignore, own))
        return;
    transform().setPosition(hit.point);
    // The normal's components read as Euler degrees: the fire keeps (within a
    // degree) the orientation it had.
    transform().setRotation(hf::Quat::euler(hit.normal));
}

hf::Sequence Fire::C_Burn()
{
    if (m_FireParticles)
    {
        m_FireParticles->stop(true);
        m_FireParticles->duration = m_Lifetime;
        m_FireParticles->play();
    }
    if (m_AudioSource)
    {
        // A relit fire burns as loud as the first time.
        if (m_AudioVolume < 0.0f)
            m_AudioVolume = m_AudioSource->volume();
        m_AudioSource->setVolume(m_AudioVolume);
        if (m_AudioSource->clip() && !m_AudioSource->isPlaying())
            m_AudioSource->play();
    }
    m_LightTarget = m_LightIntensity;
    // Intensity 1.5 over a fade of 0.5 seconds is 3 per second. The same speed serves the fade
    // out; a fade of 0 makes the light jump to its target.
    m_LightSpeed = m_LightFade > 0.0f ? m_LightIntensity / m_LightFade : INFINITY;
    Settle();
    co_await hf::Wait(m_Lifetime);
    for (float elapsed = 0.0f; elapsed < m_StopDuration;)
    {
        co_await hf::NextFrame();
        const float dt = time().deltaTime();
        elapsed += dt;
        // The steps add up to 1 over m_StopDuration: at 1 second and frames of 0.02 each takes off
        // 0.02, and halfway through a tick of 10 deals about 5. The volume loses the same absolute
        // amount, so a source set to 0.5 is down to zero by halfway. A duration of 0 skips the
        // loop.
        const float step = m_StopDuration > 0.0f ? dt / m_StopDuration : 1.0f;
        if (m_AudioSource)
            m_AudioSource->setVolume(m_AudioSource->volume() - step);
        m_DamageMod = std::max(0.0f, m_DamageMod - step);
    }
    if (m_FireParticles)
        m_FireParticles->stop();
    if (m_AudioSource)
        m_AudioSource->stop();
    m_LightTarget = 0.0f;
    // The damage loop sees this after its current wait and ends.
    m_CanDamage = false;
}

hf::Sequence Fire::C_Damage()
{
    while (m_CanDamage)
    {
        Tick();
        co_await hf::Wait(m_TickDuration);
    }
}

void Fire::Tick()
{
    // The dealer is looked up at each tick, so the fire stops hurting once that entity is gone,
    // though it burns on.
    Entity* dealer = m_DamageDealer.get();
    if (!dealer)
        return;
    const hf::Vec3 centre = transform().position();
    // A tick may hurt what leaves (or dies) on the way; read a copy.
    const std::vector<Affected> affected = m_AffectedDamageables;
    for (const Affected& entry : affected)
    {
        if (!entry.transform)
            continue;
        const hf::Vec3 offset = entry.transform->position() - centre;
        const hf::Vec3 direction = offset.length() < 0.00001f ? hf::Vec3{} : offset.normalized();
        const DamageInfo record(-(m_DamagePerTick * m_DamageMod), DamageType::Fire, centre, direction, 0.0f,
                                hf::Ref<Entity>(dealer), entry.transform);
        dealer->DealDamage.Try(record, dynamic_cast<IDamageable*>(entry.damageable.get()));
    }
}

void Fire::update()
{
    hf::Light* light = m_Light.get();
    if (!light)
        return;
    m_LightLevel = hf::Mathf::moveTowards(m_LightLevel, m_LightTarget, m_LightSpeed * time().deltaTime());
    // A slow and a quick flicker, so the light never sits still while it burns.
    const float t = float(time().time());
    // The sum stays between 0.70 and 1.00, so the light dips below its faded level but does not
    // exceed it.
    const float flicker = 0.85f + 0.1f * std::sin(t * 11.0f) + 0.05f * std::sin(t * 37.0f);
    light->intensity = m_LightLevel * flicker;
}

void Fire::onTriggerEnter(hf::Collider& other)
{
    if (!(hf::LayerMask::layerBit(other.gameObject().layer()) & m_LayerMask))
        return;
    hf::Transform* t = &other.transform();
    // One entry per transform: an object entering with a second collider is not hurt twice per
    // tick.
    if (std::any_of(m_AffectedDamageables.begin(), m_AffectedDamageables.end(),
                    [t](const Affected& a) { return a.transform.get() == t; }))
        return;
    m_AffectedDamageables.push_back(
        {hf::Ref<hf::Transform>(t), hf::Ref<hf::Component>(DamageableComponentOn(other.gameObject()))});
}

void Fire::onTriggerExit(hf::Collider& other)
{
    hf::Transform* t = &other.transform();
    // Entries whose object was destroyed inside the fire are dropped here too, since their own
    // exit may not come.
    std::erase_if(m_AffectedDamageables, [t](const Affected& a) { return !a.transform || a.transform.get() == t; });
}

} // namespace Travane

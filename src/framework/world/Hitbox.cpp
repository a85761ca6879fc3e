/*
 * Links one collider to the entity above it. awake() finds the entity and subscribes to its
 * Respawn, enabling and disabling add and remove the hitbox from the entity's list, and
 * onDestroy() unsubscribes. A hit goes to the hitbox's own listeners first, then scaled to the
 * entity. Without an entity the listeners are still told, but nothing else happens.
 */
#include "framework/world/Hitbox.h"

#include "framework/core/Entity.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace Travane
{

void Hitbox::awake()
{
    m_ParentEntity = hf::Ref<Travane::Entity>(gameObject().getComponentInParent<Travane::Entity>(true));
    m_Collider = hf::Ref<hf::Collider>(gameObject().getComponent<hf::Collider>());
    m_Rigidbody = hf::Ref<hf::Rigidbody>(gameObject().getComponent<hf::Rigidbody>());
    if (m_ParentEntity)
        m_ParentEntity->Respawn.AddListener({this, &Hitbox::Respawn});
}

void Hitbox::onEnable()
{
    if (m_ParentEntity)
        m_ParentEntity->RegisterHitbox(hf::Ref<Hitbox>(this));
}

void Hitbox::onDisable()
{
    if (m_ParentEntity)
        m_ParentEntity->UnregisterHitbox(this);
}

void Hitbox::onDestroy()
{
    // Must name the same object and method as the subscription in awake(), or the entity would
    // keep calling a destroyed hitbox.
    if (m_ParentEntity)
        m_ParentEntity->Respawn.RemoveListener({this, &Hitbox::Respawn});
}

void Hitbox::TakeDamage(const DamageInfo& damageInfo)
{
    if (!enabled())
        return;
    ++m_HitsTaken;
    // Listeners get the hit before the multiplier: with a multiplier of 2 and a Delta of -30 they
    // see -30, while the entity is asked for -60.
    for (const auto& listener : m_OnDamageEvent)
        listener(damageInfo);
    for (const auto& listener : m_OnDamageEventSimple)
        listener(damageInfo.Delta);
    Travane::Entity* entity = m_ParentEntity.get();
    if (!entity)
        return;
    // The dead take no more damage. Health is read afresh after this block, so the hit that brings
    // it to zero also pushes the body.
    if (entity->Health.Get() > 0.0f)
    {
        DamageInfo scaled = damageInfo;
        scaled.Delta *= m_DamageMultiplier;
        entity->ChangeHealth.Try(scaled);
    }
    // The killing blow, or a hit on the dead: the body part flies like a ragdoll.
    if (m_Rigidbody && entity->Health.Get() == 0.0f)
        m_Rigidbody->addForceAtPosition(damageInfo.HitDirection * damageInfo.HitImpulse, damageInfo.HitPoint,
                                        hf::ForceMode::Impulse);
}

void Hitbox::onCollisionEnter(const hf::Collision& collision)
{
    // Only a body moved by physics makes the sound, and only once until Respawn clears the flag.
    if (!m_Rigidbody || m_Rigidbody->isKinematic || m_HitboxImpact)
        return;
    // Squared speeds are compared: 2 m/s gives 4 and stays silent, 3 m/s gives 9 and sounds.
    if (collision.relativeVelocity.sqrLength() <= HardImpactSpeedSquared)
        return;
    m_GroundImpactSound.PlayAtPosition(ItemSelection::Method::RandomExcludeLast, transform().position(), 1.0f);
    m_HitboxImpact = true;
}

void Hitbox::Respawn() { m_HitboxImpact = false; }

} // namespace Travane

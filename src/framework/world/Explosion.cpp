/*
 * A blast is one pass over the colliders an overlap sphere returns: each one's damageable is hurt
 * by a record computed from its distance, then its body is pushed. Sound, particles and the shake
 * event follow once the pass is done. start() and outside callers go through ActivateDamage, which
 * detaches the object and then runs the same Explode that can also be called directly.
 */
#include "framework/world/Explosion.h"

#include "framework/core/Entity.h"
#include "framework/player/ShakeManager.h"
#include "framework/world/Damageables.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"

#include <algorithm>

namespace Travane
{

namespace
{

constexpr float UpwardsModifier = 2.0f;

} // namespace

void Explosion::start()
{
    if (m_DetonateOnStart)
        ActivateDamage(nullptr);
}

void Explosion::ActivateDamage(Entity* source)
{
    transform().setParent(nullptr, true);
    Explode(source);
}

void Explosion::Explode(Entity* detonator)
{
    m_Exploded = true;
    const hf::Vec3 centre = transform().position();
    const std::vector<hf::Ref<hf::Collider>> reached = scene().system<hf::PhysicsWorld>().overlapSphere(
        centre, m_Radius, m_AffectedLayers, hf::QueryTriggerInteraction::Collide);
    for (const hf::Ref<hf::Collider>& col : reached)
    {
        // A chained blast may have removed what an earlier one reached.
        if (!col)
            continue;
        if (IDamageable* damageable = DamageableOn(col->gameObject()))
        {
            const DamageInfo record = CreateDamageBasedOnDistance(*col, detonator);
            if (detonator)
                detonator->DealDamage.Try(record, damageable);
            else
                damageable->TakeDamage(record);
        }
        // The collider is tested again because the damage just dealt may have destroyed it.
        if (col && col->attachedRigidbody())
            col->attachedRigidbody()->addExplosionForce(m_Force, centre, m_Radius, UpwardsModifier,
                                                        hf::ForceMode::Impulse);
    }
    if (m_AudioSource && m_AudioSource->clip())
        m_AudioSource->play();
    if (m_ParticleSystem)
        m_ParticleSystem->play();
    ShakeManager::ShakeEvent().Send(ShakeEventData(centre, m_Radius, m_Scale, ShakeType::Explosion));
}

DamageInfo Explosion::CreateDamageBasedOnDistance(const hf::Collider& col, Entity* detonator) const
{
    const hf::Vec3 centre = transform().position();
    const hf::Vec3 target = col.transform().position();
    const hf::Vec3 offset = target - centre;
    const float distanceSquared = offset.sqrLength();
    const float radiusSquared = m_Radius * m_Radius;
    // With radius 15 and a target 7.5 away, 56.25 / 225 = 0.25, so the factor is 0.75 and 100
    // damage becomes a Delta of -75. The min matters because the distance runs to the collider's
    // origin, which can lie outside the sphere its shape touches; the factor then stops at 0
    // instead of turning negative and healing. A radius of 0 gives 0 rather than a division by
    // zero.
    const float factor = radiusSquared > 0.0f ? 1.0f - std::min(distanceSquared / radiusSquared, 1.0f) : 0.0f;
    // A target at the centre has no direction to normalize, so it gets a zero vector.
    const hf::Vec3 direction = offset.length() < 0.00001f ? hf::Vec3{} : offset.normalized();
    return DamageInfo(-(m_Damage * factor), DamageType::Explosion, target, direction, m_Force, hf::Vec3{},
                      hf::Ref<Entity>(detonator), hf::Ref<hf::Transform>(&col.transform()));
}

} // namespace Travane

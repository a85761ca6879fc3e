/*
 * Takes damage until health reaches zero, then swaps the object for its broken version and throws
 * the fragments. TakeDamage leads to DestroyObject, which must activate the broken version and
 * sync physics before it applies forces, and removes the object last.
 */
#include "framework/world/DestructibleObject.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace Travane
{

void DebrisFragment::ApplyDefaultForce()
{
    const hf::Vec3 force{hf::Random::range(m_DefaultForceMin.x, m_DefaultForceMax.x),
                         hf::Random::range(m_DefaultForceMin.y, m_DefaultForceMax.y),
                         hf::Random::range(m_DefaultForceMin.z, m_DefaultForceMax.z)};
    ApplyCustomForce(force, hf::ForceMode::Impulse);
}

void DebrisFragment::ApplyCustomForce(hf::Vec3 force, hf::ForceMode forceMode)
{
    if (m_Piece)
        m_Piece->addForce(force, forceMode);
}

void DestructibleObject::start() { m_CurrentHealth = m_InitialHealth; }

void DestructibleObject::TakeDamage(const DamageInfo& damageInfo)
{
    if (m_Destroyed)
        return;
    const float resistance = m_DamageResistance.GetDamageResistance(damageInfo);
    // A delta of -40 or 40 at resistance 0.1 takes 36, so 100 becomes 64. The clamp stops at
    // exactly 0, which the equality test below relies on.
    m_CurrentHealth =
        std::clamp(m_CurrentHealth - std::fabs(damageInfo.Delta) * (1.0f - resistance), 0.0f, m_InitialHealth);
    if (m_CurrentHealth == 0.0f)
        DestroyObject(damageInfo);
}

void DestructibleObject::DestroyObject(const DamageInfo& data)
{
    if (hf::GameObject* broken = m_DestroyedVersion.get())
    {
        // Moved to this object's own parent so that it does not hang under the object removed
        // below.
        broken->transform().setParent(transform().parent(), true);
        broken->setActive(true);
        // The pieces' bodies must exist before they can be thrown.
        scene().system<hf::PhysicsWorld>().syncTransforms();
    }
    // Counts missing pieces too, so their share is not spread over the others. An empty list skips
    // the loop and the division by n.
    const float n = float(m_DebrisFragments.size());
    const hf::Vec3 centre = transform().position();
    for (DebrisFragment& fragment : m_DebrisFragments)
    {
        if (m_ApplyDefaultDebrisForce)
        {
            fragment.ApplyDefaultForce();
            continue;
        }
        if (!fragment.Fragment())
            continue;
        const hf::Vec3 away = fragment.Fragment()->transform().position() - centre;
        // An impulse of 20 with multiplier 1 and 4 fragments gives a factor of 5. The direction is
        // not normalised, so pieces further from the centre get a stronger outward push.
        fragment.ApplyCustomForce((data.HitDirection + hf::Vec3{0, -1, 0} + away) *
                                      (m_CustomDebrisForceMult * data.HitImpulse / n),
                                  hf::ForceMode::Impulse);
    }
    m_Destroyed = true;
    scene().destroy(gameObject());
}

} // namespace Travane

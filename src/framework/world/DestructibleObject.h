#pragma once
// A prop with health and damage resistances: when its health runs out it is
// swapped for its broken version, whose fragments fly off with the hit (or
// with their own random force), and removed. Every hit counts as damage,
// whatever the sign of its delta.
#include "framework/core/DamageInfo.h"
#include "framework/player/VitalsData.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsTypes.h"

#include <vector>

namespace hf
{
class GameObject;
class Rigidbody;
} // namespace hf

namespace Travane
{

struct DebrisFragment
{
    DebrisFragment() = default;
    DebrisFragment(hf::Ref<hf::Rigidbody> rigidbody, hf::Vec3 defaultForceMin, hf::Vec3 defaultForceMax)
        : m_Piece(std::move(rigidbody)), m_DefaultForceMin(defaultForceMin), m_DefaultForceMax(defaultForceMax)
    {}

    hf::Ref<hf::Rigidbody> m_Piece;
    hf::Vec3 m_DefaultForceMin;
    hf::Vec3 m_DefaultForceMax;

    hf::Rigidbody* Fragment() const { return m_Piece.get(); }
    // An impulse drawn per axis between the two bounds.
    void ApplyDefaultForce();
    void ApplyCustomForce(hf::Vec3 force, hf::ForceMode forceMode);
};

class DestructibleObject : public hf::Component, public IDamageable
{
    HF_COMPONENT(DestructibleObject)

public:
    // Set in the scene.
    float m_InitialHealth = 100.0f;
    DamageResistance m_DamageResistance;
    // Inactive until the destruction.
    hf::Ref<hf::GameObject> m_DestroyedVersion;
    std::vector<DebrisFragment> m_DebrisFragments;
    bool m_ApplyDefaultDebrisForce = false;
    float m_CustomDebrisForceMult = 1.0f;

    float CurrentHealth() const { return m_CurrentHealth; }
    bool Destroyed() const { return m_Destroyed; }

    void TakeDamage(const DamageInfo& damageInfo) override;
    virtual void DestroyObject(const DamageInfo& data);

    void start() override;

protected:
    float m_CurrentHealth = 100.0f;
    bool m_Destroyed = false;
};

} // namespace Travane

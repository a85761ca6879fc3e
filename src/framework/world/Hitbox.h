#pragma once
// A damageable collider of a character (head, torso, a limb): passes every
// hit to its entity's ChangeHealth with its own multiplier, and on the
// killing blow (or any hit on the dead) pushes its body like a ragdoll.
//
// It finds its entity on creation (own object or the nearest ancestor),
// registers with it while enabled, and re-arms its ground impact sound at
// every Respawn of the entity.
#include "framework/core/DamageInfo.h"
#include "framework/core/SoundPlayer.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>
#include <vector>

namespace hf
{
class Collider;
class Rigidbody;
} // namespace hf

namespace Travane
{

class Entity;

class Hitbox : public hf::Component, public IDamageable
{
    HF_COMPONENT(Hitbox)

public:
    // A body part's impact counts as hard above this squared relative speed
    // (about 2.24 m/s).
    static constexpr float HardImpactSpeedSquared = 5.0f;

    // Set in the scene.
    float m_DamageMultiplier = 1.0f;
    std::vector<std::function<void(const DamageInfo&)>> m_OnDamageEvent;
    std::vector<std::function<void(float)>> m_OnDamageEventSimple;
    SoundPlayer m_GroundImpactSound;

    hf::Collider* Collider() const { return m_Collider.get(); }
    hf::Rigidbody* Rigidbody() const { return m_Rigidbody.get(); }
    Travane::Entity* ParentEntity() const { return m_ParentEntity.get(); }
    int HitsTaken() const { return m_HitsTaken; }

    void TakeDamage(const DamageInfo& damageInfo) override;
    void Respawn();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onCollisionEnter(const hf::Collision& collision) override;

private:
    hf::Ref<hf::Collider> m_Collider;
    hf::Ref<hf::Rigidbody> m_Rigidbody;
    hf::Ref<Travane::Entity> m_ParentEntity;
    bool m_HitboxImpact = false;
    int m_HitsTaken = 0;
};

} // namespace Travane

#pragma once
// A one-shot blast: hurts every damageable within m_Radius with damage that
// falls with the square of the distance, pushes every body in reach, plays
// its sound and effect and announces a camera shake (the player's camera
// shakes and its ears ring, by distance). Walls do not shield: the radius
// alone decides what is reached.
//
// Explode(detonator) is the whole blast and can be called from anywhere (an
// item, a script); ActivateDamage first detaches the object from its parent so
// the blast stays where it happened when its holder goes away.
#include "framework/core/DamageInfo.h"
#include "framework/world/DamageDealerObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsTypes.h"

namespace hf
{
class AudioSource;
class Collider;
class ParticleSystem;
} // namespace hf

namespace Travane
{

class Explosion : public DamageDealerObject
{
    HF_COMPONENT(Explosion)

public:
    // Set in the scene.
    bool m_DetonateOnStart = false;
    // Explosion force on bodies; also the records' hit impulse.
    float m_Force = 105.0f;
    // Damage at the centre.
    float m_Damage = 100.0f;
    // Metres.
    float m_Radius = 15.0f;
    // Strength of the camera shake.
    float m_Scale = 1.0f;
    uint32_t m_AffectedLayers = hf::LayerMask::Everything;
    hf::Ref<hf::AudioSource> m_AudioSource;
    hf::Ref<hf::ParticleSystem> m_ParticleSystem;

    void start() override;
    void ActivateDamage(Entity* source) override;
    // [opt] detonator: with one, each damageable is hurt through its
    // DealDamage attempt; without, directly.
    void Explode(Entity* detonator);
    DamageInfo CreateDamageBasedOnDistance(const hf::Collider& col, Entity* detonator) const;

    bool HasExploded() const { return m_Exploded; }

private:
    bool m_Exploded = false;
};

} // namespace Travane

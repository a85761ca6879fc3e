#pragma once
// A fire that settles on the ground below it, burns for m_Lifetime seconds,
// then dies down over m_StopDuration seconds. Everything on m_LayerMask
// standing in its trigger volume takes m_DamagePerTick every m_TickDuration
// seconds (the first tick at once), weakening as the fire dies down, through
// the DealDamage attempt of the entity it burns for. A fire lit for nobody
// burns and fades but hurts no one.
//
// Its light flickers while it burns and fades in and out with it.
#include "framework/core/DamageInfo.h"
#include "framework/world/DamageDealerObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/physics/PhysicsTypes.h"

#include <vector>

namespace hf
{
class AudioSource;
class Light;
class ParticleSystem;
class Transform;
} // namespace hf

namespace Travane
{

class Fire : public DamageDealerObject
{
    HF_COMPONENT(Fire)

public:
    // Set in the scene.
    hf::Ref<hf::Light> m_Light;
    float m_LightIntensity = 1.5f;
    // Seconds of the light's fade in and out.
    float m_LightFade = 0.5f;
    hf::Ref<hf::ParticleSystem> m_FireParticles;
    hf::Ref<hf::AudioSource> m_AudioSource;
    uint32_t m_LayerMask = hf::LayerMask::Everything;
    // Seconds of full burning.
    float m_Lifetime = 5.0f;
    float m_TickDuration = 0.25f;
    float m_DamagePerTick = 10.0f;
    // Seconds of dying down.
    float m_StopDuration = 1.0f;

    void ActivateDamage(Entity* damageDealer) override;

    // Burning, dying down or out; false before it is lit.
    bool IsBurning() const { return m_Lit && m_CanDamage; }
    bool IsLit() const { return m_Lit; }
    float DamageMod() const { return m_DamageMod; }
    int AffectedCount() const { return int(m_AffectedDamageables.size()); }

    void update() override;
    void onTriggerEnter(hf::Collider& other) override;
    void onTriggerExit(hf::Collider& other) override;

private:
    struct Affected
    {
        hf::Ref<hf::Transform> transform;
        // The damageable component on that object, if any.
        hf::Ref<hf::Component> damageable;
    };

    hf::Sequence C_Burn();
    hf::Sequence C_Damage();
    void Settle();
    void Tick();

    std::vector<Affected> m_AffectedDamageables;
    hf::Ref<Entity> m_DamageDealer;
    bool m_CanDamage = true;
    bool m_Lit = false;
    float m_DamageMod = 1.0f;
    // Light: where its fade is heading, and how fast (intensity per second).
    float m_LightTarget = 0.0f;
    float m_LightSpeed = 0.0f;
    float m_LightLevel = 0.0f;
    // The burning sound's volume as the scene set it; negative until lit.
    float m_AudioVolume = -1.0f;
};

} // namespace Travane

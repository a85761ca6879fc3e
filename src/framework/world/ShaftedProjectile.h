#pragma once
// The hit behaviour of an arrow, bolt or spear flown by the physics engine.
// Once launched it looks m_MaxDistance metres ahead along its forward axis
// every physics step; on the first thing found (trigger volumes included) it
// plays the surface's stab effect, deals damage by its speed through the
// launcher's DealDamage, pushes what it hit, plays its penetration effect,
// sinks m_PenetrationOffset past the hit point, announces the impact and,
// when allowed, sticks: parented to what it hit, kinematic, wobbling, no
// longer colliding with it.
//
// Surfaces named in m_GlanceSurfaces (metal, stone) do not take it: there it
// neither sinks nor sticks but bounces back weakly and falls, left to the
// physics engine. Empty, it sticks in everything.
//
// A launcher creates it from a template, sets its velocity and calls
// Launch(entity); the launcher may then call CheckForSurfaces on its use ray
// so a target at point-blank range is not flown past.
#include "framework/core/Message.h"
#include "framework/core/SoundPlayer.h"
#include "framework/world/SurfaceInfo.h"
#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/physics/PhysicsTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace hf
{
class AudioSource;
class Collider;
class GameObject;
class Rigidbody;
class TrailRenderer;
} // namespace hf

namespace Travane
{

class Entity;
class Hitbox;
struct Ray;

struct TwangSettings
{
    // Offset of the wobble's pivot in the projectile's local axes.
    hf::Vec3 MovementPivot;
    // Seconds.
    float Duration = 1.0f;
    // Degrees.
    float Range = 18.0f;
    SoundPlayer Audio;
};

struct ImpactInfo
{
    // The hitbox on the hit collider, if any.
    hf::Ref<Travane::Hitbox> Hitbox;
};

class ShaftedProjectile : public hf::Component
{
    HF_COMPONENT(ShaftedProjectile)

public:
    Message<ImpactInfo> Impact;
    Message<> Launched;

    // Set in the scene.
    uint32_t m_Mask = hf::LayerMask::DefaultRaycastLayers;
    // Metres ahead.
    float m_MaxDistance = 2.0f;
    hf::Ref<hf::TrailRenderer> m_Trail;
    bool m_AllowSticking = false;
    // m/s at which full damage is reached.
    float m_MaxDamageSpeed = 50.0f;
    float m_MaxDamage = 100.0f;
    // Damage factor over 1 - speed / m_MaxDamageSpeed.
    hf::AnimationCurve m_DamageCurve = DefaultDamageCurve();
    // Impulse given to a hit body; also the record's hit impulse.
    float m_ImpactForce = 15.0f;
    float m_PenetrationOffset = 0.2f;
    // +- degrees of random start tilt about x and y for the wobble.
    hf::Vec2 m_RandomRotation;
    bool m_PlayTwangAnimation = false;
    std::vector<std::function<void()>> m_OnImpact;
    TwangSettings m_TwangSettings;
    hf::Ref<hf::AudioSource> m_AudioSource;
    SurfaceEffects m_PenetrationEffect = SurfaceEffects::Hit;
    // Names of the surfaces it glances off instead of sticking.
    std::vector<std::string> m_GlanceSurfaces;
    // Share of its speed kept when glancing off, reflected off the surface.
    float m_GlanceBounce = 0.2f;

    static hf::AnimationCurve DefaultDamageCurve();

    // Logs a warning and does nothing when already launched.
    void Launch(Entity* launcher);
    bool CheckForSurfaces(const Ray& ray);
    // True when it hit something.
    bool CheckForSurfaces(hf::Vec3 position, hf::Vec3 direction);
    // Health change of a hit at that speed (negative).
    float DamageAtSpeed(float speed) const;

    bool IsLaunched() const { return m_Launched; }
    bool IsDone() const { return m_Done; }
    // Done and stuck in what it hit.
    bool IsStuck() const { return m_Stuck; }
    // Name of the object it hit; empty before.
    const std::string& HitObjectName() const { return m_HitObjectName; }
    Entity* Launcher() const { return m_Launcher.get(); }

    void awake() override;
    void fixedUpdate() override;
    void onDestroy() override;

private:
    void DealDamage(const hf::RaycastHit& hit, hf::Vec3 direction);
    bool Glances(const hf::RaycastHit& hit) const;
    void Stick(const hf::RaycastHit& hit);
    void GlanceOff(const hf::RaycastHit& hit);
    void FollowFall();
    hf::Sequence C_Twang();

    hf::Ref<Entity> m_Launcher;
    hf::Ref<hf::Collider> m_Collider;
    hf::Ref<hf::Rigidbody> m_Rigidbody;
    hf::Ref<hf::GameObject> m_Pivot;
    std::string m_HitObjectName;
    bool m_Done = false;
    bool m_Launched = false;
    bool m_Stuck = false;
    // Glanced off and not yet landed.
    bool m_Falling = false;
};

} // namespace Travane

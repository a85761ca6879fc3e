/*
 * Turns a launched shaft's flight into a hit, found by rays rather than by collision contacts.
 * Launch arms it, then fixedUpdate casts from the current pose each step until CheckForSurfaces
 * finds something and sets m_Done. After that the shaft may stick, with an optional wobble run as
 * a sequence, or glance off and be followed by FollowFall until it lands. These steps share the
 * rigidbody and transform, so their order matters: damage reads the speed before sticking or
 * glancing changes it.
 */
#include "framework/world/ShaftedProjectile.h"

#include "framework/core/Entity.h"
#include "framework/core/FrameworkContext.h"
#include "framework/equipment/EquipmentItem.h"
#include "framework/world/Hitbox.h"
#include "framework/world/SurfaceManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/TrailRenderer.h"

#include <algorithm>

namespace Travane
{

namespace
{
// Metres above the ground a fallen shaft is set down.
constexpr float LandingMargin = 0.03f;
} // namespace

hf::AnimationCurve ShaftedProjectile::DefaultDamageCurve()
{
    return hf::AnimationCurve({{0.0f, 1.0f, 0.0f, 0.0f}, {0.8f, 0.5f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
}

void ShaftedProjectile::awake()
{
    m_Collider = hf::Ref<hf::Collider>(gameObject().getComponent<hf::Collider>());
    m_Rigidbody = hf::Ref<hf::Rigidbody>(gameObject().getComponent<hf::Rigidbody>());
    if (m_Trail)
        m_Trail->setEnabled(false);
}

void ShaftedProjectile::Launch(Entity* launcher)
{
    // m_Launched is tested as well because a null launcher leaves m_Launcher empty yet still
    // counts as a launch.
    if (m_Launcher || m_Launched)
    {
        hf::Log::warning("Already launched this projectile!");
        return;
    }
    m_Launcher = hf::Ref<Entity>(launcher);
    m_Launched = true;
    // So it cannot hit its launcher on the way out.
    if (m_Collider)
        m_Collider->setEnabled(false);
    if (m_Trail)
        m_Trail->setEnabled(true);
    Launched.Send();
}

void ShaftedProjectile::fixedUpdate()
{
    // Flight and fall exclude each other: m_Falling is set only by a glance, in the same call that
    // goes on to set m_Done.
    if (m_Launched && !m_Done)
        CheckForSurfaces(transform().position(), transform().forward());
    else if (m_Falling)
        FollowFall();
}

// A shaft is thinner than what it falls in one step: the physics engine
// would let it through the ground, so the landing is found by a ray.
void ShaftedProjectile::FollowFall()
{
    // A body that is gone or has become kinematic no longer falls, so tracking ends without moving
    // the shaft.
    if (!m_Rigidbody || m_Rigidbody->isKinematic)
    {
        m_Falling = false;
        return;
    }
    const hf::Vec3 velocity = m_Rigidbody->velocity();
    // Distance covered in this step: 10 m/s over 0.02 s gives 0.2 m, so the ray below reaches 0.23
    // m with the margin.
    const float step = velocity.length() * time().deltaTime();
    // Nearly still, there is no usable direction for a ray; m_Falling stays set, so the next step
    // looks again.
    if (step < 1e-4f)
        return;
    hf::RaycastHit hit;
    const hf::QueryIgnore own{m_Collider.get(), m_Rigidbody.get()};
    if (!scene().system<hf::PhysicsWorld>().raycast(transform().position(), velocity.normalized(), hit,
                                                    step + LandingMargin, m_Mask, hf::QueryTriggerInteraction::Ignore,
                                                    own))
        return;
    transform().setPosition(hit.point + hit.normal * LandingMargin);
    m_Rigidbody->setVelocity({});
    m_Falling = false;
}

float ShaftedProjectile::DamageAtSpeed(float speed) const
{
    // With the defaults, 50 m/s evaluates the curve at 0 for -100, 10 m/s at 0.8 for -50, and
    // standing still at 1 for no damage.
    const float factor = m_DamageCurve.evaluate(1.0f - speed / m_MaxDamageSpeed);
    return -(factor * m_MaxDamage);
}

bool ShaftedProjectile::CheckForSurfaces(const Ray& ray) { return CheckForSurfaces(ray.origin, ray.direction); }

bool ShaftedProjectile::CheckForSurfaces(hf::Vec3 position, hf::Vec3 direction)
{
    // m_Launched is not required here, so a direct call works too; once m_Done is set, further
    // calls return false.
    if (m_Done || direction.sqrLength() < 1e-12f)
        return false;
    direction = direction.normalized();
    hf::RaycastHit hit;
    const hf::QueryIgnore own{m_Collider.get(), m_Rigidbody.get()};
    if (!scene().system<hf::PhysicsWorld>().raycast(position, direction, hit, m_MaxDistance, m_Mask,
                                                    hf::QueryTriggerInteraction::Collide, own))
        return false;
    SurfaceManager* surfaces = FrameworkContext::Of(*this).Find<SurfaceManager>();
    if (surfaces)
        surfaces->SpawnEffect(hit, SurfaceEffects::Stab, 1.0f);
    // Must come before Stick or GlanceOff, which overwrite the velocity the damage is worked out
    // from.
    DealDamage(hit, direction);
    const hf::Vec3 forward = transform().forward();
    if (hf::Rigidbody* body = hit.rigidbody.get())
        body->addForceAtPosition(forward * m_ImpactForce, hit.point, hf::ForceMode::Impulse);
    if (surfaces)
        surfaces->SpawnEffect(hit, m_PenetrationEffect, 1.0f);
    // Decided before the move below: a glancing shaft stays where it is, while any other is sunk
    // along its own forward axis, which may differ from the ray's direction.
    const bool glances = Glances(hit);
    if (!glances)
        transform().setPosition(hit.point + forward * m_PenetrationOffset);
    m_HitObjectName = hit.collider ? hit.collider->gameObject().name() : "";
    // These listeners and Impact run before m_Stuck and m_Done are set, so IsStuck() and IsDone()
    // are still false for them.
    for (const auto& listener : m_OnImpact)
        listener();
    ImpactInfo impact;
    if (hit.collider)
        impact.Hitbox = hf::Ref<Hitbox>(hit.collider->gameObject().getComponent<Hitbox>());
    Impact.Send(impact);
    // Launch turned the collider off; from here on the shaft can collide again, also while it
    // falls after a glance.
    if (m_Collider)
        m_Collider->setEnabled(true);
    if (glances)
        GlanceOff(hit);
    else if (m_AllowSticking && hit.collider)
        Stick(hit);
    m_Done = true;
    return true;
}

void ShaftedProjectile::DealDamage(const hf::RaycastHit& hit, hf::Vec3 direction)
{
    Entity* launcher = m_Launcher.get();
    // Without a launcher no damage is sent, but the caller's effects, impulse and impact message
    // still go ahead.
    if (!launcher || !hit.collider)
        return;
    const float speed = m_Rigidbody ? m_Rigidbody->velocity().length() : 0.0f;
    const DamageInfo record(DamageAtSpeed(speed), DamageType::Stab, hit.point, direction, m_ImpactForce, hit.normal,
                            hf::Ref<Entity>(launcher), hf::Ref<hf::Transform>(&hit.collider->transform()));
    launcher->DealDamage.Try(record, nullptr);
}

bool ShaftedProjectile::Glances(const hf::RaycastHit& hit) const
{
    if (m_GlanceSurfaces.empty())
        return false;
    SurfaceManager* surfaces = FrameworkContext::Of(*this).Find<SurfaceManager>();
    // A missing manager or unknown surface counts as not glancing.
    const SurfaceInfo* surface = surfaces ? surfaces->GetSurfaceInfo(hit) : nullptr;
    return surface &&
           std::find(m_GlanceSurfaces.begin(), m_GlanceSurfaces.end(), surface->Name) != m_GlanceSurfaces.end();
}

void ShaftedProjectile::GlanceOff(const hf::RaycastHit& hit)
{
    if (!m_Rigidbody)
        return;
    // At the default bounce of 0.2, a shaft arriving at 50 m/s leaves at 10 m/s.
    m_Rigidbody->setVelocity(hf::Vec3::reflect(m_Rigidbody->velocity(), hit.normal) * m_GlanceBounce);
    m_Falling = true;
}

void ShaftedProjectile::Stick(const hf::RaycastHit& hit)
{
    m_Stuck = true;
    transform().setParent(&hit.collider->transform(), true);
    if (m_Rigidbody)
    {
        m_Rigidbody->setVelocity({});
        m_Rigidbody->setIsKinematic(true);
    }
    // Started after the parenting, since C_Twang creates its pivot under the shaft's current
    // parent.
    if (m_PlayTwangAnimation)
        startSequence(C_Twang(), "twang");
    if (m_Collider)
        m_Collider->ignoreCollision(*hit.collider);
}

// Wobbles the shaft by tilting a helper object and copying the resulting pose back each frame, so
// the shaft swings about the pivot point instead of its own origin.
hf::Sequence ShaftedProjectile::C_Twang()
{
    hf::Transform& self = transform();
    const hf::Quat rotation = self.rotation();
    hf::GameObject& pivot = scene().createObject("Shafted Projectile Pivot", self.parent());
    pivot.transform().setPositionAndRotation(self.position() + rotation * m_TwangSettings.MovementPivot, rotation);
    m_Pivot = hf::Ref<hf::GameObject>(&pivot);
    m_TwangSettings.Audio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.get(), 1.0f);
    const hf::Quat startTilt = hf::Quat::euler(hf::Random::range(-m_RandomRotation.x, m_RandomRotation.x),
                                               hf::Random::range(-m_RandomRotation.y, m_RandomRotation.y), 0.0f);
    const hf::Quat startLocal = pivot.transform().localRotation();
    // The projectile hangs on the pivot: its pose in the pivot's frame.
    const hf::Vec3 hangPosition = rotation.inverse() * (self.position() - pivot.transform().position());
    float range = m_TwangSettings.Range;
    float rangeVelocity = 0.0f;
    // The pivot is checked again after each resume, so the wobble ends early if it was destroyed
    // between frames.
    for (float elapsed = 0.0f; elapsed < m_TwangSettings.Duration && m_Pivot;)
    {
        hf::Transform& p = m_Pivot->transform();
        const hf::Quat tilt = hf::Quat::euler(hf::Random::range(-range, range), hf::Random::range(-range, range), 0.0f);
        p.setLocalRotation(startLocal * startTilt * tilt);
        self.setPositionAndRotation(p.position() + p.rotation() * hangPosition, p.rotation());
        const float dt = time().deltaTime();
        // The time left serves as the smoothing time, so the random swing narrows from Range
        // towards zero as Duration runs out.
        range = hf::Mathf::smoothDamp(range, 0.0f, rangeVelocity, m_TwangSettings.Duration - elapsed, dt);
        co_await hf::NextFrame();
        elapsed += time().deltaTime();
    }
}

void ShaftedProjectile::onDestroy()
{
    // The pivot is a sibling under the hit object, not a child of the projectile, so it would stay
    // behind if not destroyed here.
    if (m_Pivot)
        scene().destroy(*m_Pivot);
}

} // namespace Travane

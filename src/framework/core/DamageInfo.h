/*
 * Bundles the amount, kind, source and contact details of one damage or healing event into a plain
 * value, and declares the interface that receives it. The constructors differ in how much the
 * caller knows about the hit; whatever one leaves out keeps its member default. Entity is only
 * forward declared, since the record holds no more than a Ref to it.
 */
#pragma once
// Damage records carried by the entity bus, and what can receive them.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace Travane
{

class Entity;

enum class DamageType
{
    Generic = 0,
    Cut = 1,
    Hit = 2,
    Stab = 3,
    Bullet = 4,
    Explosion = 5,
    Fire = 6,
};

// Copied on every pass. Delta < 0 hurts, > 0 heals.
struct DamageInfo
{
    DamageInfo() = default;
    // Leaves the type at Generic and the impulse at 0, for changes with no known contact point.
    DamageInfo(float delta, hf::Ref<Entity> source, hf::Ref<hf::Transform> hitObject)
        : Delta(delta), Source(std::move(source)), HitObject(std::move(hitObject))
    {}
    // The enum is written with its namespace because the member DamageType hides the plain name
    // inside this struct.
    DamageInfo(float delta, Travane::DamageType damageType, hf::Ref<Entity> source, hf::Ref<hf::Transform> hitObject)
        : Delta(delta), Source(std::move(source)), DamageType(damageType), HitObject(std::move(hitObject))
    {}
    // Point and direction have the same type, so swapping them still compiles; callers must keep
    // the order.
    DamageInfo(float delta, hf::Vec3 hitPoint, hf::Vec3 hitDirection, float hitImpulse, hf::Ref<Entity> source,
               hf::Ref<hf::Transform> hitObject)
        : Delta(delta), Source(std::move(source)), HitObject(std::move(hitObject)), HitPoint(hitPoint),
          HitDirection(hitDirection), HitImpulse(hitImpulse)
    {}
    DamageInfo(float delta, Travane::DamageType damageType, hf::Vec3 hitPoint, hf::Vec3 hitDirection, float hitImpulse,
               hf::Ref<Entity> source, hf::Ref<hf::Transform> hitObject)
        : Delta(delta), Source(std::move(source)), DamageType(damageType), HitObject(std::move(hitObject)),
          HitPoint(hitPoint), HitDirection(hitDirection), HitImpulse(hitImpulse)
    {}
    DamageInfo(float delta, hf::Vec3 hitPoint, hf::Vec3 hitDirection, float hitImpulse, hf::Vec3 hitNormal,
               hf::Ref<Entity> source, hf::Ref<hf::Transform> hitObject)
        : Delta(delta), Source(std::move(source)), HitObject(std::move(hitObject)), HitPoint(hitPoint),
          HitDirection(hitDirection), HitImpulse(hitImpulse), HitNormal(hitNormal)
    {}
    DamageInfo(float delta, Travane::DamageType damageType, hf::Vec3 hitPoint, hf::Vec3 hitDirection, float hitImpulse,
               hf::Vec3 hitNormal, hf::Ref<Entity> source, hf::Ref<hf::Transform> hitObject)
        : Delta(delta), Source(std::move(source)), DamageType(damageType), HitObject(std::move(hitObject)),
          HitPoint(hitPoint), HitDirection(hitDirection), HitImpulse(hitImpulse), HitNormal(hitNormal)
    {}

    float Delta = 0.0f;
    // Who caused it, if anyone.
    hf::Ref<Entity> Source;
    Travane::DamageType DamageType = Travane::DamageType::Generic;
    // What was hit.
    hf::Ref<hf::Transform> HitObject;
    // World space.
    hf::Vec3 HitPoint;
    // Stored as passed in; nothing here normalises it.
    hf::Vec3 HitDirection;
    float HitImpulse = 0.0f;
    hf::Vec3 HitNormal;
};

// Hitboxes and destructible objects. Components implementing it are handed
// over as plain pointers for the length of one call only.
class IDamageable
{
public:
    virtual ~IDamageable() = default;
    // The record arrives as const, so a receiver that wants to scale Delta, say from -20 to -40,
    // has to do it on its own copy.
    virtual void TakeDamage(const DamageInfo& damageInfo) = 0;
};

} // namespace Travane

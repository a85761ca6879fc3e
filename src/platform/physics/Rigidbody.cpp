/*
 * Forwards a body component's settings, forces and motion to its Bullet body, which the physics
 * world owns. Calls that read go through built(), which first flushes pending changes. Calls that
 * push go through dynamicBody(), which also turns away kinematic bodies and brings a parked one
 * back into the simulation. Without a built body, velocities wait in the pending fields and forces
 * are dropped. Drag, gravity and kinematic changes are stored here and reported to the world
 * through bodyChanged().
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorld_local.h"

namespace hf
{

namespace
{
// The body once pending changes are built; null when not in a world.
btRigidBody* built(PhysicsWorld* world, PhysicsProxy* const& proxy)
{
    if (!world)
        return nullptr;
    // proxy refers to the component's own pointer, so reading it after flush() sees a proxy that
    // the flush created or replaced.
    world->impl().flush();
    return proxy ? proxy->rigid() : nullptr;
}

btRigidBody* dynamicBody(const Rigidbody& rb, PhysicsWorld* world, PhysicsProxy* const& proxy)
{
    btRigidBody* b = built(world, proxy);
    if (!b || rb.isKinematic)
        return nullptr;
    // Touched by hand: a parked body is simulated again.
    if (proxy->parked)
        world->impl().unpark(*proxy);
    return b;
}
} // namespace

Rigidbody::~Rigidbody()
{
    if (world_)
        world_->removeBody(*this);
    // A disabled body may still be held built by a world, and that proxy must not outlast this
    // component.
    if (keptBy_)
        keptBy_->impl().dropKept(*this);
}

void Rigidbody::onEnable() { scene().system<PhysicsWorld>().addBody(*this); }

void Rigidbody::onDisable()
{
    if (world_)
        world_->removeBody(*this);
}

void Rigidbody::setMass(float kg)
{
    mass = kg;
    if (btRigidBody* b = dynamicBody(*this, world_, proxy_))
    {
        btVector3 inertia(0, 0, 0);
        // Bullet takes mass 0 as static, so the value handed over is kept positive; the field
        // keeps what was asked for.
        float m = std::max(kg, 1e-4f);
        b->getCollisionShape()->calculateLocalInertia(m, inertia);
        b->setMassProps(m, inertia);
        b->updateInertiaTensor();
    }
}

void Rigidbody::setDrag(float d)
{
    drag = d;
    if (world_)
        world_->bodyChanged(*this);
}

void Rigidbody::setAngularDrag(float d)
{
    angularDrag = d;
    if (world_)
        world_->bodyChanged(*this);
}

void Rigidbody::setUseGravity(bool g)
{
    if (useGravity == g)
        return;
    useGravity = g;
    if (world_)
        world_->bodyChanged(*this);
}

void Rigidbody::setIsKinematic(bool k)
{
    if (isKinematic == k)
        return;
    isKinematic = k;
    // A velocity stored before the switch must not come back when the body turns dynamic again.
    if (k)
        pendingVelocity_ = pendingAngularVelocity_ = {};
    if (world_)
        world_->bodyChanged(*this);
}

Vec3 Rigidbody::velocity() const
{
    // built() rather than dynamicBody(), so that reading does not unpark a resting body.
    if (btRigidBody* b = built(world_, proxy_))
        return toHf(b->getLinearVelocity());
    return pendingVelocity_;
}

// Before the body is built the value waits in pendingVelocity_; on a kinematic body the call does
// nothing.
void Rigidbody::setVelocity(Vec3 v)
{
    if (btRigidBody* b = dynamicBody(*this, world_, proxy_))
    {
        b->setLinearVelocity(toBt(v));
        b->activate(true);
    }
    else if (!isKinematic)
        pendingVelocity_ = v;
}

Vec3 Rigidbody::angularVelocity() const
{
    if (btRigidBody* b = built(world_, proxy_))
        return toHf(b->getAngularVelocity());
    return pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w)
{
    if (btRigidBody* b = dynamicBody(*this, world_, proxy_))
    {
        b->setAngularVelocity(toBt(w));
        b->activate(true);
    }
    else if (!isKinematic)
        pendingAngularVelocity_ = w;
}

Vec3 Rigidbody::position() const
{
    if (btRigidBody* b = built(world_, proxy_))
        return toHf(b->getWorldTransform().getOrigin());
    return transform().position();
}

Quat Rigidbody::rotation() const
{
    if (btRigidBody* b = built(world_, proxy_))
        return toHf(b->getWorldTransform().getRotation());
    return transform().rotation();
}

void Rigidbody::movePosition(Vec3 p) { transform().setPosition(p); }
void Rigidbody::moveRotation(Quat q) { transform().setRotation(q); }

void Rigidbody::addForce(Vec3 force, ForceMode mode)
{
    btRigidBody* b = dynamicBody(*this, world_, proxy_);
    if (!b)
        return;
    float m = std::max(mass, 1e-4f);
    switch (mode)
    {
    case ForceMode::Force: b->applyCentralForce(toBt(force)); break;
    // Scaled by mass to cancel Bullet's division by it: 3 m/s² on a 2 kg body becomes a force of 6
    // N.
    case ForceMode::Acceleration: b->applyCentralForce(toBt(force * m)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(toBt(force)); break;
    case ForceMode::VelocityChange: b->applyCentralImpulse(toBt(force * m)); break;
    }
    // Bullet does not wake a sleeping body when a force is applied, so it is woken here.
    b->activate(true);
}

void Rigidbody::addRelativeForce(Vec3 localForce, ForceMode mode) { addForce(rotation() * localForce, mode); }

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode)
{
    btRigidBody* b = dynamicBody(*this, world_, proxy_);
    if (!b)
        return;
    // Bullet wants the point relative to the centre of mass, in world axes; this offset is what
    // lets the push turn the body.
    btVector3 rel = toBt(worldPoint) - b->getCenterOfMassPosition();
    float m = std::max(mass, 1e-4f);
    switch (mode)
    {
    case ForceMode::Force: b->applyForce(toBt(force), rel); break;
    case ForceMode::Acceleration: b->applyForce(toBt(force * m), rel); break;
    case ForceMode::Impulse: b->applyImpulse(toBt(force), rel); break;
    case ForceMode::VelocityChange: b->applyImpulse(toBt(force * m), rel); break;
    }
    b->activate(true);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode)
{
    btRigidBody* b = dynamicBody(*this, world_, proxy_);
    if (!b)
        return;
    switch (mode)
    {
    case ForceMode::Force: b->applyTorque(toBt(torque)); break;
    case ForceMode::Acceleration:
    {
        // Torque is inertia times angular acceleration. Bullet keeps the inverse inertia, so it is
        // inverted back to find the torque that gives the wanted acceleration.
        const btMatrix3x3& inv = b->getInvInertiaTensorWorld();
        if (std::fabs(inv.determinant()) > 1e-12f)
            b->applyTorque(inv.inverse() * toBt(torque));
        break;
    }
    case ForceMode::Impulse: b->applyTorqueImpulse(toBt(torque)); break;
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + toBt(torque)); break;
    }
    b->activate(true);
}

void Rigidbody::addRelativeTorque(Vec3 localTorque, ForceMode mode) { addTorque(rotation() * localTorque, mode); }

void Rigidbody::addExplosionForce(float force, Vec3 position, float radius, float upwardsModifier, ForceMode mode)
{
    btRigidBody* b = dynamicBody(*this, world_, proxy_);
    if (!b)
        return;
    Vec3 centre = toHf(b->getCenterOfMassPosition());
    Vec3 blast = position - Vec3::up() * upwardsModifier;
    Vec3 d = centre - blast;
    // Range and falloff use the real position; only the direction uses the lowered one. With force
    // 100, radius 10 and distance 4 the falloff is 0.6, which gives 60.
    float distance = Vec3::distance(centre, position);
    if (radius > 0.0f && distance > radius)
        return;
    float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // A body right at the lowered centre has no direction of its own, so it is pushed up.
    Vec3 dir = d.sqrLength() > 1e-10f ? d.normalized() : Vec3::up();
    addForce(dir * (force * falloff), mode);
}

bool Rigidbody::isSleeping() const
{
    btRigidBody* b = built(world_, proxy_);
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::sleep()
{
    // A parked body is already asleep, and dynamicBody() would put it back into the simulation.
    if (btRigidBody* b = built(world_, proxy_); b && proxy_->parked)
        return;
    if (btRigidBody* b = dynamicBody(*this, world_, proxy_))
    {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::wakeUp()
{
    if (btRigidBody* b = dynamicBody(*this, world_, proxy_))
        b->activate(true);
}

} // namespace hf

#pragma once
// A body simulated by the physics world, made of the non-trigger colliders on
// its own object and on descendants that have no body of their own. Pose ownership: a dynamic body owns its object's pose (the
// transform is written after every step; moving the transform by hand
// teleports the body); a kinematic body follows its transform and pushes
// dynamic bodies out of its way.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

namespace hf
{

class PhysicsWorld;
struct PhysicsProxy;

class Rigidbody : public Component
{
    HF_COMPONENT(Rigidbody)
public:
    ~Rigidbody() override;

    // Fields a builder sets before awake(); use the setters afterwards.
    float mass = 1.0f;         // kg
    float drag = 0.0f;         // linear damping, 1/s
    float angularDrag = 0.05f; // angular damping, 1/s
    bool useGravity = true;
    bool isKinematic = false;

    void setMass(float kg);
    void setDrag(float d);
    void setAngularDrag(float d);
    void setUseGravity(bool g);
    void setIsKinematic(bool k);

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const; // radians per second
    void setAngularVelocity(Vec3 w);
    Vec3 position() const;
    Quat rotation() const;
    // Kinematic bodies: move there over the next step (pushing what is in the
    // way); dynamic bodies: teleport.
    void movePosition(Vec3 p);
    void moveRotation(Quat q);

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `position`, as a blast would: full `force` at
    // the centre falling linearly to none at `radius` (radius 0: no falloff).
    // The blast centre is taken `upwardsModifier` metres lower, which lifts
    // what it throws.
    void addExplosionForce(float force, Vec3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    PhysicsWorld* world() const { return world_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    // Values kept while the body is not built yet (or rebuilt).
    Vec3 pendingVelocity_{};
    Vec3 pendingAngularVelocity_{};
    PhysicsWorld* world_ = nullptr;
    PhysicsProxy* proxy_ = nullptr;
    // Built and out of the world while disabled (see PhysicsWorldImpl::kept).
    PhysicsWorld* keptBy_ = nullptr;
    PhysicsProxy* kept_ = nullptr;
};

} // namespace hf

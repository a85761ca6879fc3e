#pragma once
// The physics of one scene (scene.system<PhysicsWorld>()), on Bullet.
//
// Each physics step (fixedStep, after every fixedUpdate):
//   1. build what was added or changed since the last step;
//   2. mirror moved transforms: static colliders, triggers, kinematic
//      bodies and controllers follow their objects; a hand-moved dynamic body
//      is teleported;
//   3. simulate one step;
//   4. write dynamic bodies' poses back to their transforms;
//   5. collect touching pairs into an array, compare with the last step and
//      deliver enter/stay/exit to the components of both objects.
// No user code runs inside the simulation. Pairs hold weak handles, so a
// callback may destroy or deactivate either object; a pair whose collider
// went away sends exit to the side still there.
//
// Queries see the world as of the last step plus controller moves; call
// syncTransforms() first to see hand-moved colliders at once.
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/physics/DebugLineSink.h"
#include "platform/physics/PhysicsTypes.h"

#include <cmath>
#include <memory>
#include <vector>

namespace hf
{

class Collider;
class Rigidbody;
class CharacterController;
struct PhysicsWorldImpl;

class PhysicsWorld : public SceneSystem
{
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void fixedStep() override;
    int order() const override { return -100; }

    // --- Queries --------------------------------------------------------
    // maxDistance in metres along the normalised direction.
    // `ignore` leaves out the caller's own collider or body (see QueryIgnore).
    bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = INFINITY,
                 uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal, QueryIgnore ignore = {});
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance = INFINITY,
                 uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal, QueryIgnore ignore = {});
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = INFINITY,
                                       uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                                       QueryIgnore ignore = {});
    bool linecast(Vec3 start, Vec3 end, RaycastHit& hit, uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal, QueryIgnore ignore = {});
    bool linecast(Vec3 start, Vec3 end, uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal, QueryIgnore ignore = {});
    // Sweeps a sphere; colliders the sphere already overlaps at the start
    // are not reported.
    bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = INFINITY,
                    uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal, QueryIgnore ignore = {});
    std::vector<Ref<Collider>> overlapSphere(Vec3 position, float radius, uint32_t layerMask = LayerMask::Everything,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                                             QueryIgnore ignore = {});
    bool checkSphere(Vec3 position, float radius, uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal, QueryIgnore ignore = {});

    // --- World ----------------------------------------------------------
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool isIgnoringCollision(const Collider& a, const Collider& b) const;
    // Mirrors hand-moved transforms and builds pending colliders now.
    void syncTransforms();
    // Rebuilds the broadphase tree once the level is built (faster queries).
    void optimize();
    // Outlines of every enabled collider.
    void drawDebug(DebugLineSink& sink) const;
    // Every registered collider (navigation baking walks them).
    std::vector<Collider*> colliders() const;
    int bodyCount() const;

    PhysicsWorldImpl& impl() { return *impl_; }
    Scene& scene() const { return *scene_; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderChanged(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);
    void bodyChanged(Rigidbody& b);

    Scene* scene_;
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

} // namespace hf

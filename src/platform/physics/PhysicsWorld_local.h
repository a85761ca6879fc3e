#pragma once
// Private to the physics module: the Bullet side of PhysicsWorld and the
// conversions between our maths types and Bullet's (the only place they meet).
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace hf
{

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 toHf(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toHf(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform toBt(Vec3 p, Quat q) { return btTransform(toBt(q), toBt(p)); }

enum class ProxyKind
{
    Static,     // one collider, never simulated
    Trigger,    // one trigger collider, reports overlaps
    Body,       // a Rigidbody and its colliders
    Controller, // a character controller's capsule
};

// What one collider of a body looked like when the body was built: a body
// kept over a disable is taken back only if its parts still look so.
struct BuiltPart
{
    Ref<Collider> collider;
    ColliderShape shape;
    Vec3 center{};
    Vec3 scale{1, 1, 1};
    Vec3 offset{}; // in the body's frame
    Quat rotation = Quat::identity();
};

// One Bullet collision object and what it stands for.
struct PhysicsProxy
{
    ProxyKind kind = ProxyKind::Static;
    GameObject* object = nullptr;
    Transform* transform = nullptr;
    std::vector<Collider*> colliders; // compound child order for bodies
    Rigidbody* body = nullptr;        // the body, or the body a trigger rides on
    bool compound = false;
    bool dynamic = false; // simulated (non-kinematic body)
    bool mover = false;   // moves on its own: any body, a controller, a trigger on a body
    // Kept out of the objects Bullet walks every step (see SimulationWorld).
    bool fixed = false;
    // A dynamic body that fell asleep, held as a fixed object until
    // something moving comes near or it is pushed (see PhysicsWorldImpl::park).
    bool parked = false;
    bool parkBlocked = false; // scratch of the parking pass
    int layer = 0;
    uint32_t lastChange = 0;
    Vec3 scale{1, 1, 1};
    size_t index = 0;  // in PhysicsWorldImpl::proxies
    int bodySlot = -1; // in PhysicsWorldImpl::bodies
    Vec3 preStepVelocity{};

    std::unique_ptr<btCollisionObject> bt;
    std::vector<std::unique_ptr<btCollisionShape>> shapes; // root shape last
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    std::vector<BuiltPart> parts; // bodies only

    btRigidBody* rigid() const { return kind == ProxyKind::Body ? static_cast<btRigidBody*>(bt.get()) : nullptr; }
    btCollisionShape* rootShape() const { return shapes.empty() ? nullptr : shapes.back().get(); }
    Collider* colliderAt(int part) const
    {
        if (colliders.empty())
            return nullptr;
        if (compound && part >= 0 && part < int(colliders.size()))
            return colliders[size_t(part)];
        return colliders.front();
    }
};

inline PhysicsProxy* proxyOf(const btCollisionObject* o) { return static_cast<PhysicsProxy*>(o->getUserPointer()); }

// Whether a query leaves the whole proxy out, decided in the broadphase so
// the narrowphase never meets it. One child of a compound is left out later,
// by part (queryAccepts).
inline bool ignoresWhole(const PhysicsProxy& p, const QueryIgnore& ignore)
{
    if (ignore.body && p.body == ignore.body)
        return true;
    return ignore.collider && !p.compound && p.colliders.size() == 1 && p.colliders.front() == ignore.collider;
}

// Bullet's world, keeping what never moves by itself (static colliders and
// triggers, parked bodies) out of the array it walks several times a step:
// such objects stay in the broadphase, so movers still meet them and queries
// still find them, but a level of thousands of walls costs a step nothing.
class SimulationWorld : public btDiscreteDynamicsWorld
{
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void addFixed(btCollisionObject* o, int group, int mask);
    // A body of mass 0 (static to Bullet).
    void addFixedBody(btRigidBody* b, int group, int mask);
    void removeFixed(btCollisionObject* o);

private:
    void detachLast(btCollisionObject* o);
};

struct PhysicsWorldImpl;

struct OverlapFilter : btOverlapFilterCallback
{
    PhysicsWorldImpl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// A touching pair of colliders, keyed by address (lower first). Pairs whose
// collider died are dropped before keys are compared, so a reused address
// cannot pass for the old collider.
struct ContactPair
{
    Collider* a = nullptr;
    Collider* b = nullptr;
    Ref<Collider> refA;
    Ref<Collider> refB;
    bool trigger = false;
    // Nothing in it moves: every body is asleep or static. Such a touch sends
    // no stay events, as sleeping bodies send none; it still ends with an exit.
    bool resting = false;
    Collision forA; // contacts as seen by a
    bool operator<(const ContactPair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool sameKey(const ContactPair& o) const { return a == o.a && b == o.b; }
};

enum class ContactEvent
{
    TriggerEnter,
    TriggerStay,
    TriggerExit,
    CollisionEnter,
    CollisionStay,
    CollisionExit,
};

struct PendingEvent
{
    ContactEvent type;
    Ref<Collider> self;
    // Raw: an exit may name a collider being destroyed (its memory lives
    // until the end of the frame; events never outlive the frame).
    Collider* other = nullptr;
    int collision = -1; // index in PhysicsWorldImpl::collisions
};

struct SweepHit
{
    bool hit = false;
    float fraction = 1.0f;
    Vec3 point{};
    Vec3 normal{};
    Collider* collider = nullptr;
};

struct PhysicsWorldImpl : TransformWatcher
{
    explicit PhysicsWorldImpl(PhysicsWorld& owner, Physics& settings);
    ~PhysicsWorldImpl();

    PhysicsWorld& owner;
    Physics& settings;
    uint32_t settingsVersion = 0;

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SimulationWorld world{&dispatcher, &broadphase, &solver, &config};
    OverlapFilter filter;

    std::vector<std::unique_ptr<PhysicsProxy>> proxies;
    std::vector<PhysicsProxy*> bodies; // the Body proxies, for per-step work
    std::vector<Ref<GameObject>> dirty;
    // Objects whose transform or layer changed since they were last mirrored.
    std::vector<Ref<GameObject>> moved;
    std::vector<PhysicsProxy*> scratchProxies;
    std::vector<GameObject*> flushing;
    std::vector<Ref<GameObject>> syncing;
    std::vector<Collider*> solidsScratch;
    // Bodies out of the world (disabled, or being rebuilt), each still built,
    // so enabling it again costs no allocation when its shape is unchanged.
    // Indexed by PhysicsProxy::index.
    std::vector<std::unique_ptr<PhysicsProxy>> kept;
    std::vector<Collider*> registry;
    std::vector<ContactPair> pairs;
    // Touches of parked bodies: kept as they were, unseen by the step, until
    // a body in them wakes or a collider in them goes away.
    std::vector<ContactPair> parkedPairs;
    std::vector<PhysicsProxy*> sleepers;   // found asleep this step, to park
    std::vector<Ref<Rigidbody>> wakeCalls; // parked bodies something moving came near
    std::vector<Collision> collisions;
    std::vector<PendingEvent> events;
    bool delivering = false;
    bool anyIgnores = false;

    btSphereShape querySphere{1.0f};
    btCollisionObject queryObject;

    // Build and sync.
    void flush();
    void markDirty(GameObject& o);
    void tearDown(GameObject& o);
    // `rebuildRest`: the objects it stood for are rebuilt from what is left
    // (a removal from outside, not a rebuild in progress).
    void removeProxy(PhysicsProxy& p, bool rebuildRest = false);
    void build(GameObject& o);
    // A collider of `o` on its own (static, trigger, controller), or noted in
    // `solids` when it is part of `own`.
    void buildCollider(GameObject& o, Collider& c, Rigidbody* rb, Rigidbody* own, Vec3 scale,
                       std::vector<Collider*>& solids);
    void buildBody(GameObject& o, Rigidbody& rb, const std::vector<Collider*>& solids, Vec3 scale);
    void keep(std::unique_ptr<PhysicsProxy> p, Rigidbody& rb);
    void dropKept(Rigidbody& rb);
    std::unique_ptr<PhysicsProxy> takeKept(Rigidbody& rb);
    // The kept body of `rb` back in the world, if its parts are unchanged.
    bool reuseKept(GameObject& o, Rigidbody& rb, const std::vector<Collider*>& solids, Vec3 scale);
    void recordParts(PhysicsProxy& p, const std::vector<Collider*>& solids) const;
    bool partsMatch(const PhysicsProxy& p, const std::vector<Collider*>& solids) const;
    // Mass, damping, gravity, surface and starting motion from the component.
    void readyBody(PhysicsProxy& p, Rigidbody& rb);
    PhysicsProxy& newProxy(ProxyKind kind, GameObject& o);
    void buildShapes(PhysicsProxy& p, const std::vector<Collider*>& cs, Vec3 scale);
    void addToWorld(PhysicsProxy& p);
    void removeFromWorld(PhysicsProxy& p);
    btVector3 inertiaOf(const PhysicsProxy& p, float mass) const;
    // Parking: sleeping bodies leave the simulation, their touches kept.
    void parkSleepers();
    void park(PhysicsProxy& p);
    void unpark(PhysicsProxy& p);
    void wakeCalled();
    void restoreParkedPairs(const PhysicsProxy& p);
    void adoptParkedPairs(std::vector<ContactPair>& now);
    static bool involves(const ContactPair& pair, const PhysicsProxy& p);
    static bool touchesParked(const ContactPair& pair);
    btTransform poseOf(const PhysicsProxy& p) const;
    void transformChanged(Transform& t) override;
    void syncPoses();
    void syncObject(GameObject& o);
    void syncProxy(PhysicsProxy& p);
    void applySettings();
    void writeBack();
    void rememberVelocities();
    void refreshFilter(PhysicsProxy& p);

    // Contacts.
    void collectContacts();
    bool carriesOver(const btPersistentManifold& m, const PhysicsProxy& p0, const PhysicsProxy& p1,
                     std::vector<char>& carried) const;
    void queueEvents(const std::vector<ContactPair>& now);
    void deliverEvents();

    // Queries.
    bool acceptsTriggers(QueryTriggerInteraction q) const;
    bool queryAccepts(const btCollisionObject* o, int part, uint32_t mask, bool triggers,
                      const QueryIgnore& ignore = {}) const;
    // Closest sweep of `shape` from a to b, skipping `self` and colliders
    // ignored by it; used by the character controller.
    SweepHit sweep(const btConvexShape& shape, Vec3 from, Vec3 to, const Collider* self, uint32_t mask) const;
    void fillHit(RaycastHit& out, const btCollisionObject* o, int part, int triangle, Vec3 point, Vec3 normal,
                 float distance) const;
    bool ignoring(const PhysicsProxy& a, const PhysicsProxy& b) const;
};

} // namespace hf

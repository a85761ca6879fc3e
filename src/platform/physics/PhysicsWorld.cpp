/*
 * Mirrors a scene's colliders and bodies into a Bullet world, steps it, and turns the results into
 * transforms, callbacks and query hits. A PhysicsProxy owns the Bullet object and shapes of one
 * collider or body; components hold bare pointers to it, cleared on removal. Component changes
 * mark their object dirty, and flush() tears down and rebuilds its proxies, so the public queries
 * flush before they look. Moves arrive through transform watchers and are applied by syncPoses().
 * Sleeping bodies are parked, that is kept as static objects in the broadphase alone, until
 * something moving calls them back.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/PhysicsWorld_local.h"
#include "platform/physics/Rigidbody.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace hf
{

namespace
{
// Manifold points further apart than this do not count as touching.
constexpr float TouchDistance = 0.01f;

// Signs are dropped so that a mirrored object still builds its shapes with positive sizes.
Vec3 absScale(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }

bool sameScale(Vec3 a, Vec3 b)
{
    // The tolerance absorbs rounding in scales worked out through rotated parents; an exact test
    // would rebuild shapes for nothing.
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

// An unusable layer counts as layer 0, so the proxy still lands in a collision group.
int clampLayer(int layer) { return layer < 0 || layer > 31 ? 0 : layer; }

// Bullet damps by (1 - d)^dt; we take drag as v' = v / (1 + drag dt) per step.
float bulletDamping(float drag, float dt)
{
    if (drag <= 0.0f || dt <= 0.0f)
        return 0.0f;
    // Solves (1 - d)^dt = 1 / (1 + drag dt) for d. With drag 1 and dt 0.02 the step factor is 1 /
    // 1.02, its 50th power is about 0.372, and d comes out near 0.628.
    return Mathf::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}

// Velocity before the step: after it the solver has already stopped the pair.
Vec3 velocityOf(const PhysicsProxy* p)
{
    if (!p)
        return {};
    // The value saved by rememberVelocities() before the step, not the body's present one.
    if (p->rigid())
        return p->preStepVelocity;
    if (p->kind == ProxyKind::Controller && !p->colliders.empty())
        return static_cast<CharacterController*>(p->colliders.front())->velocity();
    // Static colliders and triggers count as standing still.
    return {};
}
} // namespace

// --- Bullet's world -----------------------------------------------------------

void SimulationWorld::detachLast(btCollisionObject* o)
{
    // Just added, so last in the array.
    if (m_collisionObjects.size() > 0 && m_collisionObjects[m_collisionObjects.size() - 1] == o)
    {
        m_collisionObjects.pop_back();
        // The object is no longer in the array, so an index left behind would name whatever is
        // added next.
        o->setWorldArrayIndex(-1);
    }
}

void SimulationWorld::addFixed(btCollisionObject* o, int group, int mask)
{
    // Added the usual way for its broadphase proxy, then taken out of the object array: Bullet's
    // per-step loops skip it, yet rays, sweeps and pair finding still reach it.
    addCollisionObject(o, group, mask);
    detachLast(o);
}

void SimulationWorld::addFixedBody(btRigidBody* b, int group, int mask)
{
    // The body must have zero mass by now. Bullet also lists non-static bodies in a second array,
    // which detachLast() does not touch.
    addRigidBody(b, group, mask);
    detachLast(b);
}

void SimulationWorld::removeFixed(btCollisionObject* o)
{
    // Does by hand the broadphase half of Bullet's removal, since the object is in no array. The
    // pairs are cleaned while the proxy they refer to still exists.
    if (btBroadphaseProxy* bp = o->getBroadphaseHandle())
    {
        getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(bp, m_dispatcher1);
        getBroadphase()->destroyProxy(bp, m_dispatcher1);
        o->setBroadphaseHandle(nullptr);
    }
}

// --- Filter -------------------------------------------------------------------

namespace
{
// Something that moves now: it wakes a parked body it comes near.
bool movingNow(const PhysicsProxy& p)
{
    // A parked body is at rest by definition. Controllers and kinematic bodies are driven from
    // outside, so they count as moving even when they stand still; a dynamic body counts only
    // while Bullet has it active.
    if (p.parked)
        return false;
    if (p.kind == ProxyKind::Controller)
        return true;
    if (p.kind == ProxyKind::Body)
        return !p.dynamic || p.bt->isActive();
    return false;
}
} // namespace

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const
{
    // Both sides have to agree: each object's layer bit must be in the other's mask.
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    PhysicsProxy* pa = proxyOf(static_cast<btCollisionObject*>(a->m_clientObject));
    PhysicsProxy* pb = proxyOf(static_cast<btCollisionObject*>(b->m_clientObject));
    // Without a proxy on both sides only the layers decide.
    if (!pa || !pb)
        return true;
    if (pa->parked || pb->parked)
    {
        // A parked body meets only what moves (and a trigger riding a body);
        // a solid mover wakes it before the next step.
        PhysicsProxy& parked = pa->parked ? *pa : *pb;
        // If both are parked, the other one is not moving either, so the pair is refused below.
        PhysicsProxy& other = pa->parked ? *pb : *pa;
        const bool ridingTrigger = other.kind == ProxyKind::Trigger && other.mover;
        if (!ridingTrigger && !movingNow(other))
            return false;
        // Asked before the wake call, so that a mover the body ignores does not wake it.
        if (impl->anyIgnores && impl->ignoring(*pa, *pb))
            return false;
        // Only noted here, because unparking changes the broadphase while it is busy finding
        // pairs. wakeCalled() acts on it at the start of the next step.
        if (!ridingTrigger)
            impl->wakeCalls.emplace_back(parked.body);
        return true;
    }
    // Only pairs that can report something: a trigger needs something that
    // moves; a collision needs a simulated body.
    if (pa->kind == ProxyKind::Trigger || pb->kind == ProxyKind::Trigger)
    {
        // Kinematic bodies, controllers and triggers riding a body have mover set, so a trigger
        // meets them as well as dynamic bodies; two still objects are refused.
        if (!pa->mover && !pb->mover)
            return false;
    }
    else if (!pa->dynamic && !pb->dynamic)
        return false;
    // The flag spares the walk through the ignore lists until a first pair has been ignored.
    return !(impl->anyIgnores && impl->ignoring(*pa, *pb));
}

// --- Impl: build --------------------------------------------------------------

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& o, Physics& s) : owner(o), settings(s)
{
    // The filter is in place before any object is added, since Bullet consults it as pairs form.
    filter.impl = this;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Static objects never move by themselves; moved ones are refreshed one by one.
    world.setForceUpdateAllAabbs(false);
    // One shared sphere serves the overlap queries; overlap() resizes and places it for each call.
    queryObject.setCollisionShape(&querySphere);
    applySettings();
}

PhysicsWorldImpl::~PhysicsWorldImpl()
{
    // Components may outlive the world, so their pointers and watchers are cleared while the
    // proxies still exist. Bullet lets go of each object here too, before clear() frees it.
    for (auto& p : proxies)
    {
        // Another watcher may have taken the place since; only our own is removed.
        if (p->transform->watcher() == this)
            p->transform->watchNextChange(nullptr);
        for (Collider* c : p->colliders)
            c->proxy_ = nullptr;
        if (p->body && p->body->proxy_ == p.get())
            p->body->proxy_ = nullptr;
        removeFromWorld(*p);
    }
    proxies.clear();
    // A kept body's component is alive: destroying it drops its proxy first.
    for (auto& p : kept)
    {
        if (p->transform->watcher() == this)
            p->transform->watchNextChange(nullptr);
        p->body->kept_ = nullptr;
        p->body->keptBy_ = nullptr;
    }
    kept.clear();
    // With world_ null, a later disable or destruction of the collider does nothing here.
    for (Collider* c : registry)
        c->world_ = nullptr;
}

void PhysicsWorldImpl::applySettings()
{
    // Called at every step, so it returns at once unless the matrix or gravity has changed since.
    if (settingsVersion == settings.version())
        return;
    settingsVersion = settings.version();
    btVector3 g = toBt(settings.gravity());
    world.setGravity(g);
    for (auto& p : proxies)
    {
        // Bullet's world passes new gravity only to bodies that are active, so the sleeping and
        // parked ones are given it here.
        if (btRigidBody* rb = p->rigid())
            if (p->dynamic && p->body && p->body->useGravity)
                rb->setGravity(g);
        refreshFilter(*p);
    }
}

void PhysicsWorldImpl::refreshFilter(PhysicsProxy& p)
{
    btBroadphaseProxy* h = p.bt->getBroadphaseHandle();
    // Not in the broadphase, so there is nothing to refresh; addToWorld() reads the current mask
    // when it adds the object.
    if (!h)
        return;
    h->m_collisionFilterGroup = int(LayerMask::layerBit(p.layer));
    h->m_collisionFilterMask = int(settings.collisionMask(p.layer));
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(h, &dispatcher);
}

// Cheap to call repeatedly: duplicates are dropped in flush(), and a handle lets the object die
// while it waits.
void PhysicsWorldImpl::markDirty(GameObject& o) { dirty.emplace_back(o); }

void PhysicsWorldImpl::flush()
{
    if (dirty.empty())
        return;
    // Building a child collider may ask for its body's object to be rebuilt:
    // go on until nothing more is asked.
    for (int round = 0; !dirty.empty() && round < 8; ++round)
    {
        // A member, so steady enabling and disabling allocates nothing.
        std::vector<GameObject*> objects = std::move(flushing);
        objects.clear();
        for (auto& r : dirty)
            if (GameObject* o = r.get())
                objects.push_back(o);
        // Emptied before any rebuilding, so that objects marked by tearDown() and build() form the
        // next round instead of being lost. What is left after eight rounds waits for the next
        // flush.
        dirty.clear();
        // An object marked by several components is rebuilt once per round.
        std::sort(objects.begin(), objects.end());
        objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
        for (GameObject* o : objects)
        {
            tearDown(*o);
            build(*o);
        }
        // Hands the buffer back with its capacity for the next round.
        flushing = std::move(objects);
    }
}

void PhysicsWorldImpl::tearDown(GameObject& o)
{
    // Several components may share one proxy. Removing it clears proxy_ on all of them, so those
    // that follow find null and the proxy is not removed twice.
    for (auto& c : o.components())
    {
        PhysicsProxy* p = nullptr;
        if (auto* col = dynamic_cast<Collider*>(c.get()))
            p = col->proxy_;
        else if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
            p = rb->proxy_;
        // A child collider adopted by its parent's body is the body's to rebuild.
        if (p && p->object == &o)
            removeProxy(*p);
    }
}

void PhysicsWorldImpl::removeProxy(PhysicsProxy& p, bool rebuildRest)
{
    // Has to come first: restoreParkedPairs() finds the pairs through the colliders' proxy_, which
    // is cleared just below.
    if (p.parked)
        restoreParkedPairs(p);
    for (Collider* c : p.colliders)
    {
        c->proxy_ = nullptr;
        // Colliders taken in from child objects lose their place with the body, so their own
        // objects are queued to find a new one.
        if (p.kind == ProxyKind::Body && &c->gameObject() != p.object)
            markDirty(c->gameObject());
    }
    // Set when a component leaves for good: what remains on the object then needs new proxies.
    // tearDown() leaves it off, since build() follows directly.
    if (rebuildRest)
        markDirty(*p.object);
    // Only the body component that still points at this proxy owns it; a riding trigger has p.body
    // set as well but is no rigid body.
    Rigidbody* owner = p.rigid() && p.body && p.body->proxy_ == &p ? p.body : nullptr;
    if (owner)
    {
        // Saved so that a rebuild in mid-flight keeps the speed; readyBody() puts it back.
        owner->pendingVelocity_ = toHf(p.rigid()->getLinearVelocity());
        owner->pendingAngularVelocity_ = toHf(p.rigid()->getAngularVelocity());
        owner->proxy_ = nullptr;
    }
    removeFromWorld(p);
    // The last entry fills the gap and learns its new slot, so removal costs the same at any
    // length. A parked body has slot -1 and is not in the list.
    if (p.bodySlot >= 0)
    {
        PhysicsProxy* last = bodies.back();
        bodies[size_t(p.bodySlot)] = last;
        last->bodySlot = p.bodySlot;
        bodies.pop_back();
    }
    size_t i = p.index;
    // Swaps the proxy to the end, where it can be moved out or popped. Only the owning pointers
    // change places, so p stays valid.
    if (i + 1 != proxies.size())
    {
        std::swap(proxies[i], proxies.back());
        proxies[i]->index = i;
    }
    // A body's proxy is set aside with its Bullet body, so an object switched off and on again, as
    // in a pool, can take it back through reuseKept(). Other kinds are freed by the pop.
    if (owner)
        keep(std::move(proxies.back()), *owner);
    proxies.pop_back();
}

void PhysicsWorldImpl::keep(std::unique_ptr<PhysicsProxy> p, Rigidbody& rb)
{
    // At most one proxy is kept per body, so an older one goes first.
    dropKept(rb);
    p->parked = false;
    p->fixed = false;
    p->bodySlot = -1;
    // From here on index is the place in kept, not in proxies.
    p->index = kept.size();
    rb.kept_ = p.get();
    rb.keptBy_ = &owner;
    kept.push_back(std::move(p));
}

std::unique_ptr<PhysicsProxy> PhysicsWorldImpl::takeKept(Rigidbody& rb)
{
    PhysicsProxy* p = rb.kept_;
    // Cleared before the null test, so both pointers are null afterwards in either case.
    rb.kept_ = nullptr;
    rb.keptBy_ = nullptr;
    if (!p)
        return nullptr;
    size_t i = p->index;
    std::unique_ptr<PhysicsProxy> owned = std::move(kept[i]);
    // The last entry fills the gap and has its index corrected, as in removeProxy().
    if (i + 1 != kept.size())
    {
        kept[i] = std::move(kept.back());
        kept[i]->index = i;
    }
    kept.pop_back();
    return owned;
}

// Discarding the returned owner frees the proxy with its shapes and Bullet body, which
// removeProxy() had already taken out of the world.
void PhysicsWorldImpl::dropKept(Rigidbody& rb) { takeKept(rb); }

PhysicsProxy& PhysicsWorldImpl::newProxy(ProxyKind kind, GameObject& o)
{
    // The array holds pointers, so the returned reference survives later additions. The proxy is
    // not in Bullet yet: the caller fills in bt and calls addToWorld().
    auto owned = std::make_unique<PhysicsProxy>();
    PhysicsProxy& p = *owned;
    p.kind = kind;
    p.object = &o;
    p.transform = &o.transform();
    p.layer = clampLayer(o.layer());
    // Pose and scale are read afresh during the build, so only changes after this count matter to
    // syncObject().
    p.lastChange = o.transform().changeCount();
    o.transform().watchNextChange(this);
    p.scale = absScale(o.transform().lossyScale());
    p.index = proxies.size();
    proxies.push_back(std::move(owned));
    return p;
}

namespace
{
// Bullet centres a heightfield on its bounds; a compound puts its corner back
// at the collider's origin.
btCollisionShape* makeHeightfield(PhysicsProxy& p, const HeightGrid& g, Vec3 s)
{
    // Bullet's heightfield reads these heights in place instead of copying them, so they live in
    // the proxy and must not change while the shape exists.
    p.meshVertices.clear();
    for (float h : g.heights)
        p.meshVertices.push_back(h * s.y);
    auto [lo, hi] = std::minmax_element(p.meshVertices.begin(), p.meshVertices.end());
    // The grid has passed valid() in buildCollider(), so there is at least one height to point at.
    float minH = *lo, maxH = *hi;
    auto field =
        std::make_unique<btHeightfieldTerrainShape>(g.countX, g.countZ, p.meshVertices.data(), minH, maxH, 1, false);
    float sx = g.sizeX * s.x, sz = g.sizeZ * s.z;
    // Bullet spaces samples one unit apart, so the scale is the cell size: 50 m over 101 samples
    // gives 0.5.
    field->setLocalScaling(btVector3(sx / float(g.countX - 1), 1.0f, sz / float(g.countZ - 1)));
    auto compound = std::make_unique<btCompoundShape>(false, 1);
    // Moves the centre to half the width and depth and to mid height: heights from 2 to 6 put the
    // child at y = 4, so its surface again runs from 2 to 6.
    compound->addChildShape(toBt(Vec3{sx * 0.5f, (minH + maxH) * 0.5f, sz * 0.5f}, Quat::identity()), field.get());
    p.shapes.push_back(std::move(field));
    p.shapes.push_back(std::move(compound));
    return p.shapes.back().get();
}

bool staticOnly(const ColliderShape& d)
{
    // Kinds that are never made part of a moving body.
    return d.kind == ColliderShape::Kind::Mesh || d.kind == ColliderShape::Kind::Heightfield;
}

btCollisionShape* makeShape(PhysicsProxy& p, const ColliderShape& d, Vec3 s)
{
    std::unique_ptr<btCollisionShape> shape;
    switch (d.kind)
    {
    case ColliderShape::Kind::Box: shape = std::make_unique<btBoxShape>(toBt(Vec3::scale(d.halfExtents, s))); break;
    case ColliderShape::Kind::Sphere:
        // Bullet's sphere cannot become an ellipsoid, so the largest axis sets its radius.
        shape = std::make_unique<btSphereShape>(d.radius * std::max({s.x, s.y, s.z}));
        break;
    case ColliderShape::Kind::Capsule:
    {
        int axis = Mathf::clamp(d.axis, 0, 2);
        float along = s[axis];
        float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        float r = d.radius * across;
        // Bullet's capsule height leaves out the two caps: total height 2 and radius 0.5 give 1. A
        // capsule shorter than its diameter is clamped to 0 and acts as a sphere.
        float cyl = std::max(0.0f, d.height * along - 2.0f * r);
        if (axis == 0)
            shape = std::make_unique<btCapsuleShapeX>(r, cyl);
        else if (axis == 2)
            shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
        else
            shape = std::make_unique<btCapsuleShape>(r, cyl);
        break;
    }
    case ColliderShape::Kind::Mesh:
    {
        if (!d.mesh || d.mesh->triangleCount() == 0 || d.mesh->vertices.empty())
            return nullptr;
        // The index array made below refers to these buffers without copying them, so the scaled
        // vertices are stored in the proxy, which keeps them as long as the shape.
        p.meshVertices.clear();
        for (Vec3 v : d.mesh->vertices)
        {
            Vec3 w = Vec3::scale(v, s);
            p.meshVertices.insert(p.meshVertices.end(), {w.x, w.y, w.z});
        }
        // Left-over indices that make no full triangle are cut off: 8 indices count as 2
        // triangles, so 6 are copied.
        p.meshIndices.assign(d.mesh->indices.begin(), d.mesh->indices.begin() + d.mesh->triangleCount() * 3);
        p.meshArray = std::make_unique<btTriangleIndexVertexArray>(d.mesh->triangleCount(), p.meshIndices.data(),
                                                                   int(3 * sizeof(int)), int(d.mesh->vertices.size()),
                                                                   p.meshVertices.data(), int(3 * sizeof(float)));
        shape = std::make_unique<btBvhTriangleMeshShape>(p.meshArray.get(), true);
        break;
    }
    // Relies on the check in buildCollider(): d.heights is dereferenced without a test.
    case ColliderShape::Kind::Heightfield: return makeHeightfield(p, *d.heights, s);
    }
    btCollisionShape* raw = shape.get();
    // The proxy owns the shape from here; callers get a bare pointer for use in a compound.
    p.shapes.push_back(std::move(shape));
    return raw;
}

bool validMesh(const ColliderShape& d)
{
    if (!d.mesh || d.mesh->triangleCount() == 0)
        return false;
    // A single index out of range refuses the whole mesh, since Bullet reads vertices by index
    // without checking.
    int n = int(d.mesh->vertices.size());
    for (int i = 0; i < d.mesh->triangleCount() * 3; ++i)
        if (d.mesh->indices[size_t(i)] < 0 || d.mesh->indices[size_t(i)] >= n)
            return false;
    return true;
}
} // namespace

btTransform PhysicsWorldImpl::poseOf(const PhysicsProxy& p) const
{
    Vec3 pos = p.transform->position();
    Quat rot = p.transform->rotation();
    // Comes before colliders.front(), because a body may have no colliders. Its frame is the
    // object's own; the colliders' offsets are in the compound's children.
    if (p.kind == ProxyKind::Body)
        return toBt(pos, rot);
    Collider* c = p.colliders.front();
    // A controller stays upright whatever the object's rotation, and its offset is neither turned
    // nor scaled.
    if (p.kind == ProxyKind::Controller)
        return toBt(pos + c->center, Quat::identity());
    return toBt(pos + rot * Vec3::scale(p.scale, c->center), rot);
}

namespace
{
// Components of one type on an object, walked without collecting them (an
// object taken from a pool is rebuilt without allocating).
template <class T, class F>
void eachOn(const GameObject& o, F&& f)
{
    // Components being destroyed may still be in the list, hence the alive() test.
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->alive())
            f(*t);
}

// Colliders of the active objects below `o`, depth first.
template <class F>
void eachColliderBelow(const GameObject& o, F&& f)
{
    for (Transform* child : o.transform().children())
    {
        const GameObject& g = child->gameObject();
        // An inactive object hides everything below it, so its children are not visited.
        if (!g.activeInHierarchy())
            continue;
        eachOn<Collider>(g, f);
        eachColliderBelow(g, f);
    }
}
} // namespace

void PhysicsWorldImpl::build(GameObject& o)
{
    if (!o.alive() || !o.activeInHierarchy())
        return;
    // The body is this object's, or the nearest ancestor's (whose rebuild
    // then takes in this object's solid colliders).
    Rigidbody* rb = nullptr;
    Rigidbody* own = nullptr;
    // Climbs until a body enabled in this world turns up. own is set only if it sits on this very
    // object; otherwise the object's solid colliders are left to the ancestor's rebuild.
    for (Transform* t = &o.transform(); t && !rb; t = t->parent())
        eachOn<Rigidbody>(t->gameObject(), [&](Rigidbody& r) {
            if (!rb && r.world_ == &owner && r.isActiveAndEnabled())
            {
                rb = &r;
                own = t == &o.transform() ? &r : nullptr;
            }
        });
    Vec3 scale = absScale(o.transform().lossyScale());
    std::vector<Collider*> solids = std::move(solidsScratch);
    solids.clear();
    // Builds triggers, controllers and static colliders at once, and collects in solids those that
    // are to join this object's body.
    eachOn<Collider>(o, [&](Collider& each) { buildCollider(o, each, rb, own, scale, solids); });
    if (own)
    {
        eachColliderBelow(o, [&](Collider& c) {
            // The attachedRigidbody() test leaves out colliders below a nearer body. Triggers,
            // controllers and static-only shapes keep proxies of their own.
            if (c.world_ != &owner || !c.isActiveAndEnabled() || c.isTrigger || c.isController() ||
                c.attachedRigidbody() != own || staticOnly(c.shape()))
                return;
            // A collider that stood alone, or was part of another body, leaves that proxy first;
            // otherwise Bullet would hold it twice.
            if (c.proxy_)
                removeProxy(*c.proxy_);
            solids.push_back(&c);
        });
        // A kept body that still fits saves building the shapes again.
        if (!reuseKept(o, *own, solids, scale))
            buildBody(o, *own, solids, scale);
    }
    // Hands the buffer back so the next build need not allocate.
    solidsScratch = std::move(solids);
}

void PhysicsWorldImpl::buildCollider(GameObject& o, Collider& each, Rigidbody* rb, Rigidbody* own, Vec3 scale,
                                     std::vector<Collider*>& solids)
{
    Collider* c = &each;
    if (c->world_ != &owner || !c->isActiveAndEnabled())
        return;
    ColliderShape d = c->shape();
    if (d.kind == ColliderShape::Kind::Mesh && !validMesh(d))
    {
        Log::warning("MeshCollider on '" + o.name() + "' has no valid triangles; it collides with nothing");
        return;
    }
    if (d.kind == ColliderShape::Kind::Heightfield && !(d.heights && d.heights->valid()))
    {
        Log::warning("HeightfieldCollider on '" + o.name() + "' has no valid grid; it collides with nothing");
        return;
    }
    ProxyKind kind = ProxyKind::Static;
    // The order decides: a controller stays a controller even with isTrigger set, and a trigger
    // stays separate even on a body.
    if (c->isController())
        kind = ProxyKind::Controller;
    else if (c->isTrigger)
        kind = ProxyKind::Trigger;
    else if (rb && !staticOnly(d))
    {
        // A solid collider gets no proxy here. On the body's own object it joins solids; on a
        // child the body's object is queued, and that rebuild collects it through
        // eachColliderBelow().
        if (own)
            solids.push_back(c);
        else if (!c->proxy_ || c->proxy_->body != rb)
            markDirty(rb->gameObject());
        return;
    }
    else if (rb)
        Log::warning("MeshCollider on '" + o.name() + "' cannot move with its Rigidbody; it stays static");

    PhysicsProxy& p = newProxy(kind, o);
    p.colliders.push_back(c);
    c->proxy_ = &p;
    c->childIndex_ = 0;
    makeShape(p, d, scale);
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(p.rootShape());
    obj->setFriction(c->friction);
    obj->setRestitution(c->bounciness);
    int flags = obj->getCollisionFlags();
    if (kind == ProxyKind::Controller)
    {
        // Bullet skips a pair when both objects are inactive, so a controller is never allowed to
        // fall asleep; it is then still tested against sleeping bodies.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        obj->setActivationState(DISABLE_DEACTIVATION);
        p.mover = true;
    }
    else if (kind == ProxyKind::Trigger)
    {
        // Bullet still finds contacts with it, which collectContacts() needs, but the solver
        // pushes nothing apart.
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        p.body = rb;
        // On a body the trigger moves along with it, so it is kept active as a kinematic object
        // and is not added as fixed.
        p.mover = rb != nullptr;
        if (rb)
        {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            obj->setActivationState(DISABLE_DEACTIVATION);
        }
        else
        {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            obj->setActivationState(ISLAND_SLEEPING);
        }
    }
    else
    {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        obj->setActivationState(ISLAND_SLEEPING);
    }
    obj->setCollisionFlags(flags);
    p.bt = std::move(obj);
    // Placed before it is added, because adding works out the broadphase box from the current
    // pose.
    p.bt->setWorldTransform(poseOf(p));
    addToWorld(p);
}

namespace
{
// Where a collider sits in its body's frame.
void partPose(const Transform& bodyT, const Collider& c, Vec3& offset, Quat& rotation)
{
    const Transform& t = c.transform();
    // World position of the shape's centre, with the collider's own rotation and scale applied.
    Vec3 centre = t.position() + t.rotation() * Vec3::scale(absScale(t.lossyScale()), c.center);
    Quat toBody = bodyT.rotation().inverse();
    // Turned into the body's axes but not divided by its scale, since the shapes are built at
    // world size. For an unrotated body at (10, 0, 0), a part centred at (10, 1, 0) gets the
    // offset (0, 1, 0).
    offset = toBody * (centre - bodyT.position());
    rotation = toBody * t.rotation();
}

bool sameShape(const ColliderShape& a, const ColliderShape& b)
{
    // Meshes and height grids are compared by pointer, so an equal copy counts as a different
    // shape.
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius && a.height == b.height &&
           a.axis == b.axis && a.mesh == b.mesh && a.heights == b.heights;
}

bool near(Vec3 a, Vec3 b) { return sameScale(a, b); }

// Half the thinnest extent of a shape (of its thinnest child for a compound).
float thinnestHalf(const btCollisionShape& shape)
{
    if (shape.isCompound())
    {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        // A compound without children stays at infinity, which sweepWhenFast() rejects.
        float thinnest = INFINITY;
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            thinnest = std::min(thinnest, thinnestHalf(*compound.getChildShape(i)));
        return thinnest;
    }
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    return std::min({half.x(), half.y(), half.z()});
}

// A body moving further in a step than half its thinnest extent could pass
// through a thin wall or the terrain between two steps: past that speed its
// motion is swept with a sphere that fits inside it.
void sweepWhenFast(btRigidBody& body)
{
    // A body without colliders has no extent to measure.
    if (body.getCollisionShape()->getShapeType() == EMPTY_SHAPE_PROXYTYPE)
        return;
    float half = thinnestHalf(*body.getCollisionShape());
    if (!std::isfinite(half) || half <= 0.0f)
        return;
    // A box 0.2 m thin gives 0.1, so at a step of 0.02 s sweeping starts above 5 m/s.
    body.setCcdMotionThreshold(half);
    body.setCcdSweptSphereRadius(half);
}

// q and -q are the same rotation, so only the size of the dot product counts.
bool near(Quat a, Quat b) { return std::fabs(std::fabs(Quat::dot(a, b)) - 1.0f) < 1e-6f; }
} // namespace

void PhysicsWorldImpl::recordParts(PhysicsProxy& p, const std::vector<Collider*>& solids) const
{
    // A snapshot of what the body was built from. partsMatch() compares it later to decide whether
    // the kept Bullet body can be used again.
    p.parts.resize(solids.size());
    for (size_t i = 0; i < solids.size(); ++i)
    {
        BuiltPart& part = p.parts[i];
        part.collider = Ref<Collider>(solids[i]);
        part.shape = solids[i]->shape();
        part.center = solids[i]->center;
        part.scale = absScale(solids[i]->transform().lossyScale());
        partPose(p.object->transform(), *solids[i], part.offset, part.rotation);
    }
}

bool PhysicsWorldImpl::partsMatch(const PhysicsProxy& p, const std::vector<Collider*>& solids) const
{
    // Parts are compared in order, because a collider's position in solids is also its child index
    // in the compound.
    if (p.parts.size() != solids.size())
        return false;
    for (size_t i = 0; i < solids.size(); ++i)
    {
        const BuiltPart& part = p.parts[i];
        const Collider& c = *solids[i];
        Vec3 offset;
        Quat rotation;
        partPose(p.object->transform(), c, offset, rotation);
        // The handle first: a new collider may live where a destroyed one was.
        if (part.collider.get() != &c || !sameShape(part.shape, c.shape()) || part.center != c.center ||
            !near(part.scale, absScale(c.transform().lossyScale())) || !near(part.offset, offset) ||
            !near(part.rotation, rotation))
            return false;
    }
    return true;
}

bool PhysicsWorldImpl::reuseKept(GameObject& o, Rigidbody& rb, const std::vector<Collider*>& solids, Vec3 scale)
{
    PhysicsProxy* k = rb.kept_;
    if (!k)
        return false;
    // Kept only if nothing baked into the Bullet body has changed: object, dynamic or kinematic,
    // scale, and the parts. The second test is true when isKinematic was switched in between.
    if (k->object != &o || k->dynamic == rb.isKinematic || !sameScale(k->scale, scale) || !partsMatch(*k, solids))
    {
        dropKept(rb);
        return false;
    }
    // From here on repeats the bookkeeping of newProxy() and buildBody(), without making shapes or
    // a body.
    std::unique_ptr<PhysicsProxy> owned = takeKept(rb);
    PhysicsProxy& p = *owned;
    p.layer = clampLayer(o.layer());
    p.lastChange = o.transform().changeCount();
    o.transform().watchNextChange(this);
    p.index = proxies.size();
    proxies.push_back(std::move(owned));
    p.bodySlot = int(bodies.size());
    bodies.push_back(&p);
    rb.proxy_ = &p;
    // The proxy's own collider list needs no refill: partsMatch() found the same live colliders in
    // the same order. Only their pointers back were cleared on removal.
    for (size_t c = 0; c < solids.size(); ++c)
    {
        solids[c]->proxy_ = &p;
        solids[c]->childIndex_ = int(c);
    }
    btRigidBody* body = p.rigid();
    // Forces and poses left over from before the body was set aside are replaced, so none of them
    // reaches its first step.
    body->clearForces();
    const btTransform pose = poseOf(p);
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    body->setCenterOfMassTransform(pose);
    readyBody(p, rb);
    addToWorld(p);
    // With the world-gravity flag set by readyBody(), Bullet leaves the body's own gravity as it
    // was, so an older value has to be cleared by hand.
    if (p.dynamic && !rb.useGravity)
        body->setGravity(btVector3(0, 0, 0));
    return true;
}

void PhysicsWorldImpl::buildBody(GameObject& o, Rigidbody& rb, const std::vector<Collider*>& solids, Vec3 scale)
{
    PhysicsProxy& p = newProxy(ProxyKind::Body, o);
    p.bodySlot = int(bodies.size());
    bodies.push_back(&p);
    p.body = &rb;
    rb.proxy_ = &p;
    p.colliders = solids;
    p.dynamic = !rb.isKinematic;
    p.mover = true;
    // A lone collider on the body's own object with no offset shares the body's frame, so its
    // shape can be used directly and the compound is saved.
    bool single = solids.size() == 1 && solids.front()->center == Vec3{} && &solids.front()->gameObject() == &o;
    // Bullet needs some shape; an empty one lets a body without colliders still fall and be moved.
    if (solids.empty())
        p.shapes.push_back(std::make_unique<btEmptyShape>());
    else if (single)
        makeShape(p, solids.front()->shape(), scale);
    else
    {
        auto compound = std::make_unique<btCompoundShape>(true, int(solids.size()));
        for (size_t i = 0; i < solids.size(); ++i)
        {
            Vec3 offset;
            Quat rotation;
            partPose(o.transform(), *solids[i], offset, rotation);
            btCollisionShape* child = makeShape(p, solids[i]->shape(), absScale(solids[i]->transform().lossyScale()));
            compound->addChildShape(toBt(offset, rotation), child);
            // For a compound, Bullet reports hits by child index, and colliderAt() leads from it
            // back to the collider.
            solids[i]->childIndex_ = int(i);
        }
        p.compound = true;
        p.shapes.push_back(std::move(compound));
    }
    for (Collider* c : solids)
        c->proxy_ = &p;
    // Recorded now, while the poses are those the compound was built with.
    recordParts(p, solids);

    // Bullet takes zero mass to mean static, so a dynamic body gets at least 1e-4 and a kinematic
    // one exactly zero.
    float mass = p.dynamic ? std::max(rb.mass, 1e-4f) : 0.0f;
    // No motion state is given: syncProxy() writes poses into the body and writeBack() reads them
    // out.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, p.rootShape(), inertiaOf(p, mass));
    info.m_startWorldTransform = poseOf(p);
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    auto body = std::make_unique<btRigidBody>(info);
    if (!p.dynamic)
    {
        // Kinematic bodies stay active so that sleeping bodies are still tested against them.
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
    }
    p.bt = std::move(body);
    readyBody(p, rb);
    addToWorld(p);
    if (p.dynamic && !rb.useGravity)
        p.rigid()->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorldImpl::readyBody(PhysicsProxy& p, Rigidbody& rb)
{
    // Shared by new and reused bodies. It has to run before addToWorld(), because Bullet looks at
    // the gravity flag while adding the body.
    btRigidBody* body = p.rigid();
    if (!p.colliders.empty())
    {
        // A Bullet body has one friction and one restitution, so the first collider's values serve
        // for all its parts.
        body->setFriction(p.colliders.front()->friction);
        body->setRestitution(p.colliders.front()->bounciness);
    }
    // The damping factor is worked out for this step length, so it is only right for steps of that
    // size.
    float dt = owner.scene().runtime().clock().fixedDeltaTime();
    body->setDamping(bulletDamping(rb.drag, dt), bulletDamping(rb.angularDrag, dt));
    if (!p.dynamic)
        return;
    const float mass = std::max(rb.mass, 1e-4f);
    // Set again for a reused body, whose mass may have changed while it was kept.
    body->setMassProps(mass, inertiaOf(p, mass));
    body->updateInertiaTensor();
    int flags = body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    body->setFlags(rb.useGravity ? flags : flags | BT_DISABLE_WORLD_GRAVITY);
    sweepWhenFast(*body);
    // Either saved by removeProxy() during a rebuild or zero after removeBody().
    body->setLinearVelocity(toBt(rb.pendingVelocity_));
    body->setAngularVelocity(toBt(rb.pendingAngularVelocity_));
    // A kept body may have been asleep when it was set aside, so the state is forced and its rest
    // timer restarted.
    body->forceActivationState(ACTIVE_TAG);
    body->setDeactivationTime(0.0f);
}

void PhysicsWorldImpl::addToWorld(PhysicsProxy& p)
{
    // Set before adding, because the broadphase may ask OverlapFilter about new pairs at once, and
    // the filter needs the proxies.
    p.bt->setUserPointer(&p);
    int group = int(LayerMask::layerBit(p.layer));
    int mask = int(settings.collisionMask(p.layer));
    // Kinematic bodies go this way too. Only static colliders and triggers that ride no body are
    // added as fixed.
    if (btRigidBody* rb = p.rigid())
        world.addRigidBody(rb, group, mask);
    else if (p.mover)
        world.addCollisionObject(p.bt.get(), group, mask);
    else
    {
        world.addFixed(p.bt.get(), group, mask);
        p.fixed = true;
    }
}

void PhysicsWorldImpl::removeFromWorld(PhysicsProxy& p)
{
    // Tested first, since a parked body is also a rigid body but was added through addFixedBody()
    // and is in none of Bullet's arrays.
    if (p.fixed)
        world.removeFixed(p.bt.get());
    else if (btRigidBody* rb = p.rigid())
        world.removeRigidBody(rb);
    else
        world.removeCollisionObject(p.bt.get());
}

btVector3 PhysicsWorldImpl::inertiaOf(const PhysicsProxy& p, float mass) const
{
    btVector3 inertia(0, 0, 0);
    if (!p.dynamic)
        return inertia;
    // There is no shape to work it out from; a plain non-zero value still lets torque turn the
    // body.
    if (p.colliders.empty())
        return btVector3(mass, mass, mass);
    p.rootShape()->calculateLocalInertia(mass, inertia);
    return inertia;
}

// --- Impl: per step -----------------------------------------------------------

void PhysicsWorldImpl::transformChanged(Transform& t) { moved.emplace_back(t.gameObject()); }

void PhysicsWorldImpl::syncPoses()
{
    // Objects moved while syncing are heard of again (armed anew) next time.
    std::swap(moved, syncing);
    // Handles of objects destroyed since they moved give null and are skipped.
    for (const Ref<GameObject>& r : syncing)
        if (GameObject* o = r.get())
            syncObject(*o);
    syncing.clear();
}

void PhysicsWorldImpl::syncObject(GameObject& o)
{
    // The proxies standing for this object's own transform: its body's and
    // those of its colliders that are not part of a body elsewhere.
    std::vector<PhysicsProxy*>& found = scratchProxies;
    found.clear();
    auto add = [&](PhysicsProxy* p) {
        // Several components may lead to the same proxy, and a proxy standing on another object is
        // that object's to move.
        if (p && p->object == &o && std::find(found.begin(), found.end(), p) == found.end())
            found.push_back(p);
    };
    for (auto& c : o.components())
    {
        if (auto* col = dynamic_cast<Collider*>(c.get()))
            add(col->proxy_);
        else if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
            add(rb->proxy_);
    }
    // Returns without arming the watcher, so an object with no proxy of its own is not heard of
    // again until one is built.
    if (found.empty())
        return;
    o.transform().watchNextChange(this);
    for (PhysicsProxy* each : found)
    {
        PhysicsProxy& p = *each;
        // Group and mask are given when a proxy is added, so a new layer is handled by rebuilding
        // it.
        if (o.layer() != p.layer)
            markDirty(o);
        else if (p.transform->changeCount() != p.lastChange)
            syncProxy(p);
    }
}

void PhysicsWorldImpl::syncProxy(PhysicsProxy& p)
{
    p.lastChange = p.transform->changeCount();
    // Scale is baked into the shapes, so a change of it needs a rebuild, not just a new pose.
    if (!sameScale(absScale(p.transform->lossyScale()), p.scale))
    {
        markDirty(*p.object);
        return;
    }
    // A parked body is static to Bullet. Moved by hand, it must be dynamic again before it is
    // placed and woken.
    if (p.parked)
        unpark(p);
    btTransform t = poseOf(p);
    p.bt->setWorldTransform(t);
    if (btRigidBody* rb = p.rigid(); rb && p.dynamic)
    {
        // Both transforms are set, so the jump is not taken for motion, and the body is woken
        // because its old support may be gone.
        rb->setInterpolationWorldTransform(t);
        rb->activate(true);
    }
    // The constructor switched off Bullet's refresh of all boxes, so an object that moved has to
    // be refreshed here, or queries would look for it in its old place.
    world.updateSingleAabb(p.bt.get());
}

void PhysicsWorldImpl::rememberVelocities()
{
    // Runs after the last flush of the step, so the list already holds all bodies about to be
    // simulated; parked ones are not in it.
    for (PhysicsProxy* p : bodies)
        p->preStepVelocity = toHf(p->rigid()->getLinearVelocity());
}

void PhysicsWorldImpl::writeBack()
{
    for (PhysicsProxy* owned : bodies)
    {
        PhysicsProxy& p = *owned;
        // A kinematic body follows its transform, so there is nothing to copy back.
        if (!p.dynamic)
            continue;
        btRigidBody* rb = p.rigid();
        if (!rb->isActive())
        {
            // A sleeping body has not moved, so its transform is left alone. parkSleepers() looks
            // at it once the contacts are known.
            sleepers.push_back(&p);
            continue;
        }
        const btTransform& t = rb->getWorldTransform();
        // Our own write: not a move to mirror back.
        const bool armed = p.transform->watcher() == this;
        p.transform->watchNextChange(nullptr);
        p.transform->setPositionAndRotation(toHf(t.getOrigin()), toHf(t.getRotation()));
        // Marks the new pose as already known, so syncObject() does not push it back into Bullet.
        p.lastChange = p.transform->changeCount();
        // If the watcher was not armed, the object already waits in the moved list; arming it here
        // would only queue it twice.
        if (armed)
            p.transform->watchNextChange(this);
    }
}

// --- Impl: parking --------------------------------------------------------------

namespace
{
// What keeps a sleeping body it touches in the simulation.
bool blocksParking(const PhysicsProxy& other)
{
    // A riding trigger blocks as well as a mover, because its pair with the body has to stay in
    // the simulation.
    return movingNow(other) || (other.kind == ProxyKind::Trigger && other.mover);
}

} // namespace

bool PhysicsWorldImpl::involves(const ContactPair& pair, const PhysicsProxy& p)
{
    // Goes through the colliders' proxy_, so it works only as long as they still point at the
    // proxy.
    return pair.a->proxy_ == &p || pair.b->proxy_ == &p;
}

bool PhysicsWorldImpl::touchesParked(const ContactPair& pair)
{
    return (pair.a->proxy_ && pair.a->proxy_->parked) || (pair.b->proxy_ && pair.b->proxy_->parked);
}

// A level's props spend nearly all their time asleep. Bullet would still
// integrate them and walk their resting contacts every step; parked, they
// cost a step nothing until something moving comes near or they are pushed.
void PhysicsWorldImpl::parkSleepers()
{
    if (sleepers.empty())
        return;
    // sleepers holds bare pointers filled by writeBack(). No callback runs between there and here,
    // so no proxy has been removed meanwhile.
    for (PhysicsProxy* p : sleepers)
        p->parkBlocked = false;
    // Uses the pairs collectContacts() has just stored, so it has to run after it. Each side is
    // told about the other, and only the flags of sleepers are read afterwards.
    for (const ContactPair& pair : pairs)
    {
        PhysicsProxy* pa = pair.a->proxy_;
        PhysicsProxy* pb = pair.b->proxy_;
        if (!pa || !pb)
            continue;
        pa->parkBlocked = pa->parkBlocked || blocksParking(*pb);
        pb->parkBlocked = pb->parkBlocked || blocksParking(*pa);
    }
    bool any = false;
    for (PhysicsProxy* p : sleepers)
        if (!p->parkBlocked && !p->parked)
        {
            park(*p);
            any = true;
        }
    sleepers.clear();
    if (!any)
        return;
    // Parked pairs yield no contacts in later steps. Left in pairs they would look ended and send
    // exits, so they are set aside; the rest keep their sorted order.
    std::vector<ContactPair> live;
    live.reserve(pairs.size());
    for (ContactPair& pair : pairs)
        (touchesParked(pair) ? parkedPairs : live).push_back(std::move(pair));
    pairs = std::move(live);
}

void PhysicsWorldImpl::park(PhysicsProxy& p)
{
    btRigidBody* rb = p.rigid();
    // Taken out and added again, because Bullet decides at the time of adding which lists a body
    // belongs to.
    world.removeRigidBody(rb);
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->clearForces();
    rb->setMassProps(0.0f, btVector3(0, 0, 0)); // static to Bullet
    p.parked = true;
    p.fixed = true;
    // Before it is back in the broadphase: the pairs found now see it parked.
    world.addFixedBody(rb, int(LayerMask::layerBit(p.layer)), int(settings.collisionMask(p.layer)));
    // Parked bodies leave the per-step list; the last entry takes the slot.
    PhysicsProxy* last = bodies.back();
    bodies[size_t(p.bodySlot)] = last;
    last->bodySlot = p.bodySlot;
    bodies.pop_back();
    p.bodySlot = -1;
}

void PhysicsWorldImpl::unpark(PhysicsProxy& p)
{
    btRigidBody* rb = p.rigid();
    // Undoes park() in reverse: out of the broadphase, flags cleared so addToWorld() treats it as
    // an ordinary body, and mass restored.
    world.removeFixed(rb);
    p.parked = false;
    p.fixed = false;
    // park() set the mass to zero, so it is read again from the component, with the same lower
    // limit as when built.
    const float mass = std::max(p.body->mass, 1e-4f);
    rb->setMassProps(mass, inertiaOf(p, mass));
    rb->updateInertiaTensor();
    // Awake before it is back in the broadphase: parked bodies it meets there wake too.
    rb->activate(true);
    addToWorld(p);
    // Back in the per-step list, so its velocity is remembered and its pose written back again.
    p.bodySlot = int(bodies.size());
    bodies.push_back(&p);
    restoreParkedPairs(p);
}

void PhysicsWorldImpl::wakeCalled()
{
    if (wakeCalls.empty())
        return;
    // Unparking finds new pairs, which may call for more.
    std::vector<Ref<Rigidbody>> calls = std::move(wakeCalls);
    // Unparking adds bodies, which may append to wakeCalls through the filter. The list is moved
    // out first, and the new calls wait for the next step.
    wakeCalls.clear();
    // A body may have been called several times, destroyed or already woken; the tests skip those.
    for (const Ref<Rigidbody>& r : calls)
        if (Rigidbody* b = r.get(); b && b->proxy_ && b->proxy_->parked)
            unpark(*b->proxy_);
}

// Back among the live pairs: the next step measures them afresh, and a touch
// that is no longer there ends with its exit.
void PhysicsWorldImpl::restoreParkedPairs(const PhysicsProxy& p)
{
    // Pairs without p stay in front in their old order, and those with p gather behind the
    // returned position.
    auto kept = std::stable_partition(parkedPairs.begin(), parkedPairs.end(),
                                      [&](const ContactPair& pair) { return !involves(pair, p); });
    if (kept == parkedPairs.end())
        return;
    for (auto it = kept; it != parkedPairs.end(); ++it)
    {
        it->resting = true;
        pairs.push_back(std::move(*it));
    }
    parkedPairs.erase(kept, parkedPairs.end());
    // pairs has to stay sorted: carriesOver() searches it by halves and queueEvents() walks it as
    // a merge.
    std::sort(pairs.begin(), pairs.end());
}

// A touch found this step with a parked body in it (something moving reached
// it before it wakes) is the parked touch going on, not a new one.
void PhysicsWorldImpl::adoptParkedPairs(std::vector<ContactPair>& now)
{
    if (parkedPairs.empty())
        return;
    bool adopted = false;
    for (const ContactPair& fresh : now)
    {
        if (!touchesParked(fresh))
            continue;
        auto it = std::find_if(parkedPairs.begin(), parkedPairs.end(),
                               [&](const ContactPair& pair) { return pair.sameKey(fresh); });
        if (it == parkedPairs.end())
            continue;
        // The old record joins the last step's pairs, so queueEvents() finds the key on both sides
        // and sends no second enter.
        pairs.push_back(std::move(*it));
        parkedPairs.erase(it);
        adopted = true;
    }
    if (adopted)
        std::sort(pairs.begin(), pairs.end());
}

// --- Impl: contacts -----------------------------------------------------------

namespace
{
// A dynamic body Bullet is still simulating.
bool awake(const PhysicsProxy* p) { return p->dynamic && p->bt->isActive(); }

struct ColliderPairHash
{
    size_t operator()(const std::pair<const Collider*, const Collider*>& k) const
    {
        // (a, b) and (b, a) hash differently, so callers put the lower pointer first.
        return std::hash<const void*>()(k.first) * 31u + std::hash<const void*>()(k.second);
    }
};
} // namespace

// Whether a manifold between objects that are all asleep or static holds
// only pairs the last step had; they are marked in `carried`. Such a touch
// sends nothing, so it is carried over as it was. False when a pair is new
// (its enter needs the full contacts).
bool PhysicsWorldImpl::carriesOver(const btPersistentManifold& m, const PhysicsProxy& p0, const PhysicsProxy& p1,
                                   std::vector<char>& carried) const
{
    // Bullet holds at most this many points in a manifold, and one point adds at most one entry.
    size_t found[MANIFOLD_CACHE_SIZE];
    int count = 0;
    Collider* lastA = nullptr;
    Collider* lastB = nullptr;
    for (int j = 0; j < m.getNumContacts(); ++j)
    {
        const btManifoldPoint& pt = m.getContactPoint(j);
        if (pt.getDistance() > TouchDistance)
            continue;
        Collider* c0 = p0.colliderAt(pt.m_index0);
        Collider* c1 = p1.colliderAt(pt.m_index1);
        if (!c0 || !c1 || !c0->alive() || !c1->alive())
            continue;
        // Pairs are keyed with the lower pointer first, so a touch has the same key whichever body
        // Bullet lists first.
        Collider* a = std::min(c0, c1);
        Collider* b = std::max(c0, c1);
        // Neighbouring points mostly belong to the same two colliders, so the search is not
        // repeated for them.
        if (a == lastA && b == lastB)
            continue;
        lastA = a;
        lastB = b;
        auto it = std::lower_bound(pairs.begin(), pairs.end(), std::make_pair(a, b),
                                   [](const ContactPair& p, const std::pair<Collider*, Collider*>& k) {
                                       return p.a != k.first ? p.a < k.first : p.b < k.second;
                                   });
        if (it == pairs.end() || it->a != a || it->b != b)
            return false;
        found[count++] = size_t(it - pairs.begin());
    }
    // Marked only when every touching pair was found. Had one been new, the function would have
    // returned without leaving marks.
    for (int k = 0; k < count; ++k)
        carried[found[k]] = 1;
    return true;
}

void PhysicsWorldImpl::collectContacts()
{
    // Gathers the touching collider pairs of this step from Bullet's manifolds, one entry per pair
    // with all its contacts, then compares them with the last step's pairs to queue events.
    std::vector<ContactPair> now;
    std::unordered_map<std::pair<const Collider*, const Collider*>, size_t, ColliderPairHash> index;
    now.reserve(pairs.size());
    std::vector<char> carried(pairs.size(), 0);
    int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i)
    {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        // A manifold without points only means that the boxes overlap.
        if (points == 0)
            continue;
        PhysicsProxy* p0 = proxyOf(m->getBody0());
        PhysicsProxy* p1 = proxyOf(m->getBody1());
        if (!p0 || !p1)
            continue;
        bool trigger = p0->kind == ProxyKind::Trigger || p1->kind == ProxyKind::Trigger;
        // Solid contacts count only with a dynamic body in them; a kinematic body against a wall
        // reports nothing.
        if (!trigger && !p0->dynamic && !p1->dynamic)
            continue;
        if (!trigger && !awake(p0) && !awake(p1) && carriesOver(*m, *p0, *p1, carried))
            continue;
        // A trigger needs a real overlap, while solids count as touching up to a gap of 0.01,
        // because resting bodies can sit slightly apart.
        float limit = trigger ? 0.0f : TouchDistance;
        ContactPair* last = nullptr;
        for (int j = 0; j < points; ++j)
        {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > limit)
                continue;
            Collider* c0 = p0->colliderAt(pt.m_index0);
            Collider* c1 = p1->colliderAt(pt.m_index1);
            if (!c0 || !c1 || !c0->alive() || !c1->alive())
                continue;
            bool swapped = c1 < c0;
            Collider* a = swapped ? c1 : c0;
            Collider* b = swapped ? c0 : c1;
            if (!last || last->a != a || last->b != b)
            {
                // Found by key: a level of resting props has thousands of pairs.
                auto [slot, added] = index.try_emplace({a, b}, now.size());
                // A pair can turn up in several manifolds; its contacts are gathered in one entry.
                // The index stores positions, not pointers, because now may move as it grows.
                if (!added)
                    last = &now[slot->second];
                else
                {
                    now.push_back({});
                    last = &now.back();
                    last->a = a;
                    last->b = b;
                    last->refA = Ref<Collider>(a);
                    last->refB = Ref<Collider>(b);
                    last->trigger = trigger;
                    last->resting = !awake(p0) && !awake(p1);
                    PhysicsProxy* pa = swapped ? p1 : p0;
                    PhysicsProxy* pb = swapped ? p0 : p1;
                    // Velocity of b as seen from a; flipped() turns it round for b.
                    last->forA.relativeVelocity = velocityOf(pb) - velocityOf(pa);
                }
            }
            // Triggers only report that something is there, so one point inside the limit is
            // enough and no contacts are stored.
            if (trigger)
                continue;
            // normalWorldOnB points from body 1 towards body 0.
            Vec3 n = toHf(pt.m_normalWorldOnB);
            // The stored normal points towards a. If a is Bullet's body 1, the normal is the wrong
            // way round for that.
            if (swapped)
                n = -n;
            ContactPoint cp{toHf(pt.getPositionWorldOnB()), n, pt.getDistance(), pt.getAppliedImpulse()};
            last->forA.contacts.push_back(cp);
            last->forA.impulse += n * pt.getAppliedImpulse();
        }
    }
    std::sort(now.begin(), now.end());
    adoptParkedPairs(now);
    // Carried-over pairs keep their last contacts: a resting touch sends
    // none, and it is measured afresh once something in it wakes. They are
    // in order already.
    const size_t fresh = now.size();
    for (size_t k = 0; k < pairs.size(); ++k)
    {
        if (!carried[k] || index.count({pairs[k].a, pairs[k].b}))
            continue;
        now.push_back(std::move(pairs[k])); // its key stays for the comparison
        now.back().resting = true;
    }
    // Both runs are in order, the fresh pairs in front and the carried ones behind, so one merge
    // sorts the whole.
    std::inplace_merge(now.begin(), now.begin() + std::ptrdiff_t(fresh), now.end());
    // Compares with the last step's pairs, so it has to come before they are replaced below.
    queueEvents(now);
    pairs = std::move(now);
}

namespace
{
Collision flipped(const Collision& c)
{
    Collision out = c;
    // The other side sees the same touch, so points, separations and impulse sizes stay, and all
    // directions are reversed.
    for (auto& p : out.contacts)
        p.normal = -p.normal;
    out.impulse = -c.impulse;
    out.relativeVelocity = -c.relativeVelocity;
    return out;
}

void fillSides(Collision& c, const Ref<Collider>& self, const Ref<Collider>& other)
{
    c.thisCollider = self;
    c.collider = other;
    // If the other collider is gone, rigidbody stays empty.
    if (Collider* o = other.get())
        c.rigidbody = Ref<Rigidbody>(o->attachedRigidbody());
}
} // namespace

void PhysicsWorldImpl::queueEvents(const std::vector<ContactPair>& now)
{
    auto emit = [&](const ContactPair& p, ContactEvent trig, ContactEvent coll, bool withContacts) {
        // A pair gives two events, one for each collider as receiver. Trigger events have no
        // collision data, which the index -1 stands for.
        ContactEvent type = p.trigger ? trig : coll;
        int ia = -1, ib = -1;
        if (!p.trigger)
        {
            // An exit has no contacts to report, so it carries only who touched whom.
            Collision forA = withContacts ? p.forA : Collision{};
            Collision forB = withContacts ? flipped(p.forA) : Collision{};
            fillSides(forA, p.refA, p.refB);
            fillSides(forB, p.refB, p.refA);
            ia = int(collisions.size());
            collisions.push_back(std::move(forA));
            ib = int(collisions.size());
            collisions.push_back(std::move(forB));
        }
        events.push_back({type, p.refA, p.b, ia});
        events.push_back({type, p.refB, p.a, ib});
    };
    // Walks both sorted lists side by side: a key only in the old list ends, one only in the new
    // list begins, one in both goes on. Old {1, 3} and new {3, 4} give an exit for 1, a stay for 3
    // and an enter for 4.
    size_t i = 0, j = 0;
    while (i < pairs.size() || j < now.size())
    {
        if (j == now.size() || (i < pairs.size() && pairs[i] < now[j]))
        {
            emit(pairs[i++], ContactEvent::TriggerExit, ContactEvent::CollisionExit, false);
        }
        else if (i == pairs.size() || now[j] < pairs[i])
        {
            emit(now[j++], ContactEvent::TriggerEnter, ContactEvent::CollisionEnter, true);
        }
        else
        {
            // Solid pairs at rest send no stay events; triggers go on sending them.
            if (now[j].trigger || !now[j].resting)
                emit(now[j], ContactEvent::TriggerStay, ContactEvent::CollisionStay, true);
            ++i;
            ++j;
        }
    }
}

void PhysicsWorldImpl::deliverEvents()
{
    // A callback may end up here again, for example by disabling a collider. The inner call
    // returns, and the outer loop delivers the added events because it reads the size each time
    // round.
    if (delivering)
        return;
    delivering = true;
    // Callbacks may add events (a deactivation sends exits); they run in turn.
    for (size_t i = 0; i < events.size(); ++i)
    {
        // Copied, since callbacks may append to events and move its storage.
        PendingEvent e = events[i];
        Collider* self = e.self.get();
        Collider* other = e.other;
        if (!self || !other)
            continue;
        GameObject& o = self->gameObject();
        // A copy: callbacks may queue more and move the array.
        Collision col;
        if (e.collision >= 0)
            col = collisions[size_t(e.collision)];
        // Walked by index with the size read anew, because a callback may add or remove
        // components.
        for (size_t k = 0; k < o.components().size(); ++k)
        {
            // An earlier callback may have destroyed or switched off the object; its remaining
            // components then hear nothing of this event.
            if (!o.alive() || !o.activeInHierarchy())
                break;
            Component* c = o.components()[k].get();
            if (!c->alive())
                continue;
            switch (e.type)
            {
            case ContactEvent::TriggerEnter: c->onTriggerEnter(*other); break;
            case ContactEvent::TriggerStay: c->onTriggerStay(*other); break;
            case ContactEvent::TriggerExit: c->onTriggerExit(*other); break;
            case ContactEvent::CollisionEnter: c->onCollisionEnter(col); break;
            case ContactEvent::CollisionStay: c->onCollisionStay(col); break;
            case ContactEvent::CollisionExit: c->onCollisionExit(col); break;
            }
        }
    }
    // Cleared only at the end, since events refer to collisions by index until the last one is
    // delivered.
    events.clear();
    collisions.clear();
    delivering = false;
}

// --- Impl: queries ------------------------------------------------------------

bool PhysicsWorldImpl::ignoring(const PhysicsProxy& a, const PhysicsProxy& b) const
{
    // Only a's lists are searched, because ignoreCollision() writes the entry on both sides. One
    // ignored collider on each side is enough to match the two whole proxies.
    for (Collider* ca : a.colliders)
        for (const Ref<Collider>& r : ca->ignoredColliders())
            if (Collider* other = r.get())
                if (std::find(b.colliders.begin(), b.colliders.end(), other) != b.colliders.end())
                    return true;
    return false;
}

bool PhysicsWorldImpl::acceptsTriggers(QueryTriggerInteraction q) const
{
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && settings.queriesHitTriggers());
}

bool PhysicsWorldImpl::queryAccepts(const btCollisionObject* o, int part, uint32_t mask, bool triggers,
                                    const QueryIgnore& ignore) const
{
    // The finer of two tests: needsCollision() turns away whole proxies, while this one also knows
    // which part of a compound was hit.
    PhysicsProxy* p = proxyOf(o);
    if (!p || !(LayerMask::layerBit(p->layer) & mask))
        return false;
    if (p->kind == ProxyKind::Trigger && !triggers)
        return false;
    if (ignoresWhole(*p, ignore))
        return false;
    Collider* c = p->colliderAt(part);
    // ignore.collider can be one part of a body, so it is compared here and the body's other
    // colliders still count.
    return c && c->alive() && c != ignore.collider;
}

void PhysicsWorldImpl::fillHit(RaycastHit& out, const btCollisionObject* o, int part, int triangle, Vec3 point,
                               Vec3 normal, float distance) const
{
    // Expects an object and part that queryAccepts() has passed; neither pointer is tested again.
    PhysicsProxy* p = proxyOf(o);
    Collider* c = p->colliderAt(part);
    out.point = point;
    out.normal = normal;
    out.distance = distance;
    out.triangleIndex = triangle;
    out.collider = Ref<Collider>(c);
    // A body's proxy knows its component directly. Other colliders are looked up, so a trigger
    // riding a body still reports that body.
    out.rigidbody = Ref<Rigidbody>(p->kind == ProxyKind::Body ? p->body : c->attachedRigidbody());
}

namespace
{
// Splits Bullet's shape info into (compound child, mesh triangle).
void shapeParts(const PhysicsProxy* p, const btCollisionWorld::LocalShapeInfo* info, int& part, int& triangle)
{
    part = -1;
    triangle = -1;
    if (!info || !p)
        return;
    // Bullet uses the same field for the child of a compound and the triangle of a mesh. A
    // heightfield is neither to the proxy, so its hits keep -1 for both.
    if (p->compound)
        part = info->m_triangleIndex;
    else if (p->meshArray)
        triangle = info->m_triangleIndex;
}

struct RayCallback : btCollisionWorld::RayResultCallback
{
    const PhysicsWorldImpl* impl;
    uint32_t mask;
    bool triggers;
    bool all;
    QueryIgnore ignore;
    struct Hit
    {
        float fraction;
        const btCollisionObject* object;
        int part;
        int triangle;
        btVector3 normal;
    };
    std::vector<Hit> hits; // every hit, when `all`
    Hit closest{};         // otherwise the nearest: a ray that hits allocates nothing
    bool hasClosest = false;

    RayCallback(const PhysicsWorldImpl* i, uint32_t m, bool t, bool a, QueryIgnore ig)
        : impl(i), mask(m), triggers(t), all(a), ignore(ig)
    {}

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        // Runs before any shape is tested, so whole proxies are turned away at little cost.
        if (!(uint32_t(proxy->m_collisionFilterGroup) & mask))
            return false;
        PhysicsProxy* p = proxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return p && (triggers || p->kind != ProxyKind::Trigger) && !ignoresWhole(*p, ignore);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override
    {
        int part, triangle;
        PhysicsProxy* p = proxyOf(r.m_collisionObject);
        shapeParts(p, r.m_localShapeInfo, part, triangle);
        // Returning the fraction unchanged leaves the ray as long as it was, so things behind a
        // refused hit are still found.
        if (!impl->queryAccepts(r.m_collisionObject, part, mask, triggers, ignore))
            return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Hit h{float(r.m_hitFraction), r.m_collisionObject, part, triangle, n};
        if (all)
            hits.push_back(h);
        else
        {
            closest = h;
            hasClosest = true;
            m_closestHitFraction = r.m_hitFraction;
        }
        m_collisionObject = r.m_collisionObject;
        // Bullet cuts the ray at the returned fraction. For a nearest hit that discards what lies
        // further away; for all hits it stays at full length.
        return all ? m_closestHitFraction : r.m_hitFraction;
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback
{
    const PhysicsWorldImpl* impl;
    uint32_t mask;
    bool triggers;
    const Collider* self = nullptr; // the sweeping controller: itself and what it ignores
    QueryIgnore ignore;
    btVector3 direction;
    // A sphere cast leaves out what it overlaps at its start; the controller's sweep() turns this
    // off.
    bool skipStartOverlap = true;
    bool found = false;
    float fraction = 1.0f;
    const btCollisionObject* object = nullptr;
    int part = -1;
    int triangle = -1;
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        if (!(uint32_t(proxy->m_collisionFilterGroup) & mask))
            return false;
        PhysicsProxy* p = proxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!p || (!triggers && p->kind == ProxyKind::Trigger) || ignoresWhole(*p, ignore))
            return false;
        if (self)
        {
            // The sweeping controller starts inside its own capsule, which would block it at once.
            if (std::find(p->colliders.begin(), p->colliders.end(), self) != p->colliders.end())
                return false;
            // The sweep does not pass through OverlapFilter, so the controller's ignored colliders
            // are left out here.
            for (const Ref<Collider>& r : self->ignoredColliders())
                if (Collider* c = r.get())
                    if (std::find(p->colliders.begin(), p->colliders.end(), c) != p->colliders.end())
                        return false;
        }
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        int pt, tri;
        PhysicsProxy* p = proxyOf(r.m_hitCollisionObject);
        shapeParts(p, r.m_localShapeInfo, pt, tri);
        if (!impl->queryAccepts(r.m_hitCollisionObject, pt, mask, triggers, ignore))
            return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 1e-12f)
            n.normalize();
        // Turned to face against the motion, whichever side Bullet took it from.
        if (n.dot(direction) > 0)
            n = -n;
        // The fraction is returned as it was, so the sweep goes on to what lies beyond the start
        // overlap.
        if (r.m_hitFraction <= 0.0f && skipStartOverlap)
            return m_closestHitFraction;
        if (r.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
        found = true;
        fraction = r.m_hitFraction;
        m_closestHitFraction = r.m_hitFraction;
        object = r.m_hitCollisionObject;
        part = pt;
        triangle = tri;
        normal = n;
        // In world space in spite of its name; Bullet's own closest-hit callback uses it as such.
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback
{
    const PhysicsWorldImpl* impl;
    const btCollisionObject* query;
    uint32_t mask;
    bool triggers;
    bool firstOnly;
    QueryIgnore ignore;
    std::vector<Collider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        if (proxy->m_clientObject == query)
            return true;
        if (!(uint32_t(proxy->m_collisionFilterGroup) & mask))
            return false;
        PhysicsProxy* p = proxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        // With firstOnly the remaining objects are turned away once one collider is found.
        return p && (triggers || p->kind != ProxyKind::Trigger) && !ignoresWhole(*p, ignore) &&
               !(firstOnly && !found.empty());
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override
    {
        // Bullet also reports points with a small gap between the shapes; these are no overlap.
        if (cp.getDistance() > 0.0f)
            return 0;
        // The query object can come in either place, so the other one is picked out by comparison.
        bool first = w0->getCollisionObject() == query;
        const btCollisionObject* other = first ? w1->getCollisionObject() : w0->getCollisionObject();
        int index = first ? index1 : index0;
        PhysicsProxy* p = proxyOf(other);
        if (!p)
            return 0;
        int part = p->compound ? index : -1;
        if (!impl->queryAccepts(other, part, mask, triggers, ignore))
            return 0;
        Collider* c = p->colliderAt(part);
        // A collider may yield several points but is listed once.
        if (std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
};
} // namespace

SweepHit PhysicsWorldImpl::sweep(const btConvexShape& shape, Vec3 from, Vec3 to, const Collider* self,
                                 uint32_t mask) const
{
    SweepCallback cb;
    cb.impl = this;
    cb.mask = mask;
    // Triggers never block a controller.
    cb.triggers = false;
    cb.self = self;
    // Not normalized, as only the sign of its dot product with the normal is used.
    cb.direction = toBt(to - from);
    // A controller already pressed into something must learn of it, so hits at fraction 0 count
    // here.
    cb.skipStartOverlap = false;
    world.convexSweepTest(&shape, toBt(from, Quat::identity()), toBt(to, Quat::identity()), cb, 0.0f);
    SweepHit out;
    if (!cb.found)
        return out;
    out.hit = true;
    out.fraction = cb.fraction;
    out.normal = toHf(cb.normal);
    out.point = toHf(cb.point);
    out.collider = proxyOf(cb.object)->colliderAt(cb.part);
    return out;
}

// --- PhysicsWorld -------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(&scene), impl_(std::make_unique<PhysicsWorldImpl>(*this, Physics::of(scene.runtime())))
{}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::fixedStep()
{
    PhysicsWorldImpl& w = *impl_;
    w.applySettings();
    // Bodies called during the last step wake first, so they take part in this one.
    w.wakeCalled();
    // New and changed objects are built before poses are read. syncPoses() may mark more for a
    // changed scale or layer, hence the second flush.
    w.flush();
    w.syncPoses();
    w.flush();
    float dt = scene_->runtime().clock().fixedDeltaTime();
    w.rememberVelocities();
    // With zero substeps Bullet advances exactly once by dt and keeps no time of its own, since
    // the caller already steps at a fixed rate.
    w.world.stepSimulation(dt, 0, dt);
    w.writeBack();
    // Contacts come before parking, which needs to know what sleepers touch. Callbacks come last,
    // when lists and transforms are consistent and may be changed by them.
    w.collectContacts();
    w.parkSleepers();
    w.deliverEvents();
}

void PhysicsWorld::syncTransforms()
{
    impl_->flush();
    impl_->syncPoses();
    impl_->flush();
}

void PhysicsWorld::optimize()
{
    // Waiting objects are added first, so the broadphase trees are optimized with them included.
    syncTransforms();
    impl_->broadphase.optimize();
}

int PhysicsWorld::bodyCount() const
{
    int n = 0;
    // Counts proxies, because the bodies list lacks the parked ones.
    for (auto& p : impl_->proxies)
        n += p->kind == ProxyKind::Body;
    return n;
}

// Returns a copy, so callers can enable and disable colliders while they go through it.
std::vector<Collider*> PhysicsWorld::colliders() const { return impl_->registry; }

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction triggers, QueryIgnore ignore)
{
    impl_->flush();
    Vec3 dir = direction.normalized();
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths.
    if (dir == Vec3{} || !(maxDistance > 0.0f))
        return false;
    // Bullet needs a finite end point, so an endless ray stops at 100 km.
    float length = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    Vec3 end = origin + dir * length;
    RayCallback cb(impl_.get(), layerMask, impl_->acceptsTriggers(triggers), false, ignore);
    impl_->world.rayTest(toBt(origin), toBt(end), cb);
    if (!cb.hasClosest)
        return false;
    const auto& h = cb.closest;
    Vec3 n = toHf(h.normal).normalized();
    // The normal is made to face the ray's origin, also when a surface is hit from behind.
    if (Vec3::dot(n, dir) > 0)
        n = -n;
    // Bullet gives hits as a fraction of the ray: 0.25 on a 40 m ray is a distance of 10 m.
    impl_->fillHit(hit, h.object, h.part, h.triangle, origin + dir * (length * h.fraction), n, length * h.fraction);
    return true;
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction triggers, QueryIgnore ignore)
{
    RaycastHit hit;
    return raycast(origin, direction, hit, maxDistance, layerMask, triggers, ignore);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                 QueryTriggerInteraction triggers, QueryIgnore ignore)
{
    impl_->flush();
    std::vector<RaycastHit> out;
    Vec3 dir = direction.normalized();
    if (dir == Vec3{} || !(maxDistance > 0.0f))
        return out;
    float length = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    RayCallback cb(impl_.get(), layerMask, impl_->acceptsTriggers(triggers), true, ignore);
    impl_->world.rayTest(toBt(origin), toBt(origin + dir * length), cb);
    // Bullet reports hits in the order it visits objects, so they are sorted from near to far.
    // They are not merged by collider.
    std::sort(cb.hits.begin(), cb.hits.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
    for (const auto& h : cb.hits)
    {
        RaycastHit hit;
        Vec3 n = toHf(h.normal).normalized();
        if (Vec3::dot(n, dir) > 0)
            n = -n;
        impl_->fillHit(hit, h.object, h.part, h.triangle, origin + dir * (length * h.fraction), n, length * h.fraction);
        out.push_back(std::move(hit));
    }
    return out;
}

bool PhysicsWorld::linecast(Vec3 start, Vec3 end, RaycastHit& hit, uint32_t layerMask, QueryTriggerInteraction triggers,
                            QueryIgnore ignore)
{
    Vec3 d = end - start;
    float length = d.length();
    // Points this close give no usable direction.
    if (length < 1e-6f)
        return false;
    return raycast(start, d, hit, length, layerMask, triggers, ignore);
}

bool PhysicsWorld::linecast(Vec3 start, Vec3 end, uint32_t layerMask, QueryTriggerInteraction triggers,
                            QueryIgnore ignore)
{
    RaycastHit hit;
    return linecast(start, end, hit, layerMask, triggers, ignore);
}

bool PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                              uint32_t layerMask, QueryTriggerInteraction triggers, QueryIgnore ignore)
{
    impl_->flush();
    Vec3 dir = direction.normalized();
    if (dir == Vec3{} || !(maxDistance > 0.0f) || !(radius > 0.0f))
        return false;
    float length = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    btSphereShape sphere(radius);
    SweepCallback cb;
    cb.impl = impl_.get();
    cb.mask = layerMask;
    cb.triggers = impl_->acceptsTriggers(triggers);
    cb.ignore = ignore;
    cb.direction = toBt(dir);
    // The same orientation at both ends, as a sphere needs no turning. skipStartOverlap keeps its
    // default, so a collider the sphere starts in is not reported.
    impl_->world.convexSweepTest(&sphere, toBt(origin, Quat::identity()), toBt(origin + dir * length, Quat::identity()),
                                 cb, 0.0f);
    if (!cb.found)
        return false;
    impl_->fillHit(hit, cb.object, cb.part, cb.triangle, toHf(cb.point), toHf(cb.normal), length * cb.fraction);
    return true;
}

namespace
{
std::vector<Collider*> overlap(PhysicsWorldImpl& w, Vec3 position, float radius, uint32_t layerMask,
                               QueryTriggerInteraction triggers, QueryIgnore ignore, bool firstOnly)
{
    w.flush();
    if (!(radius > 0.0f))
        return {};
    // Sphere and query object are shared by all overlap queries of this world, so two of them must
    // not run at the same time.
    w.querySphere.setUnscaledRadius(radius);
    w.queryObject.setWorldTransform(toBt(position, Quat::identity()));
    OverlapCallback cb;
    cb.impl = &w;
    cb.query = &w.queryObject;
    cb.mask = layerMask;
    cb.triggers = w.acceptsTriggers(triggers);
    cb.firstOnly = firstOnly;
    cb.ignore = ignore;
    w.world.contactTest(&w.queryObject, cb);
    return std::move(cb.found);
}
} // namespace

std::vector<Ref<Collider>> PhysicsWorld::overlapSphere(Vec3 position, float radius, uint32_t layerMask,
                                                       QueryTriggerInteraction triggers, QueryIgnore ignore)
{
    std::vector<Ref<Collider>> out;
    for (Collider* c : overlap(*impl_, position, radius, layerMask, triggers, ignore, false))
        out.emplace_back(c);
    return out;
}

bool PhysicsWorld::checkSphere(Vec3 position, float radius, uint32_t layerMask, QueryTriggerInteraction triggers,
                               QueryIgnore ignore)
{
    return !overlap(*impl_, position, radius, layerMask, triggers, ignore, true).empty();
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore)
{
    auto set = [ignore](Collider& self, Collider& other) {
        auto& list = self.ignored_;
        // Removes an older entry and any dead handles first, so repeated calls neither add
        // duplicates nor let the list grow.
        list.erase(
            std::remove_if(list.begin(), list.end(), [&](const Ref<Collider>& r) { return !r || r.get() == &other; }),
            list.end());
        if (ignore)
            list.emplace_back(other);
    };
    set(a, b);
    set(b, a);
    if (ignore)
        impl_->anyIgnores = true;
    // Brings the proxies up to date, as the pair is looked up through them.
    impl_->flush();
    PhysicsProxy* pa = a.proxy_;
    PhysicsProxy* pb = b.proxy_;
    if (ignore && pa && pb && pa != pb)
    {
        // The filter is asked only as pairs form, so a pair that already exists has to be taken
        // out by hand.
        btBroadphaseProxy* ha = pa->bt->getBroadphaseHandle();
        btBroadphaseProxy* hb = pb->bt->getBroadphaseHandle();
        if (ha && hb)
            impl_->broadphase.getOverlappingPairCache()->removeOverlappingPair(ha, hb, &impl_->dispatcher);
    }
    if (!ignore && pa)
        impl_->markDirty(a.gameObject()); // re-added so the broadphase finds the pair again
}

bool PhysicsWorld::isIgnoringCollision(const Collider& a, const Collider& b) const
{
    // One list is enough, since both sides are written together.
    for (const Ref<Collider>& r : a.ignored_)
        if (r.get() == &b)
            return true;
    return false;
}

// --- Component side -----------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c)
{
    c.world_ = this;
    // Remembers its place so that removal needs no search. No proxy exists until the next flush.
    c.registryIndex_ = int(impl_->registry.size());
    impl_->registry.push_back(&c);
    impl_->markDirty(c.gameObject());
}

void PhysicsWorld::removeCollider(Collider& c)
{
    PhysicsWorldImpl& w = *impl_;
    // Comes before the pairs are searched: removing a parked proxy moves its pairs back among the
    // live ones.
    if (c.proxy_)
        w.removeProxy(*c.proxy_, true);
    // Checks that the slot still holds this collider, so a second removal does not take out
    // another one.
    if (c.registryIndex_ >= 0 && size_t(c.registryIndex_) < w.registry.size() &&
        w.registry[size_t(c.registryIndex_)] == &c)
    {
        Collider* last = w.registry.back();
        w.registry[size_t(c.registryIndex_)] = last;
        last->registryIndex_ = c.registryIndex_;
        w.registry.pop_back();
    }
    c.registryIndex_ = -1;
    c.world_ = nullptr;
    // Whatever touched it hears an exit now, while it still exists.
    std::vector<ContactPair> remaining;
    std::vector<ContactPair> gone;
    // Both halves keep their sorted order; pairs still parked with this collider in them are added
    // to gone below.
    for (auto& p : w.pairs)
        (p.a == &c || p.b == &c ? gone : remaining).push_back(std::move(p));
    w.pairs = std::move(remaining);
    auto parkedEnd = std::stable_partition(w.parkedPairs.begin(), w.parkedPairs.end(),
                                           [&](const ContactPair& p) { return p.a != &c && p.b != &c; });
    std::move(parkedEnd, w.parkedPairs.end(), std::back_inserter(gone));
    w.parkedPairs.erase(parkedEnd, w.parkedPairs.end());
    std::sort(gone.begin(), gone.end());
    if (!gone.empty())
    {
        // queueEvents() compares the member pairs with its argument, so the ended pairs are put in
        // its place and set against an empty list, which yields exits only. The rest go back
        // before callbacks run, as those may remove further colliders.
        std::vector<ContactPair> saved = std::move(w.pairs);
        w.pairs = std::move(gone);
        w.queueEvents({});
        w.pairs = std::move(saved);
        w.deliverEvents();
    }
    // Others on the object (a body losing a collider) are rebuilt.
    w.markDirty(c.gameObject());
}

void PhysicsWorld::colliderChanged(Collider& c) { impl_->markDirty(c.gameObject()); }

void PhysicsWorld::addBody(Rigidbody& b)
{
    b.world_ = this;
    impl_->markDirty(b.gameObject());
}

void PhysicsWorld::removeBody(Rigidbody& b)
{
    // removeProxy() saves the body's velocity in the component, so zeroing it has to come
    // afterwards.
    if (b.proxy_)
        impl_->removeProxy(*b.proxy_, true);
    // Enabled again, it starts at rest.
    b.pendingVelocity_ = b.pendingAngularVelocity_ = {};
    b.world_ = nullptr;
    impl_->markDirty(b.gameObject());
}

void PhysicsWorld::bodyChanged(Rigidbody& b) { impl_->markDirty(b.gameObject()); }

void PhysicsWorld::drawDebug(DebugLineSink& sink) const
{
    impl_->flush();
    std::vector<Vec3> verts;
    std::vector<int> idx;
    for (auto& p : impl_->proxies)
    {
        // Static colliders are grey, triggers green, controllers cyan, awake dynamic bodies
        // yellow, and sleeping or kinematic ones blue.
        Color color = Color::gray();
        if (p->kind == ProxyKind::Trigger)
            color = Color::green();
        else if (p->kind == ProxyKind::Controller)
            color = Color(0.0f, 1.0f, 1.0f);
        else if (p->kind == ProxyKind::Body)
            color = p->dynamic && p->rigid()->isActive() ? Color::yellow() : Color::blue();
        for (Collider* c : p->colliders)
        {
            verts.clear();
            idx.clear();
            c->appendTriangles(verts, idx);
            // Draws each triangle's outline by itself, so an edge shared by two triangles is sent
            // twice.
            for (size_t t = 0; t + 2 < idx.size(); t += 3)
            {
                Vec3 a = verts[size_t(idx[t])], b = verts[size_t(idx[t + 1])], d = verts[size_t(idx[t + 2])];
                sink.line(a, b, color);
                sink.line(b, d, color);
                sink.line(d, a, color);
            }
        }
    }
}

} // namespace hf

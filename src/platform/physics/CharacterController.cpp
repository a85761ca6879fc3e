/*
 * Moves an upright capsule by sweeping it through the physics world, sliding along walls, climbing
 * steps and landing on ground. move() first pushes the capsule out of overlaps if it was
 * teleported or resized, then tries the motion lifted by the step offset, and repeats it flat when
 * the lift was no real step. The chosen result goes to the transform and the physics object
 * together, and hit callbacks come last. Whether the previous move ended grounded decides if the
 * next may step.
 */
#include "platform/physics/CharacterController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld_local.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace hf
{

namespace
{
// Selects how slide() treats a contact: sides slide and may block, up slides along ceilings, down
// stops at the first touch.
enum class Pass
{
    Side,
    Up,
    Down,
};

// Bounds the work in corners, where each slide may run into the next surface.
constexpr int MaxSlides = 4;

// Pushes the capsule out of whatever it overlaps (after a teleport or a
// change of size), a few rounds, deepest overlap first.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback
{
    const btCollisionObject* self;
    const Collider* controller;
    uint32_t mask;
    // Starts at zero, so contacts that are merely near, with a positive distance, are passed over.
    float deepest = 0.0f;
    btVector3 push{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        if (!(uint32_t(proxy->m_collisionFilterGroup) & mask))
            return false;
        PhysicsProxy* p = proxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!p || p->kind == ProxyKind::Trigger || p->bt.get() == self)
            return false;
        // One ignored collider rules out the whole proxy that carries it.
        for (const Ref<Collider>& r : controller->ignoredColliders())
            if (Collider* c = r.get())
                if (std::find(p->colliders.begin(), p->colliders.end(), c) != p->colliders.end())
                    return false;
        return true;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        float d = cp.getDistance();
        if (d < deepest)
        {
            deepest = d;
            // normalWorldOnB points from the second object towards the first.
            push = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        }
        return 0;
    }
};
} // namespace

ColliderShape CharacterController::shape() const
{
    ColliderShape d;
    d.kind = ColliderShape::Kind::Capsule;
    d.radius = std::max(radius, 1e-3f);
    d.height = std::max(height, 2.0f * d.radius);
    d.axis = 1;
    return d;
}

void CharacterController::onEnable()
{
    // Set on enabling, because the capsule may appear inside something; the next move() resolves
    // it.
    needsRecovery_ = true;
    Collider::onEnable();
}

void CharacterController::setHeight(float h)
{
    height = h;
    needsRecovery_ = true;
    shapeChanged();
}

void CharacterController::setRadius(float r)
{
    radius = r;
    needsRecovery_ = true;
    shapeChanged();
}

// Takes a horizontal speed and ignores its y. Gravity adds one frame's fall, g × dt²: at 9.81 and
// 0.02 s that is about 4 mm down. The fall speed does not build up between calls.
bool CharacterController::simpleMove(Vec3 speed)
{
    float dt = time().deltaTime();
    move(Vec3{speed.x, 0.0f, speed.z} * dt + Physics::of(runtime()).gravity() * (dt * dt));
    return isGrounded();
}

CollisionFlags CharacterController::move(Vec3 motion)
{
    PhysicsWorld* world = this->world();
    // Flushed before the proxy is looked up, so the lookup sees the world after pending work.
    if (world)
        world->impl().flush();
    PhysicsProxy* proxy = proxyOf_();
    if (!world || !proxy)
    {
        Log::warning("CharacterController.Move called on inactive controller '" + gameObject().name() + "'");
        return CollisionNone;
    }
    // Too short to act on: nothing moves and the flags of the last real move are returned.
    if (motion.length() < minMoveDistance)
        return flags_;
    PhysicsWorldImpl& w = world->impl();
    const auto& capsule = *static_cast<const btConvexShape*>(proxy->rootShape());
    const uint32_t mask = w.settings.collisionMask(proxy->layer);
    const float r = std::max(radius, 1e-3f);
    const float halfHeight = std::max(height, 2.0f * r) * 0.5f;
    const float skin = std::max(skinWidth, 1e-3f);
    // Compared with the normal's y: a limit of 45 degrees gives 0.707, and flatter ground has a
    // larger y.
    const float cosLimit = std::cos(Mathf::clamp(slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);
    auto walkable = [&](Vec3 n) { return n.y >= cosLimit - 1e-4f; };

    const Vec3 start = transform().position() + center;
    Vec3 pos = start;
    // Recovery costs contact tests, so it runs only if something else moved the transform, the
    // shape changed, or the physics proxy is a new one.
    if (transform().changeCount() != proxy->lastChange || needsRecovery_ || proxy != lastProxy_)
    {
        pos = recover(pos, mask);
        needsRecovery_ = false;
        lastProxy_ = proxy;
    }
    // Both attempts of run() start from here, and step heights are measured from the foot below
    // it: a centre at 1.0 with half height 1.0 puts the foot at 0.
    const Vec3 base = pos;
    const float footStart = base.y - halfHeight;

    std::vector<ControllerHit> hits;
    float travelled = 0.0f;
    CollisionFlags flags = CollisionNone;
    bool landed = false;
    Vec3 landPoint{};
    Vec3 landNormal{};

    auto record = [&](const SweepHit& h, Vec3 dir) {
        // Reports a collider once per attempt, at its first contact, however many slides touch it.
        for (auto& existing : hits)
            if (existing.collider.get() == h.collider)
                return;
        ControllerHit hit;
        hit.collider = Ref<Collider>(h.collider);
        hit.rigidbody = Ref<Rigidbody>(h.collider->attachedRigidbody());
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = dir;
        hit.moveLength = travelled;
        hits.push_back(std::move(hit));
    };

    // The lifted capsule touched something above the top of the unlifted one
    // (a ceiling's edge): walking flat may get further.
    bool liftCaught = false;
    auto slide = [&](Vec3 p, Vec3 delta, Pass pass) {
        Vec3 remaining = delta;
        const Vec3 intended = delta;
        for (int i = 0; i < MaxSlides; ++i)
        {
            float len = remaining.length();
            if (len < 1e-5f)
                break;
            Vec3 dir = remaining / len;
            // Sweeps further than the motion by the skin, so that surfaces just beyond the end are
            // noticed and the gap is kept.
            SweepHit h = w.sweep(capsule, p, p + dir * (len + skin), this, mask);
            if (!h.hit)
            {
                p += remaining;
                travelled += len;
                break;
            }
            // Stops a skin short of the contact: for length 1, skin 0.08 and fraction 0.5 it
            // travels 0.54 - 0.08 = 0.46. A contact already inside the skin gives 0, never a step
            // back.
            float travel = std::max(0.0f, h.fraction * (len + skin) - skin);
            p += dir * travel;
            travelled += travel;
            record(h, dir);
            remaining -= dir * travel;
            Vec3 n = h.normal;
            if (pass == Pass::Down)
            {
                flags = CollisionFlags(flags | CollisionBelow);
                landed = true;
                landPoint = h.point;
                landNormal = n;
                // It stands where it lands, also on an edge or a steep face;
                // move() decides afterwards whether a lift was a real step.
                break;
            }
            else if (pass == Pass::Up)
            {
                flags = CollisionFlags(flags | (n.y < -0.1f ? CollisionAbove : CollisionSides));
            }
            else
            {
                // Even a surface flat enough to walk on blocks as a wall when touched higher than
                // the step offset above the starting foot.
                bool aboveStep = h.point.y - footStart > stepOffset + 1e-3f;
                if (p.y > base.y + 1e-4f && h.point.y > base.y + halfHeight)
                    liftCaught = true;
                if (n.y < -0.1f)
                    flags = CollisionFlags(flags | CollisionAbove);
                if (!walkable(n) || aboveStep)
                {
                    // A wall: block horizontally, never lift.
                    n = Vec3{n.x, 0.0f, n.z}.normalized();
                    flags = CollisionFlags(flags | CollisionSides);
                    // A level surface has no horizontal normal to slide along, so the pass ends
                    // here.
                    if (n == Vec3{})
                        break;
                }
                else
                    flags = CollisionFlags(flags | CollisionBelow);
            }
            // Removes the part heading into the surface: (1, 0, 0) against the normal (-0.707, 0,
            // 0.707) leaves (0.5, 0, 0.5).
            remaining = remaining - n * Vec3::dot(remaining, n);
            // Sliding that no longer leads the intended way would make the capsule jitter in a
            // corner.
            if (Vec3::dot(remaining, intended) <= 0.0f)
                break;
        }
        return p;
    };

    const Vec3 horizontal{motion.x, 0.0f, motion.z};
    const float vertical = motion.y;
    // Clears the shared results first, so a second attempt replaces the first one's flags, hits
    // and landing completely.
    auto run = [&](bool allowStep) {
        flags = CollisionNone;
        hits.clear();
        travelled = 0.0f;
        landed = false;
        Vec3 p = base;
        float lift = 0.0f;
        if (allowStep && stepOffset > 0.0f && horizontal.sqrLength() > 1e-10f && vertical <= 1e-4f)
        {
            Vec3 raised = slide(p, Vec3::up() * stepOffset, Pass::Up);
            // The height really gained, which a ceiling can cut short. The way down takes back
            // just this much: a lift of 0.3 with a vertical motion of -0.01 goes down by 0.31.
            lift = raised.y - p.y;
            p = raised;
            flags = CollisionNone; // the lift itself reports nothing
            hits.clear();
            travelled = 0.0f;
        }
        p = slide(p, horizontal, Pass::Side);
        if (vertical > 0.0f)
        {
            p = slide(p, Vec3::up() * vertical, Pass::Up);
            // Reached only with an upward motion of at most 1e-4, as larger ones are never lifted.
            if (lift > 0.0f)
                p = slide(p, Vec3::down() * lift, Pass::Down);
        }
        else
            p = slide(p, Vec3::up() * (vertical - lift), Pass::Down);
        // Lifting and landing again must not creep upwards by the skin.
        if (lift > 0.0f && landed && p.y > base.y && p.y - base.y < skin)
            p.y = base.y;
        return p;
    };

    // Whether the ground under the capsule's axis can be stood on (a landing
    // on an edge has a slanted normal though the top is flat).
    auto walkableBelow = [&](Vec3 p) {
        btSphereShape probe(0.05f);
        // Reaches from the centre past the foot: half height 1.0 and step offset 0.3 probe 1.4
        // down.
        SweepHit h = w.sweep(probe, p, p + Vec3::down() * (halfHeight + stepOffset + 0.1f), this, mask);
        return h.hit && walkable(h.normal);
    };
    // In the air no step is taken, so a jump cannot gain height from ledges.
    pos = run(wasGrounded_);
    // A lift that ends higher than the step offset, or on a surface too
    // steep to stand on, is no step: walk again without lifting, so high
    // ledges block and steep slopes cannot be climbed in stairs.
    if (wasGrounded_ && pos.y > base.y + 1e-3f && landed)
    {
        // With the foot at 0 and a step offset of 0.3, landing on a contact at 0.35 is too high
        // and the move is repeated flat.
        bool tooHigh = landPoint.y - footStart > stepOffset + 1e-3f;
        bool steep = !walkable(landNormal) && !walkableBelow(pos);
        if (tooHigh || steep)
            pos = run(false);
    }
    else if (wasGrounded_ && liftCaught)
    {
        // Under a ceiling lower than the lift (entering a crawl space): walk
        // flat when that gets as far.
        const Vec3 lifted = pos;
        auto progress = [&](Vec3 p) { return Vec3::dot(p - base, horizontal); };
        const Vec3 flat = run(false);
        // The margin lets flat win a tie. If the lifted walk got further it is run again, because
        // the flat attempt overwrote its flags and hits.
        pos = progress(flat) + 1e-8f >= progress(lifted) ? flat : run(true);
    }

    flags_ = flags;
    wasGrounded_ = isGrounded();
    float dt = time().deltaTime();
    // Measured from base, so being pushed out of an overlap does not show up as speed.
    velocity_ = dt > 0.0f ? (pos - base) / dt : Vec3{};
    transform().setPosition(pos - center);
    // Updates the physics object at once, so that later sweeps and contact tests meet the capsule
    // at its new place.
    proxy->bt->setWorldTransform(toBt(pos, Quat::identity()));
    w.world.updateSingleAabb(proxy->bt.get());
    // Marks this write as our own; otherwise the next move() would recover as if after a teleport.
    proxy->lastChange = transform().changeCount();

    // Callbacks after the move, on weak handles: they may destroy anything.
    Ref<GameObject> self(gameObject());
    for (const ControllerHit& hit : hits)
    {
        if (!hit.collider)
            continue;
        // Walks by index and reads the size each time, since a callback may add or remove
        // components; self is tested first because the object may be gone.
        for (size_t k = 0; self && k < gameObject().components().size(); ++k)
        {
            Component* c = gameObject().components()[k].get();
            if (c->alive() && gameObject().activeInHierarchy())
                c->onControllerColliderHit(hit);
        }
    }
    // Returns the local copy, as a callback may have destroyed this controller and its flags_.
    return flags;
}

// Returns the nudged position without touching the transform; move() writes the final one. After
// four rounds it gives up and returns the last position, even if some overlap remains.
Vec3 CharacterController::recover(Vec3 pos, uint32_t mask)
{
    PhysicsProxy* proxy = proxyOf_();
    PhysicsWorldImpl& w = world()->impl();
    for (int round = 0; round < 4; ++round)
    {
        // The contact test uses the object's own transform, so each round must move it first.
        proxy->bt->setWorldTransform(toBt(pos, Quat::identity()));
        w.world.updateSingleAabb(proxy->bt.get());
        PenetrationCallback cb;
        cb.self = proxy->bt.get();
        cb.controller = this;
        cb.mask = mask;
        w.world.contactTest(proxy->bt.get(), cb);
        if (cb.deepest > -1e-4f)
            break;
        // Pushes out by the depth plus 1 mm: an overlap of 0.05 moves the capsule 0.051 along the
        // normal.
        pos += toHf(cb.push) * (-cb.deepest + 1e-3f);
    }
    return pos;
}

} // namespace hf

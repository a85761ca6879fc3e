/*
 * Registers colliders with their scene's physics world and answers questions about the shape as
 * placed in the world. Enabling hands the collider to the world, which sets world_ and builds a
 * proxy at its next flush; disabling or destroying takes it out again. Setters change a field and
 * report it, so the Bullet shape follows later, not at once. bounds() asks Bullet for its box,
 * while the triangle output builds its own low-poly surface from shape(), with the scale rules the
 * world uses for boxes, spheres and capsules.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorld_local.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

namespace hf
{

Collider::~Collider()
{
    // Null after onDisable() or once the world itself is gone, as both clear world_, so a collider
    // is not removed twice.
    if (world_)
        world_->removeCollider(*this);
}

void Collider::onEnable() { scene().system<PhysicsWorld>().addCollider(*this); }

void Collider::onDisable()
{
    if (world_)
        world_->removeCollider(*this);
}

void Collider::shapeChanged()
{
    if (world_)
        world_->colliderChanged(*this);
}

void Collider::setCenter(Vec3 c)
{
    center = c;
    shapeChanged();
}

void Collider::setIsTrigger(bool trigger)
{
    // Setting the value it already has must not cost a rebuild.
    if (isTrigger == trigger)
        return;
    isTrigger = trigger;
    shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const
{
    // A controller moves itself, so it belongs to no body even when one sits on its object or
    // above it.
    if (isController())
        return nullptr;
    // Starts at the own object and climbs; a disabled body is passed over, so one further up can
    // still claim the collider.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject().getComponents<Rigidbody>())
            if (rb->isActiveAndEnabled())
                return rb;
    return nullptr;
}

ColliderBounds Collider::bounds() const
{
    if (!world_)
        return {};
    // The flush may create, replace or remove the proxy, so proxy_ is tested only after it.
    world_->impl().flush();
    if (!proxy_)
        return {};
    btVector3 lo, hi;
    if (proxy_->compound)
    {
        // One Bullet object stands for several colliders here, so the child's own pose and box are
        // used instead of the whole compound's.
        auto* compound = static_cast<btCompoundShape*>(proxy_->rootShape());
        btTransform t = proxy_->bt->getWorldTransform() * compound->getChildTransform(childIndex_);
        compound->getChildShape(childIndex_)->getAabb(t, lo, hi);
    }
    else
        proxy_->rootShape()->getAabb(proxy_->bt->getWorldTransform(), lo, hi);
    return {toHf(lo), toHf(hi)};
}

void Collider::ignoreCollision(Collider& other, bool ignore)
{
    scene().system<PhysicsWorld>().ignoreCollision(*this, other, ignore);
}

namespace
{
void addBox(std::vector<Vec3>& v, std::vector<int>& idx, Vec3 h)
{
    int base = int(v.size());
    // The bits of i pick the signs: i = 5 (binary 101) is the corner (+x, -y, +z).
    for (int i = 0; i < 8; ++i)
        v.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    // Two triangles per face, wound outwards.
    static const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                     {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (auto& f : faces)
        for (int k : f)
            idx.push_back(base + k);
}

// A capsule (or a sphere when halfLength is 0) along y, as a low-poly hull.
void addRound(std::vector<Vec3>& v, std::vector<int>& idx, float r, float halfLength)
{
    constexpr int Sides = 8;
    constexpr int Rings = 4; // per hemisphere, pole excluded
    int base = int(v.size());
    std::vector<std::pair<float, float>> rows; // (y, radius)
    // Runs from near the pole down to the equator: with four rings, i = 4 lies at 72 degrees and i
    // = 1 at 18.
    for (int i = Rings; i >= 1; --i)
    {
        float a = float(i) / float(Rings + 1) * Mathf::Pi * 0.5f;
        rows.push_back({halfLength + r * std::sin(a), r * std::cos(a)});
    }
    // Both equator rows are kept for a sphere too; at halfLength 0 they coincide and the band
    // between them has no area.
    rows.push_back({halfLength, r});
    rows.push_back({-halfLength, r});
    for (int i = 1; i <= Rings; ++i)
    {
        float a = float(i) / float(Rings + 1) * Mathf::Pi * 0.5f;
        rows.push_back({-halfLength - r * std::sin(a), r * std::cos(a)});
    }
    v.push_back({0, halfLength + r, 0});
    for (auto [y, rr] : rows)
        for (int s = 0; s < Sides; ++s)
        {
            float a = float(s) / float(Sides) * 2.0f * Mathf::Pi;
            v.push_back({rr * std::cos(a), y, rr * std::sin(a)});
        }
    v.push_back({0, -halfLength - r, 0});
    int top = base, bottom = int(v.size()) - 1;
    int nRows = int(rows.size());
    // Vertex 0 is the top pole, hence the + 1; the modulo closes the ring, so s = 8 is s = 0
    // again.
    auto at = [&](int row, int s) { return base + 1 + row * Sides + (s % Sides); };
    for (int s = 0; s < Sides; ++s)
    {
        idx.insert(idx.end(), {top, at(0, s + 1), at(0, s)});
        idx.insert(idx.end(), {bottom, at(nRows - 1, s), at(nRows - 1, s + 1)});
    }
    for (int row = 0; row + 1 < nRows; ++row)
        for (int s = 0; s < Sides; ++s)
        {
            idx.insert(idx.end(), {at(row, s), at(row, s + 1), at(row + 1, s)});
            idx.insert(idx.end(), {at(row + 1, s), at(row, s + 1), at(row + 1, s + 1)});
        }
}
} // namespace

void Collider::appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const
{
    ColliderShape d = shape();
    size_t first = vertices.size();
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    s = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    Quat rot = isController() ? Quat::identity() : t.rotation();
    Quat local = Quat::identity();
    switch (d.kind)
    {
    case ColliderShape::Kind::Box: addBox(vertices, indices, Vec3::scale(d.halfExtents, s)); break;
    case ColliderShape::Kind::Sphere: addRound(vertices, indices, d.radius * std::max({s.x, s.y, s.z}), 0.0f); break;
    case ColliderShape::Kind::Capsule:
    {
        int axis = Mathf::clamp(d.axis, 0, 2);
        float r = d.radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        // Same rule as the Bullet capsule: height 2 and radius 0.5 leave a half length of 0.5, and
        // a height below the diameter gives a sphere.
        addRound(vertices, indices, r, std::max(0.0f, d.height * s[axis] * 0.5f - r));
        if (axis == 0)
            local = Quat::euler(0, 0, 90);
        else if (axis == 2)
            local = Quat::euler(90, 0, 0);
        break;
    }
    case ColliderShape::Kind::Mesh:
    case ColliderShape::Kind::Heightfield:
        if (!d.mesh)
            return;
        for (Vec3 p : d.mesh->vertices)
            vertices.push_back(Vec3::scale(p, s));
        for (int i = 0; i < d.mesh->triangleCount() * 3; ++i)
        {
            int k = d.mesh->indices[size_t(i)];
            if (k < 0 || k >= int(d.mesh->vertices.size()))
            {
                // A bad index drops its whole triangle: at i = 4 the one corner already written is
                // removed and i moves to 5, so the loop goes on with the next triangle.
                indices.resize(indices.size() - size_t(i % 3));
                i += 2 - i % 3;
                continue;
            }
            indices.push_back(int(first) + k);
        }
        break;
    }
    if (d.kind == ColliderShape::Kind::Mesh || d.kind == ColliderShape::Kind::Heightfield)
    {
        // Mesh indices were written relative to `first` above.
        for (size_t i = first; i < vertices.size(); ++i)
            vertices[i] = t.position() + rot * vertices[i];
        return;
    }
    Vec3 origin = t.position() + rot * Vec3::scale(s, center);
    // The controller's capsule ignores rotation and scale in its offset, as poseOf() does in the
    // world.
    if (isController())
        origin = t.position() + center;
    for (size_t i = first; i < vertices.size(); ++i)
        vertices[i] = origin + rot * (local * vertices[i]);
}

} // namespace hf

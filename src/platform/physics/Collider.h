#pragma once
// Base of every collider component. A collider on an object with an enabled
// Rigidbody, or below one in the hierarchy, is part of that body (as placed
// when the body was last built); otherwise it is static and follows its
// object's transform (moves are picked up at each physics step, or at once by
// PhysicsWorld::syncTransforms()). Trigger colliders report overlaps instead
// of colliding.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"

#include <memory>
#include <vector>

namespace hf
{

class PhysicsWorld;
class Rigidbody;
struct PhysicsProxy;
struct HeightGrid;

struct TriangleMesh
{
    std::vector<Vec3> vertices;
    // Three indices per triangle.
    std::vector<int> indices;
    int triangleCount() const { return int(indices.size() / 3); }
};

// Shape of a collider in its object's local frame, before scale.
struct ColliderShape
{
    enum class Kind
    {
        Box,
        Sphere,
        Capsule,
        Mesh,
        Heightfield, // static only; `mesh` holds its triangles too
    };
    Kind kind = Kind::Box;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    float radius = 0.5f;
    float height = 2.0f; // capsule: total, end to end
    int axis = 1;        // capsule: 0 x, 1 y, 2 z
    std::shared_ptr<const TriangleMesh> mesh;
    std::shared_ptr<const HeightGrid> heights;
};

// World-space axis-aligned box (the renderer has its own Bounds for meshes).
struct ColliderBounds
{
    Vec3 min{};
    Vec3 max{};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    Vec3 size() const { return max - min; }
    bool contains(Vec3 p) const
    {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
};

class Collider : public Component
{
    HF_COMPONENT(Collider)
public:
    ~Collider() override;

    // Fields a builder sets before awake(); use the setters afterwards.
    Vec3 center{}; // local offset of the shape, metres
    bool isTrigger = false;
    float friction = 0.6f;
    float bounciness = 0.0f;

    void setCenter(Vec3 c);
    void setIsTrigger(bool trigger);

    virtual ColliderShape shape() const = 0;
    // The enabled body this collider belongs to (its own object's or the
    // nearest ancestor's), if any.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider (zero when not in a world).
    ColliderBounds bounds() const;
    // The world of the scene the collider was registered in.
    PhysicsWorld* world() const { return world_; }
    // Appends the collider's surface as world-space triangles (navigation
    // baking and debug lines use it).
    void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;
    // Ignoring collisions with another collider (both ways).
    void ignoreCollision(Collider& other, bool ignore = true);

    void onEnable() override;
    void onDisable() override;

    const std::vector<Ref<Collider>>& ignoredColliders() const { return ignored_; }

protected:
    // Subclasses call this when their shape changes at run time.
    void shapeChanged();
    PhysicsProxy* proxyOf_() const { return proxy_; }
    virtual bool isController() const { return false; }

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorldImpl;
    PhysicsWorld* world_ = nullptr;
    PhysicsProxy* proxy_ = nullptr;
    int childIndex_ = 0;     // index in the body's compound shape
    int registryIndex_ = -1; // place in the world's collider list
    std::vector<Ref<Collider>> ignored_;
};

} // namespace hf

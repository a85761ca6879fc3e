#pragma once
// Plain value types shared by colliders, bodies, the character controller,
// queries and contact callbacks. No Bullet type appears here.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace hf
{

class Collider;
class Physics;
class Rigidbody;
class Transform;
class GameObject;

// Which layers a query or a collider sees: bit i stands for layer i (0-31).
struct LayerMask
{
    static constexpr uint32_t Everything = 0xffffffffu;
    static constexpr uint32_t Nothing = 0u;
    static constexpr int IgnoreRaycastLayer = 2;
    // Every layer except "Ignore Raycast": what queries use unless told otherwise.
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);
    static constexpr uint32_t layerBit(int layer) { return (layer >= 0 && layer < 32) ? (1u << layer) : 0u; }
    // Names live in the runtime's Physics settings.
    static int nameToLayer(const Physics& physics, std::string_view name);
    static uint32_t getMask(const Physics& physics, std::initializer_list<std::string_view> names);
};

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction
{
    UseGlobal, // the runtime's Physics::queriesHitTriggers setting
    Ignore,
    Collide,
};

// What a query leaves out besides layers and triggers, usually its caller:
// a cast that starts inside the caller's own capsule or body meets it first,
// and Bullet pays for that start overlap with its penetration solver on
// every call, only for the hit to be thrown away.
struct QueryIgnore
{
    const Collider* collider = nullptr; // this collider alone
    const Rigidbody* body = nullptr;    // every collider of this body, and triggers riding on it
};

// How a force or torque is applied.
enum class ForceMode
{
    Force,          // mass × distance / time², over the next step
    Acceleration,   // distance / time², over the next step, ignoring mass
    Impulse,        // mass × distance / time, at once
    VelocityChange, // distance / time, at once, ignoring mass
};

// What a character controller's move touched.
enum CollisionFlags : uint32_t
{
    CollisionNone = 0,
    CollisionSides = 1u << 0,
    CollisionAbove = 1u << 1,
    CollisionBelow = 1u << 2,
};

struct RaycastHit
{
    Vec3 point{};
    Vec3 normal{};
    float distance = 0.0f;
    // Index of the triangle hit on a mesh collider, else -1.
    int triangleIndex = -1;
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody; // the body the collider belongs to, if any
    Transform* transform() const;
    GameObject* gameObject() const;
};

struct ContactPoint
{
    Vec3 point{};
    // Points away from the other collider, towards the receiver.
    Vec3 normal{};
    // Negative when the shapes overlap.
    float separation = 0.0f;
    float impulse = 0.0f;
};

// What a receiver learns about a collision with another collider.
struct Collision
{
    Ref<Collider> collider;     // the other collider
    Ref<Rigidbody> rigidbody;   // the other collider's body, if any
    Ref<Collider> thisCollider; // the receiver's own collider
    std::vector<ContactPoint> contacts;
    // The other object's velocity minus the receiver's, at the first contact.
    Vec3 relativeVelocity{};
    // Total impulse the solver applied this step, along the contact normals.
    Vec3 impulse{};
    GameObject* gameObject() const;
    Transform* transform() const;
};

// One collider touched during a character controller's move.
struct ControllerHit
{
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;
    Vec3 point{};
    Vec3 normal{};
    Vec3 moveDirection{};
    // How far the controller travelled in this move before the touch.
    float moveLength = 0.0f;
    GameObject* gameObject() const;
    Transform* transform() const;
};

} // namespace hf

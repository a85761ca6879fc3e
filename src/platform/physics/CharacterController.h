#pragma once
// A kinematic upright capsule moved by collide-and-slide. move() sweeps the
// capsule through the world: it first lifts by the step offset, slides
// sideways, then drops, so a step lower than stepOffset is climbed and a
// higher one blocks; surfaces steeper than slopeLimit act as walls. The
// capsule keeps skinWidth away from what it touches. It pushes nothing:
// onControllerColliderHit() on the object's components reports every collider
// touched, and pushing bodies is the caller's job.
#include "platform/physics/Collider.h"

namespace hf
{

class CharacterController : public Collider
{
    HF_COMPONENT(CharacterController)
public:
    // Fields a builder sets before awake(); use the setters afterwards.
    float height = 2.0f; // end to end, metres
    float radius = 0.5f;
    float slopeLimit = 45.0f; // degrees
    float stepOffset = 0.3f;  // metres
    float skinWidth = 0.02f;  // metres kept from surfaces
    float minMoveDistance = 0.0f;

    // Moves by `motion` (world space, metres) and reports what it touched.
    CollisionFlags move(Vec3 motion);
    // Moves at `speed` (m/s, vertical part ignored) for this frame, pulled
    // down by gravity; returns whether it is grounded.
    bool simpleMove(Vec3 speed);

    bool isGrounded() const { return (flags_ & CollisionBelow) != 0; }
    CollisionFlags collisionFlags() const { return flags_; }
    // Actual movement of the last move() per second of frame time.
    Vec3 velocity() const { return velocity_; }

    void setHeight(float h);
    void setRadius(float r);

    ColliderShape shape() const override;

protected:
    bool isController() const override { return true; }

    void onEnable() override;

private:
    Vec3 recover(Vec3 capsuleCentre, uint32_t mask);
    CollisionFlags flags_ = CollisionNone;
    Vec3 velocity_{};
    bool wasGrounded_ = true;
    bool needsRecovery_ = true;
    const PhysicsProxy* lastProxy_ = nullptr; // a rebuilt capsule is pushed out of overlaps
};

} // namespace hf

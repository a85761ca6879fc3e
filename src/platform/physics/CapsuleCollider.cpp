/*
 * Describes a capsule collider to the physics side, raising height to at least the diameter:
 * radius 0.5 with height 0.8 gives 1.0.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace hf
{

void CapsuleCollider::setRadius(float r)
{
    radius = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h)
{
    height = h;
    shapeChanged();
}

ColliderShape CapsuleCollider::shape() const
{
    ColliderShape d;
    d.kind = ColliderShape::Kind::Capsule;
    d.radius = std::max(radius, 1e-3f);
    d.height = std::max(height, 2.0f * d.radius);
    d.axis = direction;
    return d;
}

} // namespace hf

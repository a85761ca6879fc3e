/*
 * Describes a box collider to the physics side, halving the absolute size so that negative sizes
 * give valid extents.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

namespace hf
{

void BoxCollider::setSize(Vec3 s)
{
    size = s;
    shapeChanged();
}

ColliderShape BoxCollider::shape() const
{
    ColliderShape d;
    d.kind = ColliderShape::Kind::Box;
    d.halfExtents = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
    return d;
}

} // namespace hf

/*
 * Stores a sphere's radius, reports changes through shapeChanged(), and describes the shape with a
 * radius of at least 1e-3.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace hf
{

void SphereCollider::setRadius(float r)
{
    radius = r;
    shapeChanged();
}

ColliderShape SphereCollider::shape() const
{
    ColliderShape d;
    d.kind = ColliderShape::Kind::Sphere;
    d.radius = std::max(radius, 1e-3f);
    return d;
}

} // namespace hf

/*
 * Keeps a shared triangle mesh, hands it out as the collider's shape and reports a replacement.
 */
#include "platform/physics/MeshCollider.h"

namespace hf
{

void MeshCollider::setMesh(std::shared_ptr<const TriangleMesh> m)
{
    mesh = std::move(m);
    shapeChanged();
}

ColliderShape MeshCollider::shape() const
{
    ColliderShape d;
    d.kind = ColliderShape::Kind::Mesh;
    d.mesh = mesh;
    return d;
}

} // namespace hf

#pragma once
// Static triangle mesh (level geometry). On an object with a Rigidbody it is
// refused: only boxes, spheres and capsules move.
#include "platform/physics/Collider.h"

namespace hf
{

class MeshCollider : public Collider
{
    HF_COMPONENT(MeshCollider)
public:
    std::shared_ptr<const TriangleMesh> mesh;

    void setMesh(std::shared_ptr<const TriangleMesh> m);
    ColliderShape shape() const override;
};

} // namespace hf

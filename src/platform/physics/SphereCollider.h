#pragma once
#include "platform/physics/Collider.h"

namespace hf
{

class SphereCollider : public Collider
{
    HF_COMPONENT(SphereCollider)
public:
    float radius = 0.5f; // metres, scaled by the largest axis of the object's scale

    void setRadius(float r);
    ColliderShape shape() const override;
};

} // namespace hf

#pragma once
#include "platform/physics/Collider.h"

namespace hf
{

class CapsuleCollider : public Collider
{
    HF_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2.0f; // end to end; below 2 × radius the capsule is a sphere
    int direction = 1;   // axis: 0 x, 1 y, 2 z

    void setRadius(float r);
    void setHeight(float h);
    ColliderShape shape() const override;
};

} // namespace hf

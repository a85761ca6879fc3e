#pragma once
#include "platform/physics/Collider.h"

namespace hf
{

class BoxCollider : public Collider
{
    HF_COMPONENT(BoxCollider)
public:
    Vec3 size{1.0f, 1.0f, 1.0f}; // metres, before the object's scale

    void setSize(Vec3 s);
    ColliderShape shape() const override;
};

} // namespace hf

#pragma once
// Turns its object at a constant rate.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hf
{

class Spinner : public Component
{
    HF_COMPONENT(Spinner)
public:
    Vec3 degreesPerSecond{0, 90, 0};

    void update() override;
};

} // namespace hf

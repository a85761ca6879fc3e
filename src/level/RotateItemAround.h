#pragma once
// Spins a collectible's model about its own up axis, a fixed step per frame
// (so the spin follows the frame rate).
#include "platform/core/Component.h"

namespace hf
{

class RotateItemAround : public Component
{
    HF_COMPONENT(RotateItemAround)
public:
    float rotationSpeed = 0.0f; // × 6 degrees per frame

    void update() override;
};

} // namespace hf

#pragma once
// A camera pose the rig can show: its object's position and rotation, a field
// of view and a priority. Activating its object makes it a candidate; the
// live one is the active camera of highest priority, the most recently
// activated winning ties.
#include "platform/core/Component.h"

#include <cstdint>

namespace hf
{

class VirtualCamera : public Component
{
    HF_COMPONENT(VirtualCamera)
public:
    int priority = 10;
    float fieldOfView = 60.0f;

    uint64_t activationOrder() const { return activationOrder_; }
    void onEnable() override;

private:
    uint64_t activationOrder_ = 0;
};

} // namespace hf

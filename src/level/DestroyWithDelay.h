#pragma once
// Removes its own object m_Delay seconds after it starts (effects, bursts).
#include "platform/core/Component.h"

namespace hf
{

class DestroyWithDelay : public Component
{
    HF_COMPONENT(DestroyWithDelay)
public:
    float m_Delay = 0.0f; // seconds

    void start() override;
};

} // namespace hf

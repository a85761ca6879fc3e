#pragma once
// Speed-up pick-up. Declared here with its process-wide flags only.
#include "platform/core/Component.h"

namespace hf
{

class SpeedUpItemManager : public Component
{
    HF_COMPONENT(SpeedUpItemManager)
public:
    // A speed-up is running.
    static inline bool isSpeedUp = false;
    // A speed-up card was used and waits to be applied.
    static inline bool isUseTheSpeedCard = false;
};

} // namespace hf

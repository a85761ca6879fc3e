#pragma once
// Coin magnet. Declared here with its process-wide values only.
#include "platform/core/Component.h"

namespace hf
{

class MagnetAbility : public Component
{
    HF_COMPONENT(MagnetAbility)
public:
    // Metres within which collectibles drift to the player: 1 normally, 8.5
    // while a magnet runs; 0 until a level's magnet first starts.
    static inline float pickDistance = 0.0f;
    // A magnet start is pending.
    static inline bool isMagnet = false;
};

} // namespace hf

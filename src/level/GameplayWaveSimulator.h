#pragma once
// Difficulty of generated levels. Declared here with its process-wide
// numbers only; they carry from one generated level to the next.
#include "platform/core/Component.h"

namespace hf
{

class GameplayWaveSimulator : public Component
{
    HF_COMPONENT(GameplayWaveSimulator)
public:
    static inline int mazeSize = 2;
    static inline int maxTimeRandomItems = 3;
    // Written once, read by nobody.
    static inline bool isStart = true;
};

} // namespace hf

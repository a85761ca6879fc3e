#pragma once
// Landing dip: the camera sinks by BobAmount over BobDuration and rises back
// over the same time, advanced after each physics step.
#include "platform/core/Sequence.h"

namespace hf
{

class Clock;

class LerpControlledBob
{
public:
    float BobDuration = 0.2f; // seconds, each way
    float BobAmount = 0.1f;   // metres

    float Offset() const { return m_Offset; }
    // For a cycle stopped halfway: the camera must not stay lowered.
    void Reset() { m_Offset = 0.0f; }
    // Timed sequence; the caller starts it on its component.
    Sequence DoBobCycle(const Clock& clock);

private:
    float m_Offset = 0.0f;
};

} // namespace hf

/*
 * Sequence that ramps an offset from zero to BobAmount and back in fixed steps, published through
 * Offset().
 */
#include "player/LerpControlledBob.h"

#include "platform/core/Clock.h"
#include "platform/core/Math.h"

namespace hf
{

Sequence LerpControlledBob::DoBobCycle(const Clock& clock)
{
    float t = 0.0f;
    while (t < BobDuration)
    {
        m_Offset = Mathf::lerp(0.0f, BobAmount, t / BobDuration);
        t += clock.fixedDeltaTime();
        co_await NextFixedStep();
    }
    t = 0.0f;
    while (t < BobDuration)
    {
        m_Offset = Mathf::lerp(BobAmount, 0.0f, t / BobDuration);
        t += clock.fixedDeltaTime();
        co_await NextFixedStep();
    }
    // The last step of the loop still leaves a small positive offset, so zero is set explicitly.
    m_Offset = 0.0f;
}

} // namespace hf

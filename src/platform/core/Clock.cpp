#include "platform/core/Clock.h"

#include <algorithm>

namespace hf
{

void Clock::beginFrame(double unscaledDelta)
{
    unscaledDelta = std::max(0.0, unscaledDelta);
    ++frameCount_;
    unscaledDeltaTime_ = unscaledDelta;
    unscaledTime_ += unscaledDelta;
    // A long stall (debugger, load) must not run a burst of physics steps.
    deltaTime_ = std::min(unscaledDelta, maximumDeltaTime_) * timeScale_;
    time_ += deltaTime_;
}

bool Clock::beginFixedStep()
{
    // Steps catch fixedTime up with time; the tolerance keeps 0.02 * n from
    // losing a step to rounding.
    if (fixedTime_ + fixedDeltaTime_ > time_ + 1e-9)
        return false;
    fixedTime_ += fixedDeltaTime_;
    ++fixedStepCount_;
    inFixedStep_ = true;
    return true;
}

} // namespace hf

/*
 * Asks the running context on every call, so no time is cached.
 */
#include "framework/core/GameTime.h"

#include "framework/core/FrameworkContext.h"

namespace Travane
{

float Now()
{
    const FrameworkContext* running = FrameworkContext::Running();
    return running ? running->Now() : 0.0f;
}

} // namespace Travane

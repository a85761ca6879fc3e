/*
 * Chains the platform, shared-state and framework resets, and clears the autoplay bot's request
 * flag directly.
 */
#include "app/ProcessStatics.h"

#include "framework/core/FrameworkContext.h"
#include "level/SharedState.h"
#include "platform/core/ProcessStatics.h"
#include "player/AutoplayBot.h"

namespace hf
{

void resetProcessStatics()
{
    resetPlatformStatics();
    resetSharedState();
    AutoplayBot::requested = false;
    Travane::ResetProcessStatics();
}

} // namespace hf

#include "app/ProcessStatics.h"

#include "framework/core/FrameworkContext.h"
#include "level/SharedState.h"
#include "platform/core/ProcessStatics.h"

namespace hf
{

void resetProcessStatics()
{
    resetPlatformStatics();
    resetSharedState();
    Travane::ResetProcessStatics();
}

} // namespace hf

/*
 * Before each test, resets the platform's process-wide statics and then the framework's.
 */
#include "StaticsReset.h"

#include "framework/core/FrameworkContext.h"
#include "platform/core/ProcessStatics.h"

namespace
{
void resetFrameworkProcess()
{
    hf::resetPlatformStatics();
    Travane::ResetProcessStatics();
}
const bool installed = hf::test::installStaticsReset(&resetFrameworkProcess);
} // namespace

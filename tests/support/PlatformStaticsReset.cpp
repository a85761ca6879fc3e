/*
 * Has the platform's process-wide statics reset before each test starts.
 */
#include "StaticsReset.h"

#include "platform/core/ProcessStatics.h"

namespace
{
const bool installed = hf::test::installStaticsReset(&hf::resetPlatformStatics);
}

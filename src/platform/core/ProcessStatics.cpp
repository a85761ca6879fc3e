/*
 * Puts the shared random source and log echo level back to defaults.
 */
#include "platform/core/ProcessStatics.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace hf
{

void resetPlatformStatics()
{
    Random::source() = RandomSource{};
    Log::setEchoLevel(LogLevel::Info);
}

} // namespace hf

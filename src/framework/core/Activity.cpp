/*
 * Logs the warning for a start without tryers, keeping the logging header out of the Activity
 * templates.
 */
#include "framework/core/Activity.h"

#include "platform/core/Log.h"

namespace Travane::detail
{

void WarnMissingStartTryer()
{
    hf::Log::warning("[Activity] - You tried to start an activity which has no tryer (if no one checks if the "
                     "activity can start, it won't start).");
}

} // namespace Travane::detail

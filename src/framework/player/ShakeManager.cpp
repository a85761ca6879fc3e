/*
 * A function-local static gives every caller the same event object.
 */
#include "framework/player/ShakeManager.h"

namespace Travane
{

Message<ShakeEventData>& ShakeManager::ShakeEvent()
{
    static Message<ShakeEventData> event;
    return event;
}

} // namespace Travane

/*
 * Delivers one bound call by sending its method name and value to the target object, or logs why
 * it could not.
 */
#include "platform/ui/UiAction.h"

#include "platform/core/Log.h"

namespace hf
{

void invokeUiCall(const UiCall& call, const std::any& value)
{
    GameObject* target = call.target.get();
    if (!target)
    {
        Log::warning("UI: the target of '" + call.method + "' is gone");
        return;
    }
    if (!target->sendMessage(call.method, value))
        Log::warning("UI: '" + target->name() + "' has no operation '" + call.method + "'");
}

} // namespace hf

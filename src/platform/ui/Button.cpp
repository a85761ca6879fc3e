/*
 * Runs onClick for clicks with button 0 and for direct press() calls, behind the same checks.
 */
#include "platform/ui/Button.h"

namespace hf
{

void Button::press()
{
    if (isActiveAndEnabled() && isInteractable())
        onClick.invoke();
}

void Button::onPointerClick(PointerEventData& event)
{
    if (event.button != 0)
        return;
    press();
}

} // namespace hf

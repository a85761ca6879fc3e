/*
 * Holds an on/off state that clicks and setters change, updating the graphic before listeners run.
 */
#include "platform/ui/Toggle.h"

namespace hf
{

void Toggle::awake()
{
    Selectable::awake();
    // startOn replaces a state set before awake, and listeners are not told.
    isOn_ = startOn;
    refreshGraphic();
}

void Toggle::setIsOn(bool on)
{
    if (on == isOn_)
        return;
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(isOn_);
}

void Toggle::setIsOnWithoutNotify(bool on)
{
    isOn_ = on;
    refreshGraphic();
}

void Toggle::refreshGraphic()
{
    if (graphic)
        graphic->setEnabled(isOn_);
}

void Toggle::onPointerClick(PointerEventData& event)
{
    if (event.button != 0 || !isActiveAndEnabled() || !isInteractable())
        return;
    setIsOn(!isOn_);
}

} // namespace hf

/*
 * Both calls set the shared isActiveBtn flag, record this button's own selected state, then
 * recolour whichever of the background and caption is assigned.
 */
#include "frontend/ButtonActiveManager.h"

#include "platform/ui/Label.h"
#include "platform/ui/UiImage.h"

namespace hf
{

void ButtonActiveManager::ActiveBtn()
{
    isActiveBtn = true;
    selected_ = true;
    paint(activeColor);
}

void ButtonActiveManager::ResetBtn()
{
    isActiveBtn = false;
    selected_ = false;
    paint(defaultColor);
}

void ButtonActiveManager::paint(Color color)
{
    if (buttonImage)
        buttonImage->color = color;
    if (textBtn)
        textBtn->color = color;
}

} // namespace hf

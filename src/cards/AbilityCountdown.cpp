/*
 * Reads the callback once per update, so ring and label agree: 2.3 s left of 10 fills 0.23 and
 * shows 3.
 */
#include "cards/AbilityCountdown.h"

#include "platform/ui/Label.h"
#include "platform/ui/UiImage.h"

#include <cmath>
#include <string>

namespace hf
{

void AbilityCountdown::lateUpdate()
{
    const float left = secondsLeft ? secondsLeft() : 0.0f;
    if (UiImage* image = ring.get())
        image->setFillAmount(duration > 0.0f ? left / duration : 0.0f);
    if (Label* label = secondsText.get())
        label->setText(std::to_string(int(std::ceil(left))));
}

} // namespace hf

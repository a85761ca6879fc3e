/*
 * Scales the rate by frame time: 90 degrees per second over 1/60 s turns 1.5 degrees.
 */
#include "app/Spinner.h"

#include "platform/core/Clock.h"
#include "platform/core/Transform.h"

namespace hf
{

void Spinner::update() { transform().rotate(degreesPerSecond * time().deltaTime()); }

} // namespace hf

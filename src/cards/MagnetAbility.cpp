/*
 * Splits a magnet use in two: the static UseMagnetAbility() has no component to start a sequence
 * on, so it widens pickDistance and raises isMagnet. The next update() turns that request into the
 * timer, the icon and RestMagnet().
 */
#include "cards/MagnetAbility.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"

namespace hf
{

void MagnetAbility::UseMagnetAbility()
{
    pickDistance = magnetDistance;
    isMagnet = true;
}

float MagnetAbility::secondsLeft() const
{
    if (!running())
        return 0.0f;
    if (isMagnet && !timer_.pending())
        return magnetSeconds;
    return timer_.secondsLeft(time().timeAsDouble());
}

void MagnetAbility::awake()
{
    registerMethod("UseMagnetAbility", [] { UseMagnetAbility(); });
}

// pickDistance is static and outlives the component, so a new level must not inherit 8.5.
void MagnetAbility::start() { pickDistance = normalDistance; }

void MagnetAbility::update()
{
    if (!isMagnet)
        return;
    if (magnetIcon)
        magnetIcon->setActive(true);
    timer_.started(time().timeAsDouble(), magnetSeconds);
    startSequence(RestMagnet(), "RestMagnet");
    // Lowered so that one use starts one countdown, not one per frame.
    isMagnet = false;
}

Sequence MagnetAbility::RestMagnet()
{
    co_await Wait(magnetSeconds);
    timer_.ended();
    if (magnetIcon)
        magnetIcon->setActive(false);
    pickDistance = normalDistance;
}

} // namespace hf

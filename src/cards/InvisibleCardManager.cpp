/*
 * Raises isInvisible for a fixed time. InvisiblePlayer() starts the timer that secondsLeft() reads
 * and, with the same length, the MakePlayerVisible() sequence that undoes the state.
 */
#include "cards/InvisibleCardManager.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"

namespace hf
{

void InvisibleCardManager::awake()
{
    registerMethod("InvisiblePlayer", [this] { InvisiblePlayer(); });
}

void InvisibleCardManager::InvisiblePlayer()
{
    isInvisible = true;
    if (invisibleCardIcon)
        invisibleCardIcon->setActive(true);
    timer_.started(time().timeAsDouble(), invisibleSeconds);
    startSequence(MakePlayerVisible(), "MakePlayerVisible");
}

float InvisibleCardManager::secondsLeft() const
{
    // The flag decides before the timer does, so the answer is 0 once MakePlayerVisible() has
    // lowered it.
    return isInvisible ? timer_.secondsLeft(time().timeAsDouble()) : 0.0f;
}

Sequence InvisibleCardManager::MakePlayerVisible()
{
    co_await Wait(invisibleSeconds);
    timer_.ended();
    isInvisible = false;
    if (invisibleCardIcon)
        invisibleCardIcon->setActive(false);
}

} // namespace hf

/*
 * Picks a hint, then uses isHitSet as a latch: update() does nothing while it is set, and the
 * sequence clears it after the wait so that the next update draws again.
 */
#include "frontend/LoadingRandomHints.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/ui/Label.h"

namespace hf
{

void LoadingRandomHints::update()
{
    if (isHitSet)
        return;
    if (hints.empty())
    {
        // Warns once, though update() comes back here each frame while the list is empty.
        if (!warnedEmpty_)
            Log::warning("LoadingRandomHints on \"" + gameObject().name() + "\" has no hints to show");
        warnedEmpty_ = true;
        return;
    }
    currentHintIndex = Random::range(0, int(hints.size()));
    if (hintText)
        hintText->setText(hints[size_t(currentHintIndex)]);
    isHitSet = true;
    startSequence(C_NextHintLater());
}

Sequence LoadingRandomHints::C_NextHintLater()
{
    co_await Wait(kHintSeconds);
    isHitSet = false;
}

} // namespace hf

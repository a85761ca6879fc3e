/*
 * Shows and hides optional objects and runs the timed warning for the shops. The delayed hide is a
 * sequence on the owner, so a warning returns at once and its sound starts while the object is
 * showing.
 */
#include "frontend/ShopWarning.h"

#include "frontend/UIAudioManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"

namespace hf::shopui
{

namespace
{

// Takes the reference by value because the coroutine still needs it after the caller's argument is
// gone.
Sequence hideAfter(Ref<GameObject> object, float seconds)
{
    co_await Wait(seconds);
    setShown(object, false);
}

} // namespace

void setShown(const Ref<GameObject>& object, bool shown)
{
    if (object)
        object->setActive(shown);
}

void hideLater(Component& owner, const Ref<GameObject>& object, float seconds)
{
    owner.startSequence(hideAfter(object, seconds));
}

void warn(Component& owner, const Ref<GameObject>& warning, const Ref<UIAudioManager>& audio, const AudioClipRef& clip,
          float seconds)
{
    setShown(warning, true);
    hideLater(owner, warning, seconds);
    if (audio)
        audio->TriggerUISound(clip);
}

} // namespace hf::shopui

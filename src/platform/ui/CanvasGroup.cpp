/*
 * Tells the element's RectTransform, if it has one, that its components changed when the group
 * awakes or is destroyed.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace hf
{

void CanvasGroup::awake()
{
    if (auto* rt = gameObject().getComponent<RectTransform>())
        rt->componentsChanged();
}

void CanvasGroup::onDestroy()
{
    if (auto* rt = gameObject().getComponent<RectTransform>())
        rt->componentsChanged();
}

} // namespace hf

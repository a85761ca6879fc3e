/*
 * Tells the element's RectTransform, if it has one, that its components changed when the settings
 * appear or go away.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace hf
{

void LayoutElement::awake()
{
    if (auto* rt = gameObject().getComponent<RectTransform>())
        rt->componentsChanged();
}

void LayoutElement::onDestroy()
{
    if (auto* rt = gameObject().getComponent<RectTransform>())
        rt->componentsChanged();
}

} // namespace hf

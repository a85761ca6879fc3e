/*
 * Copies one of two placements onto its own RectTransform at each late update, chosen by the shape
 * of the parent's area, so a turned screen is followed without any event.
 */
#include "content/cards/AspectPlacement.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace hf
{

void AspectPlacement::lateUpdate()
{
    auto* self = gameObject().getComponent<RectTransform>();
    Transform* parent = transform().parent();
    auto* area = parent ? parent->gameObject().getComponent<RectTransform>() : nullptr;
    if (!self || !area)
        return;
    // The parent's last layout tells the screen's shape.
    const ui::Place& p = area->size().y > area->size().x ? tall : wide;
    // A square area counts as wide.
    self->anchorMin = p.anchorMin;
    self->anchorMax = p.anchorMax;
    self->anchoredPosition = p.position;
    self->sizeDelta = p.size;
    self->pivot = p.pivot;
}

} // namespace hf

/*
 * Tracks which pointers press a control and how many hover over it, derives one state from that
 * and tints the target graphic to match. Pointer handlers and onDisable tint at once; lateUpdate
 * tints again to pick up changes that come without an event, such as a CanvasGroup turned
 * non-interactable.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"

#include <algorithm>

namespace hf
{

bool Selectable::isInteractable() const
{
    if (!interactable)
        return false;
    // Starts at the control's own object. Inactive groups are skipped, and a group that ignores
    // its parents still has its own flag checked before the walk ends.
    for (const Transform* t = &transform(); t; t = t->parent())
    {
        const CanvasGroup* g = t->gameObject().getComponent<CanvasGroup>();
        if (!g || !g->isActiveAndEnabled())
            continue;
        if (!g->interactable)
            return false;
        if (g->ignoreParentGroups)
            break;
    }
    return true;
}

SelectionState Selectable::state() const
{
    if (!isInteractable())
        return SelectionState::Disabled;
    // A press held while no pointer hovers shows as Normal.
    if (isPressed() && isHovered())
        return SelectionState::Pressed;
    if (isHovered())
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::awake()
{
    if (!targetGraphic)
        targetGraphic = Ref<Graphic>(gameObject().getComponent<Graphic>());
}

void Selectable::lateUpdate() { applyTint(); }

void Selectable::applyTint()
{
    if (!tintTarget || !targetGraphic)
        return;
    Color c = colors.normal;
    switch (state())
    {
    case SelectionState::Normal: c = colors.normal; break;
    case SelectionState::Highlighted: c = colors.highlighted; break;
    case SelectionState::Pressed: c = colors.pressed; break;
    case SelectionState::Disabled: c = colors.disabled; break;
    }
    targetGraphic->setTint(c * colors.multiplier);
}

void Selectable::onDisable()
{
    // Forgets presses and hovers so they do not carry over to the next enable; an exit arriving
    // later stops at 0 in onPointerExit.
    pressedBy_.clear();
    hovers_ = 0;
    applyTint();
}

void Selectable::onPointerDown(PointerEventData& event)
{
    if (std::find(pressedBy_.begin(), pressedBy_.end(), event.pointerId) == pressedBy_.end())
        pressedBy_.push_back(event.pointerId);
    applyTint();
}

void Selectable::onPointerUp(PointerEventData& event)
{
    std::erase(pressedBy_, event.pointerId);
    applyTint();
}

void Selectable::onPointerEnter(PointerEventData&)
{
    ++hovers_;
    applyTint();
}

void Selectable::onPointerExit(PointerEventData&)
{
    hovers_ = std::max(0, hovers_ - 1);
    applyTint();
}

} // namespace hf

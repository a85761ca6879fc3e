/*
 * Sets the widget's position afresh from m_WidePosition every late update, so the lift never adds
 * up and goes away when the canvas widens again.
 */
#include "content/sandbox/hud/NarrowScreenLift.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace hf::sandbox
{

void NarrowScreenLift::lateUpdate()
{
    const RectTransform* canvas = m_Canvas.get();
    RectTransform* own = gameObject().getComponent<RectTransform>();
    if (!canvas || !own)
        return;
    const bool narrow = canvas->size().x < m_MinWideWidth;
    own->anchoredPosition = m_WidePosition + Vec2{0.0f, narrow ? m_Lift : 0.0f};
}

} // namespace hf::sandbox

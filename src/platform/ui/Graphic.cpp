/*
 * Draws an element as a plain tinted quad and converts screen rectangles for the draw list.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/GameObject.h"
#include "platform/render/Draw2D.h"

namespace hf
{

// The top edge becomes the origin: on a screen 1080 high, a rectangle from y 100 to 300 starts at
// 780 and is 200 high.
Rect toDrawRect(const UiRect& r, float screenHeight)
{
    return Rect{r.min.x, screenHeight - r.max.y, r.width(), r.height()};
}

// The group's alpha scales only the alpha channel, and the stored colour and tint stay unchanged.
Color Graphic::drawnColor(float groupAlpha) const
{
    Color c = color * tint_;
    c.a *= groupAlpha;
    return c;
}

RectTransform* Graphic::rectTransform() const { return gameObject().getComponent<RectTransform>(); }

void Graphic::draw(UiDrawContext& context, RectTransform& rect)
{
    Color c = drawnColor(context.alpha);
    if (c.a <= 0)
        return;
    context.list.quad(toDrawRect(rect.screenRect(), context.screenHeight), c);
}

void Graphic::awake()
{
    if (auto* rt = rectTransform())
        rt->componentsChanged();
}

void Graphic::onDestroy()
{
    if (auto* rt = rectTransform())
        rt->componentsChanged();
}

} // namespace hf

/*
 * Computes a canvas's scale, finds out whether it is a root and registers it with the interface
 * service when enabled. Its RectTransform is told of the change when the canvas awakes and when it
 * is destroyed.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiService.h"

#include <cmath>

namespace hf
{

// Blends the two ratios as logarithms, so opposite changes cancel. With a 1920x1080 reference, a
// 960x2160 screen and a match of 0.5, the logs are -1 and 1 and the scale is 1, where a plain
// average would give 1.25. Sizes of zero or less give 1, as they have no usable logarithm.
float Canvas::scaleFactorFor(Vec2 screen) const
{
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    float m = Mathf::clamp01(matchWidthOrHeight);
    return std::exp2(logW + (logH - logW) * m);
}

// The search starts at the parent, so the canvas doesn't find itself.
bool Canvas::isRootCanvas() const
{
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>())
            return false;
    return true;
}

RectTransform* Canvas::rectTransform() const { return gameObject().getComponent<RectTransform>(); }

void Canvas::awake()
{
    if (auto* rt = rectTransform())
        rt->componentsChanged();
    else
        Log::warning("Canvas on '" + gameObject().name() + "' has no RectTransform; it is not laid out");
}

void Canvas::onEnable()
{
    uiService(runtime()).registerCanvas(*this);
    scene().system<UiSystem>();
}

void Canvas::onDestroy()
{
    if (auto* rt = rectTransform())
        rt->componentsChanged();
}

} // namespace hf

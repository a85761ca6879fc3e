#pragma once
// Arranges the element's active children (those without LayoutElement::
// ignoreLayout) inside its rectangle less the padding. Runs during the UI
// layout, after the element itself is placed and before its children are:
// it sets the children's anchors to the parent's top-left corner and writes
// their position and, where it controls their size, sizeDelta.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Font.h"

#include <vector>

namespace hf
{

class RectTransform;
class TextMetrics;

struct Padding
{
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component
{
    HF_COMPONENT(LayoutGroup)
public:
    Padding padding;
    TextAlign childAlignment = TextAlign::UpperLeft;

    virtual void arrange(RectTransform& self, const std::vector<RectTransform*>& children,
                         const TextMetrics& metrics) = 0;

    void awake() override;
    void onDestroy() override;

protected:
    // Places a child's rectangle at (x, y) from the parent's top-left corner
    // (y downwards), with the given size, in canvas units.
    static void placeChild(RectTransform& child, float x, float y, Vec2 size);
    // Preferred size: a LayoutElement's, else a label's text size, else 0.
    static Vec2 preferredSize(RectTransform& child, const TextMetrics& metrics);
    // 0, 0.5 or 1 along x (left, centre, right) and y (upper, middle, lower).
    float alignX() const { return float(int(childAlignment) % 3) * 0.5f; }
    float alignY() const { return float(int(childAlignment) / 3) * 0.5f; }
};

// Children in a row (horizontal) or a column (vertical).
class LinearLayoutGroup : public LayoutGroup
{
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    void arrange(RectTransform& self, const std::vector<RectTransform*>& children, const TextMetrics& metrics) override;

protected:
    virtual bool horizontal() const = 0;
};

} // namespace hf

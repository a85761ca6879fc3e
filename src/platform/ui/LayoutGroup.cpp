/*
 * Places child elements in a line or a grid inside a padded rectangle. Both arrange() methods work
 * with x to the right and y down from the parent's top-left corner, and leave the conversion to
 * anchors and pivots to placeChild(). The linear group asks preferredSize() for the sizes it
 * controls and shares out or takes back space along its main axis; the grid gives each child the
 * same cell size.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace hf
{

void LayoutGroup::awake()
{
    if (auto* rt = gameObject().getComponent<RectTransform>())
        rt->componentsChanged();
}

void LayoutGroup::onDestroy()
{
    if (auto* rt = gameObject().getComponent<RectTransform>())
        rt->componentsChanged();
}

// Overwrites the child's anchors, size and position. The y argument runs down while
// anchoredPosition runs up, hence the minus: x 10, y 20 and size 100x40 with a centred pivot give
// (60, -40).
void LayoutGroup::placeChild(RectTransform& child, float x, float y, Vec2 size)
{
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = size;
    child.anchoredPosition = {x + size.x * child.pivot.x, -y - size.y * (1.0f - child.pivot.y)};
}

// A LayoutElement overrides the label's measure on each axis separately, and 0 counts as a set
// size.
Vec2 LayoutGroup::preferredSize(RectTransform& child, const TextMetrics& metrics)
{
    Vec2 p;
    if (auto* label = dynamic_cast<Label*>(child.graphic()))
        p = label->preferredSize(metrics);
    if (auto* e = child.layoutElement())
    {
        if (e->preferredWidth >= 0)
            p.x = e->preferredWidth;
        if (e->preferredHeight >= 0)
            p.y = e->preferredHeight;
    }
    return p;
}

void LinearLayoutGroup::arrange(RectTransform& self, const std::vector<RectTransform*>& input,
                                const TextMetrics& metrics)
{
    std::vector<RectTransform*> children = input;
    if (reverseArrangement)
        std::reverse(children.begin(), children.end());
    // The empty case must leave before n - 1 is computed below, since n is unsigned and would wrap
    // around.
    const size_t n = children.size();
    if (n == 0)
        return;
    // From here on, main is the direction the children follow and cross the other one, so a single
    // pass serves rows and columns.
    const bool h = horizontal();
    const Vec2 inner{self.size().x - padding.left - padding.right, self.size().y - padding.top - padding.bottom};
    const float mainAvail = h ? inner.x : inner.y;
    const float crossAvail = h ? inner.y : inner.x;
    const bool controlMain = h ? childControlWidth : childControlHeight;
    const bool controlCross = h ? childControlHeight : childControlWidth;
    const bool expandMain = h ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = h ? childForceExpandHeight : childForceExpandWidth;

    std::vector<float> mainSize(n), crossSize(n);
    float used = 0;
    for (size_t i = 0; i < n; ++i)
    {
        Vec2 own = children[i]->sizeDelta;
        Vec2 pref = controlMain || controlCross ? preferredSize(*children[i], metrics) : Vec2{};
        float ownMain = h ? own.x : own.y, ownCross = h ? own.y : own.x;
        float prefMain = h ? pref.x : pref.y, prefCross = h ? pref.y : pref.x;
        mainSize[i] = controlMain ? prefMain : ownMain;
        // A controlled child fills the cross axis when expanding and is otherwise capped to it; an
        // uncontrolled one keeps its size even if it sticks out.
        crossSize[i] = controlCross ? (expandCross ? crossAvail : std::min(prefCross, crossAvail)) : ownCross;
        used += mainSize[i];
    }
    const float gaps = spacing * float(n - 1);
    float leftover = mainAvail - used - gaps;
    // Slots: a share of what is left goes to each child when expanding.
    std::vector<float> slot = mainSize;
    // Only controlled children shrink, all by the same factor, while the gaps keep their size:
    // with 300 available, gaps of 20 and sizes adding up to 560, k is 0.5. Uncontrolled children
    // overflow instead.
    if (controlMain && leftover < 0 && used > 0)
    {
        float k = std::max(0.0f, mainAvail - gaps) / used;
        for (size_t i = 0; i < n; ++i)
            slot[i] = mainSize[i] = mainSize[i] * k;
        leftover = 0;
    }
    else if (expandMain && leftover > 0)
    {
        for (size_t i = 0; i < n; ++i)
        {
            // Two children of 100 with a gap of 20 in 300 leave 80, so each slot becomes 140.
            // Controlled children grow to fill it; others stay at 100 and are aligned within the
            // slot.
            slot[i] += leftover / float(n);
            if (controlMain)
                mainSize[i] = slot[i];
        }
        leftover = 0;
    }
    float total = gaps;
    for (float s : slot)
        total += s;

    const float alignMain = h ? alignX() : alignY();
    const float alignCross = h ? alignY() : alignX();
    // The clamp makes overflowing content start at the padding edge instead of being shifted out
    // before it.
    float pos = (h ? padding.left : padding.top) + std::max(0.0f, mainAvail - total) * alignMain;
    for (size_t i = 0; i < n; ++i)
    {
        float inSlot = pos + (slot[i] - mainSize[i]) * alignMain;
        float cross = (h ? padding.top : padding.left) + (crossAvail - crossSize[i]) * alignCross;
        if (h)
            placeChild(*children[i], inSlot, cross, {mainSize[i], crossSize[i]});
        else
            placeChild(*children[i], cross, inSlot, {crossSize[i], mainSize[i]});
        pos += slot[i] + spacing;
    }
}

// Cells have a fixed size, so the children's preferred sizes and the text metrics play no part.
void GridLayoutGroup::arrange(RectTransform& self, const std::vector<RectTransform*>& children, const TextMetrics&)
{
    const int n = int(children.size());
    if (n == 0)
        return;
    const Vec2 inner{self.size().x - padding.left - padding.right, self.size().y - padding.top - padding.bottom};
    int cols = 1, rows = 1;
    const int count = std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedColumnCount)
    {
        cols = count;
        // Rounds up so that a partly filled last row counts: 7 children in 3 columns need 3 rows.
        rows = (n + cols - 1) / cols;
    }
    else if (constraint == GridConstraint::FixedRowCount)
    {
        rows = count;
        cols = (n + rows - 1) / rows;
    }
    else
    {
        float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
        if (startAxis == GridAxis::Horizontal)
        {
            // The last cell needs no gap after it, so one spacing is added to the width: 320 with
            // cells of 100 and gaps of 10 gives 330 / 110 = 3 columns. The small tolerance keeps
            // rounding from dropping a column that just fits, and a step of zero or less puts all
            // children in one row.
            cols = stepX > 0 ? std::max(1, int(std::floor((inner.x + spacing.x + 1e-3f) / stepX))) : n;
            rows = (n + cols - 1) / cols;
        }
        else
        {
            rows = stepY > 0 ? std::max(1, int(std::floor((inner.y + spacing.y + 1e-3f) / stepY))) : n;
            cols = (n + rows - 1) / rows;
        }
    }
    // Columns and rows beyond the number of children would widen the block and throw off its
    // alignment.
    cols = std::min(cols, n);
    rows = std::min(rows, n);
    const bool flipX = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool flipY = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    const Vec2 block{cols * cellSize.x + (cols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
    const float x0 = padding.left + (inner.x - block.x) * alignX();
    const float y0 = padding.top + (inner.y - block.y) * alignY();
    for (int i = 0; i < n; ++i)
    {
        int col = startAxis == GridAxis::Horizontal ? i % cols : i / rows;
        int row = startAxis == GridAxis::Horizontal ? i / cols : i % rows;
        // Mirrors the index inside the block, so with 3 columns the first child lands in column 2
        // and a partial row stays on the start corner's side.
        if (flipX)
            col = cols - 1 - col;
        if (flipY)
            row = rows - 1 - row;
        placeChild(*children[size_t(i)], x0 + col * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y),
                   cellSize);
    }
}

} // namespace hf

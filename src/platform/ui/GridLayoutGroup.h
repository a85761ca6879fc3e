#pragma once
// Children in cells of one size, filled row by row (or column by column) from
// a start corner; the number of columns follows the width unless fixed.
#include "platform/ui/LayoutGroup.h"

namespace hf
{

enum class GridCorner
{
    UpperLeft,
    UpperRight,
    LowerLeft,
    LowerRight,
};

enum class GridAxis
{
    Horizontal,
    Vertical,
};

enum class GridConstraint
{
    Flexible,
    FixedColumnCount,
    FixedRowCount,
};

class GridLayoutGroup : public LayoutGroup
{
    HF_COMPONENT(GridLayoutGroup)
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void arrange(RectTransform& self, const std::vector<RectTransform*>& children, const TextMetrics& metrics) override;
};

} // namespace hf

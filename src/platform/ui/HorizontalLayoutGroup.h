/*
 * Answers the axis question for LinearLayoutGroup::arrange(), which does all the placing.
 */
#pragma once
#include "platform/ui/LayoutGroup.h"

namespace hf
{

class HorizontalLayoutGroup : public LinearLayoutGroup
{
    HF_COMPONENT(HorizontalLayoutGroup)
protected:
    bool horizontal() const override { return true; }
};

} // namespace hf

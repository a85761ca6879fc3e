/*
 * Sets LinearLayoutGroup to the vertical axis; the base class does the arranging.
 */
#pragma once
#include "platform/ui/LayoutGroup.h"

namespace hf
{

class VerticalLayoutGroup : public LinearLayoutGroup
{
    HF_COMPONENT(VerticalLayoutGroup)
protected:
    bool horizontal() const override { return false; }
};

} // namespace hf

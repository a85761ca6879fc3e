#pragma once
// Tells a layout group how to treat this element. Negative sizes are unset.
#include "platform/core/Component.h"

namespace hf
{

class LayoutElement : public Component
{
    HF_COMPONENT(LayoutElement)
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;
    float preferredHeight = -1;

    void awake() override;
    void onDestroy() override;
};

} // namespace hf

#pragma once
// Menu buttons. Declared here with its process-wide flag only.
#include "platform/core/Component.h"

namespace hf
{

class ButtonActiveManager : public Component
{
    HF_COMPONENT(ButtonActiveManager)
public:
    // Written by the menu, read by nobody.
    static inline bool isActiveBtn = false;
};

} // namespace hf

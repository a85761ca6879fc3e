#pragma once
// Options screen. Declared here with its process-wide flag only.
#include "platform/core/Component.h"

namespace hf
{

class OptionManager : public Component
{
    HF_COMPONENT(OptionManager)
public:
    // Written by the options screen, read by nobody.
    static inline bool isVibrate = false;
};

} // namespace hf

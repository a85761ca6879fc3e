#pragma once
// Invisibility ability. Declared here with the flag others read and clear.
#include "platform/core/Component.h"

namespace hf
{

class InvisibleCardManager : public Component
{
    HF_COMPONENT(InvisibleCardManager)
public:
    bool isInvisible = false;
};

} // namespace hf

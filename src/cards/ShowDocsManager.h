#pragma once
// Document reveal ability. Declared here with the flag others read and clear.
#include "platform/core/Component.h"

namespace hf
{

class ShowDocsManager : public Component
{
    HF_COMPONENT(ShowDocsManager)
public:
    bool isAllDocShowed = false;
};

} // namespace hf

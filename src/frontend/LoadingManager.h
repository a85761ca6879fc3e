#pragma once
// The loading scene's controller. Declared here with the scene hand-over.
#include "platform/core/Component.h"

namespace hf
{

class LoadingManager : public Component
{
    HF_COMPONENT(LoadingManager)
public:
    // Build index the loading scene loads next; kept across scene loads.
    static inline int loadingSceneIndex = 0;
};

} // namespace hf

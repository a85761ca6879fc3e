#pragma once
// Controls a whole subtree of the interface at once: alpha multiplies the
// drawn colour of everything below; interactable false turns off the controls
// below (they still catch the pointer); blocksRaycasts false lets the pointer
// pass through everything below to what lies behind. Groups nest: the
// effective values combine down the tree unless ignoreParentGroups is set.
#include "platform/core/Component.h"

namespace hf
{

class CanvasGroup : public Component
{
    HF_COMPONENT(CanvasGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void awake() override;
    void onDestroy() override;
};

} // namespace hf

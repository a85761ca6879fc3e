#pragma once
// Enemy selection screen. Declared here with its process-wide flags only.
#include "platform/core/Component.h"

namespace hf
{

class EnemiesSelectManager : public Component
{
    HF_COMPONENT(EnemiesSelectManager)
public:
    // Which enemy card is highlighted; written by the screen, read by nobody.
    static inline bool isCrazyUISelected = false;
    static inline bool isPrisonerUISelected = false;
    static inline bool isFatUISelected = false;
    static inline bool isMechanicsUISelected = false;
    static inline bool isButcherUISelected = false;
};

} // namespace hf

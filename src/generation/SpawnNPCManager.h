#pragma once
// Enemy spawner of generated levels. Declared here with the menu's choice.
#include "platform/core/Component.h"

namespace hf
{

class SpawnNPCManager : public Component
{
    HF_COMPONENT(SpawnNPCManager)
public:
    // -1 no enemy, 0 to 4 an enemy; kept across scene loads.
    static inline int npcIndex = 0;
};

} // namespace hf

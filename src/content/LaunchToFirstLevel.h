#pragma once
// Until the opening and menu scenes exist, the launch scene hands over to
// the first level, so starting the game puts a person into play. The load
// waits a frame: the window shows at once, the level's build comes after.
#include "platform/core/Component.h"

namespace hf
{

class LaunchToFirstLevel : public Component
{
    HF_COMPONENT(LaunchToFirstLevel)
public:
    void awake() override;
    void start() override;
};

} // namespace hf

#pragma once
// Keeps the screen awake while the scene runs; gives the system its own
// sleep setting back when the application quits.
#include "platform/core/Component.h"

namespace hf
{

class PhoneSleepManager : public Component
{
    HF_COMPONENT(PhoneSleepManager)
public:
    void start() override;
    void onApplicationQuit() override;
};

} // namespace hf

#pragma once
// Ties an options screen built apart from the scene's OptionManager (a
// level's pause panel; the manager comes with the player) to that manager:
// on start it hands the screen's controls over, which then show the
// settings in force. The screen's controls call target().
#include "frontend/OptionManager.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hf
{

class OptionScreenLink : public Component
{
    HF_COMPONENT(OptionScreenLink)
public:
    OptionControls controls;

    void start() override;
    // The scene's manager; null (with one warning) when the scene has none.
    OptionManager* target();

private:
    Ref<OptionManager> target_;
    bool warned_ = false;
};

} // namespace hf

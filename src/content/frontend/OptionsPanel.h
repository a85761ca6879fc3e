#pragma once
// The options screen's controls under a parent, for the menu and for every
// level's pause panel: quality, effects and vibration buttons, the volume,
// brightness and sensitivity sliders, the captions toggle and a back button.
// The controls call the OptionManager `target` gives at the time of the
// call; the returned controls are handed to that manager.
#include "frontend/OptionManager.h"

#include <functional>

namespace hf
{

class Scene;
class Transform;

// The panel's area: it fits the narrowest and the shortest screens.
inline constexpr float kOptionsWidth = 980.0f;
inline constexpr float kOptionsHeight = 880.0f;

OptionControls buildOptionsPanel(Scene& scene, Transform& parent, std::function<OptionManager*()> target,
                                 std::function<void()> onBack);

} // namespace hf

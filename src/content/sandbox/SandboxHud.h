#pragma once
// The sandbox's interface under one UIManager root:
//
//   "FrameworkHud"      canvas, UIManager, PauseMenu
//     "Crosshair"       a dot
//     "Prompt"          InteractionPrompt: "PromptText", "HoldBar"
//     "ReadingPanel"    Panel: "ReadingText"
//     "ScreenFader"     UI_ScreenFader over all of the above
//     "PausePanel"      Panel: "PauseTitle", "ResumeButton", "QuitButton",
//                       "HelpPanel" with a row per desktop binding
#include "platform/core/Ref.h"

namespace Travane
{
class Panel;
class PauseMenu;
class UIManager;
} // namespace Travane

namespace hf
{
class Label;
class Scene;
} // namespace hf

namespace hf::sandbox
{

struct SandboxHud
{
    Travane::UIManager* root = nullptr;
    Travane::PauseMenu* pause = nullptr;
    Travane::Panel* readingPanel = nullptr;
    Label* readingText = nullptr;
};

SandboxHud buildSandboxHud(Scene& scene);

} // namespace hf::sandbox

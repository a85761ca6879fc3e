#pragma once
// The sandbox's prompt under the crosshair: the text of the interactive
// object in view with the interact key, and a bar for a held interaction.
#include "framework/hud/UserInterfaceBehaviour.h"
#include "platform/core/Ref.h"

#include <string>

namespace hf
{
class Label;
class UiImage;
} // namespace hf

namespace hf::sandbox
{

class InteractionPrompt : public Travane::UserInterfaceBehaviour
{
    HF_COMPONENT(InteractionPrompt)

public:
    Ref<Label> m_Label;
    Ref<UiImage> m_HoldBar;
    std::string m_KeyName = "F";
    // Seconds the bar takes to fill.
    float m_BarSeconds = 1.5f;

    void update() override;
};

} // namespace hf::sandbox

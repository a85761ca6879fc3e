#pragma once
// Example: the on-screen instructions, shown or hidden with F12, and the
// line that says which.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <string>

namespace hf
{
class GameObject;
class Label;
} // namespace hf

namespace Travane::Examples
{

class DemoInstructions : public hf::Component
{
    HF_COMPONENT(DemoInstructions)

public:
    // Set in the scene.
    bool m_InstructionsEnabledOnStart = true;
    hf::Ref<hf::Label> m_MessageToggleText;
    hf::Ref<hf::GameObject> m_InstructionsObject;
    hf::Color m_KeyColor{1.0f, 0.0f, 0.0f, 1.0f};

    bool InstructionsEnabled() const { return m_InstructionsEnabled; }

    void awake() override;
    void update() override;

private:
    void Refresh();

    bool m_InstructionsEnabled = false;
};

// "Press<b> <color=#FF0000>F12</color></b> to hide the instructions."
std::string InstructionToggleText(hf::Color keyColor, bool shown);

} // namespace Travane::Examples

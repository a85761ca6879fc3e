/*
 * Keeps one visibility flag, set at awake and flipped by a key press, and pushes it to the
 * instructions and the hint line after each change.
 */
#include "framework/items/DemoInstructions.h"

#include "framework/items/PickupMessages.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/ui/Label.h"

namespace Travane::Examples
{

std::string InstructionToggleText(hf::Color keyColor, bool shown)
{
    // The hint names what the next press will do, so shown = true gives "hide".
    return "Press<b> <color=" + ColorToText(keyColor) + ">F12</color></b> to " + (shown ? "hide" : "show") +
           " the instructions.";
}

void DemoInstructions::awake()
{
    m_InstructionsEnabled = m_InstructionsEnabledOnStart;
    Refresh();
}

void DemoInstructions::update()
{
    const hf::Input* input = runtime().service<hf::Input>();
    if (!input || !input->getKeyDown(hf::KeyCode::F12))
        return;
    m_InstructionsEnabled = !m_InstructionsEnabled;
    Refresh();
}

void DemoInstructions::Refresh()
{
    // Either reference may be unset; the other is still brought up to date.
    if (hf::GameObject* instructions = m_InstructionsObject.get())
        instructions->setActive(m_InstructionsEnabled);
    if (hf::Label* text = m_MessageToggleText.get())
        text->setText(InstructionToggleText(m_KeyColor, m_InstructionsEnabled));
}

} // namespace Travane::Examples

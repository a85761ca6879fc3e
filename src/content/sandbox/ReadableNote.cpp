/*
 * Starting the interaction counts a read, writes this note's text into the label and then shows
 * the panel; ending it hides the panel. Since the text is written at each start, several notes can
 * share one panel.
 */
#include "content/sandbox/ReadableNote.h"

#include "framework/hud/Panel.h"
#include "platform/ui/Label.h"

namespace hf::sandbox
{

void ReadableNote::OnInteractionStart(Travane::Humanoid* humanoid)
{
    InteractiveObject::OnInteractionStart(humanoid);
    ++m_TimesRead;
    if (Label* label = m_ReadingLabel.get())
        label->setText(m_Text);
    if (Travane::Panel* panel = m_ReadingPanel.get())
        panel->TryShow(true);
}

void ReadableNote::OnInteractionEnd(Travane::Humanoid* humanoid)
{
    InteractiveObject::OnInteractionEnd(humanoid);
    if (Travane::Panel* panel = m_ReadingPanel.get())
        panel->TryShow(false);
}

} // namespace hf::sandbox

#pragma once
// A note that shows its text on the reading panel while the interaction is
// held, and puts it away on release.
#include "framework/player/InteractiveObject.h"
#include "platform/core/Ref.h"

#include <string>

namespace Travane
{
class Panel;
}

namespace hf
{
class Label;
}

namespace hf::sandbox
{

class ReadableNote : public Travane::InteractiveObject
{
    HF_COMPONENT(ReadableNote)

public:
    std::string m_Text;
    Ref<Travane::Panel> m_ReadingPanel;
    Ref<Label> m_ReadingLabel;

    int TimesRead() const { return m_TimesRead; }

    void OnInteractionStart(Travane::Humanoid* humanoid) override;
    void OnInteractionEnd(Travane::Humanoid* humanoid) override;

private:
    int m_TimesRead = 0;
};

} // namespace hf::sandbox

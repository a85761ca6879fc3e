#include "content/sandbox/world/WorldButton.h"

namespace hf::sandbox
{

void WorldButton::OnInteractionStart(Travane::Humanoid* humanoid)
{
    InteractiveObject::OnInteractionStart(humanoid);
    ++m_TimesPressed;
    // An action may add or remove buttons' actions; run a copy.
    const auto actions = m_OnPressed;
    for (const auto& action : actions)
        action(humanoid);
}

} // namespace hf::sandbox

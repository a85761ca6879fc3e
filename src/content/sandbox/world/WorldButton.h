#pragma once
// A button in the sandbox's world: pressing it (starting the interaction)
// runs its actions on behalf of whoever pressed it.
#include "framework/player/InteractiveObject.h"

#include <functional>
#include <vector>

namespace hf::sandbox
{

class WorldButton : public Travane::InteractiveObject
{
    HF_COMPONENT(WorldButton)

public:
    std::vector<std::function<void(Travane::Humanoid*)>> m_OnPressed;

    int TimesPressed() const { return m_TimesPressed; }

    void OnInteractionStart(Travane::Humanoid* humanoid) override;

private:
    int m_TimesPressed = 0;
};

} // namespace hf::sandbox

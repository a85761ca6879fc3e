#pragma once
// Derives from EntityComponent, not HumanoidComponent: under a plain
// humanoid its Player() is empty.
#include "framework/core/EntityComponent.h"
#include "framework/core/Player.h"

namespace Travane
{

class PlayerComponent : public EntityComponent
{
    HF_COMPONENT(PlayerComponent)

public:
    Travane::Player* Player() { return detail::FindInSelfOrAncestors(*this, m_Player); }

protected:
    hf::Ref<Travane::Player> m_Player;
};

} // namespace Travane

/*
 * Gives a component its humanoid, found on its own object or an ancestor and cached apart from
 * m_Entity.
 */
#pragma once
#include "framework/core/EntityComponent.h"
#include "framework/core/Humanoid.h"

namespace Travane
{

class HumanoidComponent : public EntityComponent
{
    HF_COMPONENT(HumanoidComponent)

public:
    Travane::Humanoid* Humanoid() { return detail::FindInSelfOrAncestors(*this, m_Humanoid); }

protected:
    hf::Ref<Travane::Humanoid> m_Humanoid;
};

} // namespace Travane

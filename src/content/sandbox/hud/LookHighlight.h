#pragma once
// Outlines and highlights what the player can interact with while the view
// rests on it, through a MaterialChanger on the object (added on first look).
#include "framework/core/RaycastInfo.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Travane
{
class MaterialChanger;
class Player;
} // namespace Travane

namespace hf::sandbox
{

class LookHighlight : public Component
{
    HF_COMPONENT(LookHighlight)

public:
    Ref<Travane::Player> m_Player;

    void start() override;
    void onDestroy() override;

    const Travane::MaterialChanger* Highlighted() const { return m_Highlighted.get(); }

private:
    void OnChanged_Raycast(const Travane::RaycastInfoPtr& info);

    Ref<Travane::MaterialChanger> m_Highlighted;
};

} // namespace hf::sandbox

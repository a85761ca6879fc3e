#pragma once
// Fades the whole interface out when the player dies and back in on respawn.
#include "framework/hud/UserInterfaceBehaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace hf
{
class CanvasGroup;
}

namespace Travane
{

class Player;

class UI_PlayerDeath : public UserInterfaceBehaviour
{
    HF_COMPONENT(UI_PlayerDeath)

public:
    // Set in the scene.
    hf::Ref<hf::CanvasGroup> m_CanvasGroup;
    float m_FadeSpeed = 1.0f;

    void start() override;
    void onDestroy() override;

    float Alpha() const;

private:
    void On_Death();
    void On_Respawn();
    void FadeTo(float target);
    hf::Sequence C_FadeCanvas(float target);

    hf::Ref<Travane::Player> m_Listened;
};

} // namespace Travane

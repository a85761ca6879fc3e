#pragma once
// The health and stamina bars (PlayerStatHUD each), set up at attachment and
// updated every frame.
#include "framework/hud/PlayerStatHUD.h"
#include "framework/hud/UserInterfaceBehaviour.h"

#include <vector>

namespace Travane
{

class UI_PlayerVitals : public UserInterfaceBehaviour
{
    HF_COMPONENT(UI_PlayerVitals)

public:
    PlayerStatHUD m_HealthHUD;
    PlayerStatHUD m_StaminaHUD;

    void OnPostAttachment() override;
    void update() override;
    void onDestroy() override;

private:
    std::vector<PlayerStatHUD*> m_PlayerVitalSettings;
};

} // namespace Travane

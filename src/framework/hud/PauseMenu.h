#pragma once
// Pauses the game: the player's Pause activity, the time scale, the pause
// panel and the cursor. The pause key toggles it.
#include "framework/hud/UserInterfaceBehaviour.h"
#include "platform/core/Ref.h"
#include "platform/input/KeyCode.h"

namespace Travane
{

class Panel;
class Player;

class PauseMenu : public UserInterfaceBehaviour
{
    HF_COMPONENT(PauseMenu)

public:
    hf::Ref<Panel> m_Panel;
    hf::Ref<Panel> m_MapSelectionPanel;
    bool m_UseKeyToPause = true;
    hf::KeyCode m_PauseKey = hf::KeyCode::Escape;

    void start() override;
    void update() override;

    void TogglePause(bool enable);
    void LoadScene(int index);
    void ToggleMapSelection();
    void Quit();

private:
    Travane::Player* CurrentPlayer();
};

} // namespace Travane

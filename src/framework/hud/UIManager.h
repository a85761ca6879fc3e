#pragma once
// The root of the framework's interface. Attaching it to a player collects
// its interface components once (inactive ones too) and lets each register
// on the player's bus.
#include "framework/core/Activity.h"
#include "framework/core/Message.h"
#include "framework/core/Value.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/KeyCode.h"

#include <string>
#include <vector>

namespace hf
{
class Canvas;
}

namespace Travane
{

class Player;
class UserInterfaceBehaviour;

class UIManager : public hf::Component
{
    HF_COMPONENT(UIManager)

public:
    Value<bool> Dragging{false};
    Value<bool> DraggingItem{false};
    Message<> PointerDown;
    Activity<> OnConsoleOpened;
    Activity<> ItemWheel;

    // Set in the scene.
    hf::Ref<hf::Canvas> m_Canvas;
    hf::KeyCode m_AutoMoveKey = hf::KeyCode::None;
    std::string m_MainFont;

    Travane::Player* Player() const { return m_Player.get(); }
    hf::Canvas* Canvas() const { return m_Canvas.get(); }
    hf::KeyCode AutoMoveKey() const { return m_AutoMoveKey; }
    const std::string& MainFont() const { return m_MainFont; }
    const std::vector<hf::Ref<UserInterfaceBehaviour>>& Behaviours() const { return m_UIBehaviours; }

    void AttachToPlayer(Travane::Player* player);
    void update() override;

private:
    hf::Ref<Travane::Player> m_Player;
    std::vector<hf::Ref<UserInterfaceBehaviour>> m_UIBehaviours;
};

} // namespace Travane

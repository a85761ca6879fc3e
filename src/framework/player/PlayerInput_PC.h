#pragma once
// The only framework component that reads the keyboard, mouse and
// controller. Once a frame it turns the named axes and buttons (see
// DesktopBindings) into the player's bus: input values, activity starts and
// stops, and attempts. Stateless: every decision comes from this frame's
// input and the bus, so replacing it (touch controls) retargets the player.
#include "framework/core/PlayerComponent.h"

namespace hf
{
class Input;
}

namespace Travane
{

class PlayerInput_PC : public PlayerComponent
{
    HF_COMPONENT(PlayerInput_PC)

public:
    // Adds the framework's bindings to the input map.
    void awake() override;
    void update() override;

private:
    void ReadMovement(const hf::Input& input, Travane::Player& player);
    void ReadStance(const hf::Input& input, Travane::Player& player);
    void ReadEquipment(const hf::Input& input, Travane::Player& player);
};

} // namespace Travane

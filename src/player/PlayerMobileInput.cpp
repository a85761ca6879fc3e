/*
 * Copies the on-screen controls into the controller once a frame; a control that is not bound
 * reads as untouched, giving a zero vector or false.
 */
#include "player/PlayerMobileInput.h"

#include "platform/core/GameObject.h"
#include "platform/ui/FixedJoystick.h"
#include "player/FirstPersonController.h"
#include "player/FixedButton.h"
#include "player/FixedTouchField.h"

namespace hf
{

void PlayerMobileInput::update()
{
    FirstPersonController* player = fpc.get();
    if (!player)
        return;
    showControls();
    player->walkAxies = moveJoystick ? moveJoystick->direction() : Vec2{};
    player->m_MouseLook.lookAxies = cameraLook ? cameraLook->TouchDist : Vec2{};
    player->isJump = jumpButton && jumpButton->Pressed;
    player->isCrouch = crouchButton && crouchButton->Pressed;
}

// Needs fpc to be bound, which update() checks before calling.
void PlayerMobileInput::showControls()
{
    GameObject* set = controls.get();
    if (set && set->activeSelf() != fpc->isMobile)
        set->setActive(fpc->isMobile);
}

} // namespace hf

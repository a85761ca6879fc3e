#pragma once
// The touch bridge: copies the joystick, the look area and the two buttons
// into the player's controller every frame. The controller turns the held
// crouch into one toggle per press and jumps while the jump control is held
// at a landing.
//
// `controls` (optional) is the visible set of on-screen controls; it is
// shown only while the controller is in touch mode, so desktop play is not
// covered by controls nobody touches, and P brings them back.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hf
{

class FixedJoystick;
class FixedTouchField;
class FixedButton;
class FirstPersonController;
class GameObject;

class PlayerMobileInput : public Component
{
    HF_COMPONENT(PlayerMobileInput)
public:
    Ref<FixedJoystick> moveJoystick;
    Ref<FixedTouchField> cameraLook;
    Ref<FixedButton> jumpButton;
    Ref<FixedButton> crouchButton;
    Ref<FirstPersonController> fpc;
    Ref<GameObject> controls;

    void update() override;

private:
    void showControls();
};

} // namespace hf

#pragma once
// The player as a level places it: the root tagged "Player" (the capsule's
// centre) with its controller, character controller and footstep source;
// the main camera as a child at eye height with the image effects the level
// controller drives on death, the torch and the arm model with its
// animator; and the on-screen touch controls on their own canvas (joystick
// bottom left, look area over the rest of the screen, jump and crouch bottom
// right), hidden until the intro shows them.
//
//   PlayerObjects player = buildPlayer(scene, {.feet = {0, 0, -12}, .yaw = 0});
//   ... buildTour(scene, {.playerUI = Ref<GameObject>(player.playerUI), ...});
#include "content/kit/Ui.h"
#include "content/sounds/SurfaceSounds.h"
#include "platform/core/Math.h"

#include <memory>
#include <optional>

namespace hf
{

class Animator;
class AnimatorController;
class AudioSource;
class Camera;
class CharacterController;
class ColorFilter;
class FirstPersonController;
class GameObject;
class LensDistortionBlur;
class Light;
class PlayerMobileInput;
class Scene;
class Vignette;

struct PlayerSetup
{
    Vec3 feet{};      // world position of the player's feet
    float yaw = 0.0f; // heading, degrees clockwise from +z
    // Touch mode; unset: the runtime's (--touch), otherwise desktop.
    std::optional<bool> touchMode;
    float walkSpeed = 8.0f; // m/s; the levels use 8
    float runSpeed = 12.0f;
    Surface footsteps = Surface::Concrete;
    // Keys and touches do nothing until the level's isGameStart (the intro).
    bool waitForGameStart = true;
    // Show the touch controls panel at once (a level without an intro tour).
    bool controlsShown = false;
};

struct PlayerObjects
{
    GameObject* root = nullptr; // tagged "Player"
    FirstPersonController* controller = nullptr;
    CharacterController* characterController = nullptr;
    Camera* camera = nullptr;               // the main camera, child of the root
    Vignette* deadVignette = nullptr;       // on the camera, off
    ColorFilter* deadFilter = nullptr;      // on the camera, off
    LensDistortionBlur* lensBlur = nullptr; // on the camera, zero
    Light* torch = nullptr;
    GameObject* arm = nullptr; // the arm model (hidden by the level on death)
    Animator* armAnimator = nullptr;
    AudioSource* voice = nullptr; // the player's breath and voice
    GameObject* controlsCanvas = nullptr;
    GameObject* playerUI = nullptr; // the touch controls panel (inactive unless controlsShown)
    PlayerMobileInput* mobileInput = nullptr;
};

PlayerObjects buildPlayer(Scene& scene, const PlayerSetup& setup = {});

// The arm's animator: int "move_Veclocity", bool "isjumping"; states
// "Idle", "Walk" and "Jump" posing the part "ArmPivot".
std::shared_ptr<AnimatorController> playerArmController();

// Round controls' pictures are the kit's (content/kit/Ui.h).
using ui::roundSprite;

} // namespace hf

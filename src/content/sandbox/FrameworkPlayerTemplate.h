#pragma once
// The framework's first-person player as a scene places it:
//
//   "FrameworkPlayer"  body, origin at the feet, turns with the yaw: Player,
//                      CharacterController, PlayerMovement, PlayerVitals,
//                      EntityDamageDealer, PlayerDeath, PlayerInput_PC,
//                      CameraFOVHandler
//     "ViewRoot"       eye height, lowered by RootHeightHandler
//       "LookRoot"     pitch: PlayerCamera
//         "CameraPhysics"  CameraPhysicsHandler (bob, sway, kicks, shakes)
//           "Camera"   the world camera and the audio listener
//     "Head"           the physical head the camera falls with on death
//                      (inactive while alive)
//
// Desktop input drives it (the named axes and buttons of DesktopBindings).
//
//   FrameworkPlayerObjects p = buildFrameworkPlayer(scene, {.feet = {0, 0, -4}, .yaw = 90});
#include "platform/core/Math.h"

#include <memory>

namespace Travane
{
class CameraFOVHandler;
class CameraPhysicsHandler;
struct CameraPhysicsPreset;
class Player;
class PlayerCamera;
class PlayerDeath;
class PlayerInput_PC;
class PlayerMovement;
class PlayerVitals;
class RootHeightHandler;
} // namespace Travane

namespace hf
{

class Camera;
class CharacterController;
class GameObject;
class Rigidbody;
class Scene;

// Height of the eyes above the feet while standing.
inline constexpr float FrameworkEyeHeight = 1.65f;

struct FrameworkPlayerSetup
{
    Vec3 feet{};      // world position of the feet
    float yaw = 0.0f; // heading, degrees clockwise from +z
};

struct FrameworkPlayerObjects
{
    GameObject* body = nullptr;
    Travane::Player* player = nullptr;
    CharacterController* controller = nullptr;
    Travane::PlayerMovement* movement = nullptr;
    Travane::PlayerVitals* vitals = nullptr;
    Travane::PlayerDeath* death = nullptr;
    Travane::PlayerInput_PC* input = nullptr;
    Travane::CameraFOVHandler* fov = nullptr;
    GameObject* viewRoot = nullptr;
    Travane::RootHeightHandler* height = nullptr;
    GameObject* lookRoot = nullptr;
    Travane::PlayerCamera* look = nullptr;
    Travane::CameraPhysicsHandler* cameraPhysics = nullptr;
    Camera* camera = nullptr;
    Rigidbody* head = nullptr;
};

FrameworkPlayerObjects buildFrameworkPlayer(Scene& scene, const FrameworkPlayerSetup& setup = {});

// The camera motion the template uses: gentle bob and breathing, step and
// landing kicks, hit reactions and the explosion shake.
std::shared_ptr<const Travane::CameraPhysicsPreset> frameworkCameraPreset();

} // namespace hf

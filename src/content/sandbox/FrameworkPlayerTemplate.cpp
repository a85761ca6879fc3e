/*
 * Assembles the first-person player in three passes that share one FrameworkPlayerObjects record.
 * buildBody creates the root object with the controller, movement and vitals, buildView hangs the
 * camera chain under it, and buildDeath adds a head body and lists what to switch off on death.
 * Each pass stores pointers that later steps wrap in references, so the order of the passes, and
 * of the components within them, has to hold. The camera preset is built separately from compact
 * amplitude values and handed to the camera physics in the second pass.
 */
#include "content/sandbox/FrameworkPlayerTemplate.h"

#include "content/kit/Pieces.h"
#include "framework/core/Player.h"
#include "framework/player/CameraFOVHandler.h"
#include "framework/player/CameraPhysicsHandler.h"
#include "framework/player/CameraPhysicsPreset.h"
#include "framework/player/EntityDamageDealer.h"
#include "framework/player/PlayerCamera.h"
#include "framework/player/PlayerDeath.h"
#include "framework/player/PlayerInput_PC.h"
#include "framework/player/PlayerMovement.h"
#include "framework/player/PlayerVitals.h"
#include "framework/player/RootHeightHandler.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"

namespace hf
{

namespace
{
using namespace Travane;

constexpr float StandingHeight = 1.8f;
constexpr float CapsuleRadius = 0.35f;
// The eyes sit 0.15 m below the top of the 1.8 m capsule. The head sphere in buildDeath is placed
// at the same height.
constexpr float EyeHeight = FrameworkEyeHeight;

// Expands four strengths into a full motion state. A strength of zero also switches its part off,
// so (0, 0, 0, 0.5) leaves bob and step force disabled and keeps noise. For walking, (10, 40, 20,
// 0.3) gives bob {10, 15, 0} in position and {40, 20, 40} in rotation, a downward step force of 20
// × 20 = 400 and a step rotation of {20, 0, 6}.
CameraMotionState motionState(float bobPos, float bobRot, float stepKick, float noise)
{
    CameraMotionState s;
    s.Bob = {bobPos > 0.0f || bobRot > 0.0f, 0.0f, {bobPos, bobPos * 1.5f, 0.0f}, {bobRot, bobRot * 0.5f, bobRot}};
    s.Noise = {noise > 0.0f, 1.0f, 0.6f, {noise, noise, 0.0f}, {noise, noise, noise * 0.5f}};
    s.StepForce = {stepKick > 0.0f, SpringForce({0.0f, -stepKick * 20.0f, 0.0f}, 3),
                   SpringForce({stepKick, 0.0f, stepKick * 0.3f}, 3)};
    return s;
}

void tuneMovement(PlayerMovement& m)
{
    m.m_CoreMovement.ForwardSpeed = 3.0f;
    m.m_CoreMovement.BackSpeed = 2.4f;
    m.m_CoreMovement.SideSpeed = 2.8f;
    m.m_CoreMovement.Acceleration = 6.0f;
    m.m_RunState.SpeedMultiplier = 6.0f;
    m.m_RunState.StepLength = 2.2f;
    m.m_CrouchState.SpeedMultiplier = 0.55f;
    // Low enough for the sandbox's 1.4 m crouch space, where the standing capsule of 1.8 m doesn't
    // fit.
    m.m_CrouchState.ControllerHeight = 1.2f;
    m.m_CrouchState.StepLength = 0.9f;
    m.m_ProneState.SpeedMultiplier = 0.3f;
    // A capsule can't be shorter than its two end caps, so this is the lowest height for the
    // radius: 2 × 0.35 = 0.7 m, a plain sphere. A wider radius raises it, and above 0.45 m the
    // player would no longer fit the 0.9 m prone space.
    m.m_ProneState.ControllerHeight = 2.0f * CapsuleRadius;
    m.m_ProneState.StepLength = 0.6f;
    m.m_ProneState.TransitionDuration = 0.5f;
}

GameObject& buildBody(Scene& scene, const FrameworkPlayerSetup& setup, FrameworkPlayerObjects& out)
{
    GameObject& body = kit::object(scene, "FrameworkPlayer", nullptr, setup.feet);
    body.setTag("Player");
    body.transform().setEulerAngles({0.0f, setup.yaw, 0.0f});
    out.player = &body.addComponent<Player>();
    // Before the motor, so that it moves on this frame's input.
    out.input = &body.addComponent<PlayerInput_PC>();
    out.controller = &body.addComponent<CharacterController>([](CharacterController& c) {
        c.height = StandingHeight;
        c.radius = CapsuleRadius;
        // The origin is at the feet, so the centre goes up by half the height; the capsule then
        // spans 0 to 1.8 m instead of sinking halfway into the ground.
        c.center = {0.0f, StandingHeight / 2.0f, 0.0f};
        c.slopeLimit = 45.0f;
        // Higher than the 0.2 m steps in the sandbox yard, which can therefore be walked up
        // without a jump.
        c.stepOffset = 0.35f;
    });
    out.movement = &body.addComponent<PlayerMovement>([&](PlayerMovement& m) {
        // Takes the pointer stored just above, so the controller has to be added before the
        // movement.
        m.m_Controller = Ref<CharacterController>(out.controller);
        tuneMovement(m);
    });
    out.vitals = &body.addComponent<PlayerVitals>();
    body.addComponent<EntityDamageDealer>();
    out.fov = &body.addComponent<CameraFOVHandler>([](CameraFOVHandler& f) {
        f.m_RunCameraFOV.TargetFOV = 100.0f;
        f.m_AimCameraFOV = {60.0f, 70.0f};
        f.m_CrouchCameraFOV.TargetFOV = 86.0f;
        f.m_ProneCameraFOV.TargetFOV = 84.0f;
    });
    return body;
}

void buildView(GameObject& body, FrameworkPlayerObjects& out)
{
    // Height, look and camera physics each get an object of their own, so one motion adds to the
    // next through the hierarchy instead of overwriting it.
    out.viewRoot = &kit::child(body.transform(), "ViewRoot", {0.0f, EyeHeight, 0.0f});
    out.height = &out.viewRoot->addComponent<RootHeightHandler>([](RootHeightHandler& h) {
        // The crouch drop of 0.6 m equals the capsule's own, 1.8 to 1.2, and leaves the eyes at
        // 1.05 m. Prone leaves them at 1.65 - 1.25 = 0.4 m, inside the 0.7 m capsule. Change these
        // along with the controller heights in tuneMovement, or the view can end up outside the
        // capsule.
        h.m_CrouchState = {-0.6f, {Easing::Function::QuadraticEaseOut, 0.3f}};
        h.m_ProneState = {-1.25f, {Easing::Function::QuadraticEaseInOut, 0.5f}};
    });
    out.lookRoot = &kit::child(out.viewRoot->transform(), "LookRoot");
    GameObject& physics = kit::child(out.lookRoot->transform(), "CameraPhysics");
    out.cameraPhysics = &physics.addComponent<CameraPhysicsHandler>(
        [](CameraPhysicsHandler& c) { c.m_CameraPhysicsPreset = frameworkCameraPreset(); });
    GameObject& cameraObject = kit::child(physics.transform(), "Camera");
    out.camera = &cameraObject.addComponent<Camera>([](Camera& c) { c.nearClipPlane = 0.05f; });
    cameraObject.addComponent<AudioListener>();
    // Added after the objects below it, because it refers to the camera and the camera physics,
    // which exist only once those children are built.
    out.look = &out.lookRoot->addComponent<PlayerCamera>([&](PlayerCamera& c) {
        c.m_LookRoot = Ref<Transform>(out.lookRoot->transform());
        c.m_PlayerRoot = Ref<Transform>(body.transform());
        c.m_WorldCamera = Ref<Camera>(out.camera);
        c.m_CameraPhysicsHandler = Ref<CameraPhysicsHandler>(out.cameraPhysics);
        c.m_Sensitivity = 1.5f;
        c.m_AirborneSensitivity = 0.45f;
        c.m_Raw = true;
    });
    // The Player was created in buildBody, before there was a camera to give it, so the link is
    // closed here.
    out.player->m_PlayerCamera = Ref<PlayerCamera>(out.look);
}

void buildDeath(GameObject& body, FrameworkPlayerObjects& out)
{
    GameObject& head = kit::child(body.transform(), "Head", {0.0f, EyeHeight, 0.0f});
    // Centred at 1.65 m, a radius of 0.15 m puts the top of the sphere at 1.8 m, level with the
    // standing capsule.
    head.addComponent<SphereCollider>([](SphereCollider& s) { s.radius = 0.15f; });
    out.head = &head.addComponent<Rigidbody>([](Rigidbody& r) {
        r.mass = 4.0f;
        r.angularDrag = 0.5f;
        // Kinematic from the start, so that gravity and contacts don't move the head away from the
        // body it is parented to.
        r.isKinematic = true;
    });
    out.death = &body.addComponent<PlayerDeath>([&](PlayerDeath& d) {
        d.m_Head = Ref<Rigidbody>(out.head);
        // These pointers come from both earlier passes, which is why this pass runs last. A new
        // component that reads input or moves the body has to be listed here too if death is to
        // stop it.
        d.m_BehavioursToDisable = {Ref<Component>(out.movement), Ref<Component>(out.input), Ref<Component>(out.look)};
        d.m_CollidersToDisable = {Ref<Collider>(out.controller)};
    });
}
} // namespace

// Makes a new preset on each call and returns it as const, so the values are settled here and a
// holder can't tune them through the returned pointer.
std::shared_ptr<const CameraPhysicsPreset> frameworkCameraPreset()
{
    auto p = std::make_shared<CameraPhysicsPreset>();
    p->Sway.MaxLookInput = 4.0f;
    p->Sway.LookPositionSway = {0.02f, 0.02f, 0.0f};
    p->Sway.LookRotationSway = {0.8f, 0.8f, 0.8f};
    p->Sway.StrafeRotationSway = {0.0f, 0.0f, 10.0f};
    p->Sway.FallSway = {2.0f, 0.0f, 0.0f};
    p->Sway.AimMultiplier = 0.3f;
    p->Jump = {true, SpringForce({0.0f, 3.0f, 0.0f}, 4), SpringForce({-6.0f, 0.0f, 0.0f}, 4)};
    p->FallImpact.FallImpactRange = {4.0f, 16.0f};
    p->FallImpact.PosForce = SpringForce({0.0f, -0.06f, 0.0f}, 3);
    p->FallImpact.RotForce = SpringForce({5.0f, 0.0f, 1.0f}, 3);
    p->GetHitForce = SimpleSpringForce(0.15f, 1.5f, 2);
    p->CameraShakes.ExplosionShake.PositionAmplitude = {0.004f, 0.004f, 0.002f};
    p->CameraShakes.ExplosionShake.RotationAmplitude = {0.6f, 0.6f, 0.4f};
    p->CameraShakes.ExplosionShake.Duration = 1.2f;
    p->CameraShakes.ExplosionShake.Speed = 28.0f;
    p->AimState.Bob = {true, 1.2f, {0.0f, 0.0f, 0.0f}, {12.0f, 12.0f, 0.0f}};
    p->AimState.Noise = {true, 1.0f, 0.6f, {0.2f, 0.2f, 0.0f}, {0.2f, 0.2f, 0.0f}};
    p->IdleState = motionState(0.0f, 0.0f, 0.0f, 0.5f);
    p->WalkState = motionState(10.0f, 40.0f, 20.0f, 0.3f);
    p->RunState = motionState(18.0f, 70.0f, 35.0f, 0.3f);
    p->CrouchState = motionState(6.0f, 25.0f, 10.0f, 0.4f);
    p->ProneState = motionState(4.0f, 30.0f, 6.0f, 0.4f);
    // Has to follow the RunState assignment above, which replaces the whole state and would wipe
    // an offset set earlier.
    p->RunState.Offset = {true, {0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}};
    return p;
}

FrameworkPlayerObjects buildFrameworkPlayer(Scene& scene, const FrameworkPlayerSetup& setup)
{
    FrameworkPlayerObjects out;
    GameObject& body = buildBody(scene, setup, out);
    out.body = &body;
    buildView(body, out);
    buildDeath(body, out);
    return out;
}

} // namespace hf

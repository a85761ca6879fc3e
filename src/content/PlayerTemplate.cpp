/*
 * Builds the player as a tree: the root carries the capsule, the movement controller and the
 * options, the camera hangs from it at eye height, and the arm, torch and voice hang from the
 * camera so that they follow the view. The touch controls live on a canvas outside that tree and
 * are joined to it by references. Parts are made before the components that refer to them, and
 * PlayerObjects collects pointers to them for the code that builds the level. The arm's animations
 * are made in code as well and move a pivot inside the arm.
 */
#include "content/PlayerTemplate.h"

#include "content/frontend/LevelEffects.h"
#include "content/kit/Pieces.h"
#include "content/kit/Ui.h"
#include "content/sounds/GameSounds.h"
#include "frontend/OptionManager.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/BrightnessEffect.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw2D.h"
#include "platform/render/ImageEffects.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FixedJoystick.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "player/AutoplayBot.h"
#include "player/FirstPersonController.h"
#include "player/FixedButton.h"
#include "player/FixedTouchField.h"
#include "player/PlayerAnimationsManager.h"
#include "player/PlayerBreathVoiceManager.h"
#include "player/PlayerMobileInput.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace hf
{

namespace
{

// --- The arm -----------------------------------------------------------------

GameObject& buildArm(Scene& s, Transform& camera, PlayerObjects& out)
{
    auto sleeve = Material::create("Sleeve", Color(0.13f, 0.14f, 0.16f));
    auto skin = Material::create("Skin", Color(0.62f, 0.45f, 0.36f));
    // A touch of the torch's spill, so the hand reads against the dark.
    skin->setColor("_EmissionColor", Color(0.07f, 0.045f, 0.035f));
    auto metal = Material::create("TorchMetal", Color(0.2f, 0.2f, 0.22f));
    metal->setFloat("_Smoothness", 0.7f);
    auto lens = Material::create("TorchLens", Color(1.0f, 0.95f, 0.8f));
    // The lens has to glow by itself, because the torch's light sits in front of it and shines
    // away from it.
    lens->setColor("_EmissionColor", Color(0.9f, 0.85f, 0.7f));

    // Shrunk towards the eye it looks the same, and the torch at its tip stays
    // inside the capsule: never behind the wall the player stands against.
    constexpr float kArmScale = 0.32f;
    // Drawn in front of the world, without shadows.
    auto armMesh = [](GameObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
        kit::mesh(o, std::move(mesh), std::move(material), kit::NoShadows).inFront = true;
    };
    // Offset and size shrink by the same factor, which keeps the picture from the eye unchanged.
    // The torch's light, 0.75 + 0.24 ahead before scaling, ends up about 0.32 m out, inside the
    // capsule's radius of 0.4. The back of the forearm, at 0.43, comes to about 0.14 m, still
    // beyond the camera's near plane of 0.05.
    GameObject& arm = kit::child(camera, "Arm", Vec3{0.2f, -0.3f, 0.75f} * kArmScale);
    arm.transform().setLocalScale(Vec3::one() * kArmScale);
    // The clips in playerArmController() find this object by its name and write its position and
    // angles, so both places must agree on "ArmPivot". The arm above it keeps the offset and
    // scale, which the clips would otherwise overwrite.
    GameObject& pivot = kit::child(arm.transform(), "ArmPivot", {});
    GameObject& forearm = kit::child(pivot.transform(), "Forearm", {0.0f, -0.02f, -0.12f});
    armMesh(forearm, Meshes::box({0.09f, 0.09f, 0.4f}), sleeve);
    GameObject& hand = kit::child(pivot.transform(), "Hand", {0.0f, 0.0f, 0.14f});
    armMesh(hand, Meshes::box({0.075f, 0.085f, 0.1f}), skin);
    GameObject& torchBody = kit::child(pivot.transform(), "TorchBody", {0.0f, 0.05f, 0.15f});
    // A quarter turn about x lays the upright cylinder along the line of sight.
    torchBody.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    armMesh(torchBody, Meshes::cylinder(0.02f, 0.14f, 12), metal);
    // The body is centred at 0.15 and 0.14 long, so it ends at 0.22. The lens, 0.006 thick around
    // 0.222, covers that end and stands out slightly, which keeps the two faces from coinciding.
    GameObject& torchLens = kit::child(pivot.transform(), "TorchLens", {0.0f, 0.05f, 0.222f});
    torchLens.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    armMesh(torchLens, Meshes::cylinder(0.024f, 0.006f, 12), lens);

    // The torch hangs from the arm, so it sways and dips with it.
    GameObject& torch = kit::child(pivot.transform(), "Torch", {0.0f, 0.05f, 0.24f});
    // Kept in out, so that the level's code can reach the light without searching the tree.
    out.torch = &kit::light(torch, {.type = LightType::Spot,
                                    .color = Color(1.0f, 0.92f, 0.78f),
                                    .intensity = 3.2f,
                                    .range = 28.0f,
                                    // a narrow hot centre in a wide soft beam
                                    .spotAngle = 75.0f,
                                    .innerSpotAngle = 24.0f,
                                    .shadows = true});
    // The light the beam throws back: the arm and the walls close by read.
    GameObject& bounce = kit::child(camera, "TorchBounce", {0.0f, 0.15f, 0.05f});
    // Hangs from the camera and not from the pivot, so this light stays steady while the torch
    // sways.
    kit::light(bounce, {.color = Color(1.0f, 0.9f, 0.78f), .intensity = 0.6f, .range = 5.0f});
    // Sits on the arm, one level above the pivot that its clips move. buildPlayer() reads this
    // pointer right after buildArm() returns.
    out.armAnimator = &arm.addComponent<Animator>([](Animator& a) { a.controller = playerArmController(); });
    return arm;
}

// --- The touch controls --------------------------------------------------------

FixedButton& roundButton(Scene& s, const char* name, Transform& parent, Vec2 position, float diameter, const char* text,
                         TextureId ring)
{
    // The anchor {1, 0} is the lower right corner, which is why the callers pass negative x and
    // positive y.
    UiImage& r = ui::image(s, name, parent, ui::at({1, 0}, position, {diameter, diameter}),
                           Color(1.0f, 1.0f, 1.0f, 0.32f), ring);
    // The caption grows with the button: a diameter of 230 gives a text size of 46, and 170 gives
    // 34.
    ui::label(s, "Caption", r.transform(), ui::fill(), text,
              {.size = diameter * 0.2f, .color = Color(1.0f, 1.0f, 1.0f, 0.85f), .bold = true, .overflowDown = true});
    return r.gameObject().addComponent<FixedButton>();
}

void buildControls(Scene& s, FirstPersonController& controller, PlayerObjects& out, bool shown)
{
    // Under the HUD, so its buttons win over the look area.
    GameObject& canvasObject = ui::canvas(s, "PlayerControlsCanvas", -10).gameObject();
    const TextureId disc = ui::roundSprite(canvasObject);
    const TextureId ring = ui::roundSprite(canvasObject, 0.14f);

    RectTransform& panel = ui::rect(s, "PlayerUI", canvasObject.transform(), ui::fill());
    // Two nested switches: the panel follows shown and is what the level receives as playerUI,
    // while the controls inside follow the touch mode. The buttons appear only when both are on.
    RectTransform& controls = ui::rect(s, "Controls", panel.transform(), ui::fill());

    // Fully transparent, there only to receive touches over the whole screen. It is made before
    // the joystick and the buttons so that they lie above it and get their touches first.
    UiImage& look = ui::image(s, "LookArea", controls.transform(), ui::fill(), Color(0, 0, 0, 0));
    auto& field = look.gameObject().addComponent<FixedTouchField>();

    UiImage& base = ui::image(s, "Joystick", controls.transform(), ui::at({0, 0}, {270, 270}, {340, 340}),
                              Color(1.0f, 1.0f, 1.0f, 0.2f), ring);
    UiImage& knob = ui::image(s, "Handle", base.transform(), ui::at({0.5f, 0.5f}, {}, {150, 150}),
                              Color(1.0f, 1.0f, 1.0f, 0.55f), disc, false);
    auto& joystick = base.gameObject().addComponent<FixedJoystick>([&](FixedJoystick& j) {
        // The knob is a child of the base, so it has to exist before the joystick is added to the
        // base.
        j.handle = Ref<RectTransform>(knob.gameObject().getComponent<RectTransform>());
        j.settings.deadZone = 0.1f;
    });

    auto& jump = roundButton(s, "JumpButton", controls.transform(), {-210, 250}, 230, "JUMP", ring);
    auto& crouch = roundButton(s, "CrouchButton", controls.transform(), {-430, 420}, 170, "CROUCH", ring);

    // Placed on the panel and not on the controls it refers to, so switching the controls off does
    // not switch off this component as well.
    out.mobileInput = &panel.gameObject().addComponent<PlayerMobileInput>([&](PlayerMobileInput& m) {
        m.moveJoystick = Ref<FixedJoystick>(joystick);
        m.cameraLook = Ref<FixedTouchField>(field);
        m.jumpButton = Ref<FixedButton>(jump);
        m.crouchButton = Ref<FixedButton>(crouch);
        m.fpc = Ref<FirstPersonController>(controller);
        m.controls = Ref<GameObject>(controls.gameObject());
    });
    // Reads the touch mode back from the controller, so the controller must have been set up
    // before this function is called.
    controls.gameObject().setActive(controller.isMobile);
    panel.gameObject().setActive(shown);
    out.controlsCanvas = &canvasObject;
    out.playerUI = &panel.gameObject();
}

AnimationCurve fovKickCurve()
{
    // Eases out: most of the widening early, settling at the full increase.
    return AnimationCurve({{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
}

} // namespace

// Builds a new controller on each call, with one layer, three states and two parameters. The
// clips' offsets are in the arm's shrunken space: a sway of 0.025 is about 8 mm in the world.
std::shared_ptr<AnimatorController> playerArmController()
{
    auto idle = AnimationClip::make("ArmIdle", 2.4f, true);
    // The last key equals the first, here and in the walk, so the loop closes without a jerk.
    idle->addChannel("ArmPivot", ChannelProperty::LocalPosition,
                     {{0.0f, {0, 0, 0}}, {1.2f, {0, 0.012f, 0}}, {2.4f, {0, 0, 0}}});
    auto walk = AnimationClip::make("ArmWalk", 0.7f, true);
    // One loop is two steps: the hand dips twice, at 0.175 and 0.525 s, but swings to one side and
    // then the other, passing the centre in between.
    walk->addChannel("ArmPivot", ChannelProperty::LocalPosition,
                     {{0.0f, {0, 0, 0}},
                      {0.175f, {0.025f, -0.03f, 0}},
                      {0.35f, {0, 0, 0}},
                      {0.525f, {-0.025f, -0.03f, 0}},
                      {0.7f, {0, 0, 0}}});
    walk->addChannel("ArmPivot", ChannelProperty::LocalEulerAngles,
                     {{0.0f, {0, 0, 0}}, {0.35f, {3, 0, 0}}, {0.7f, {0, 0, 0}}});
    // Does not loop: the arm drops and tilts once within 0.3 s, and the return comes from the
    // transition's fade to Idle.
    auto jump = AnimationClip::make("ArmJump", 0.3f, false);
    jump->addChannel("ArmPivot", ChannelProperty::LocalPosition, {{0.0f, {0, 0, 0}}, {0.3f, {0, -0.07f, -0.04f}}});
    jump->addChannel("ArmPivot", ChannelProperty::LocalEulerAngles, {{0.0f, {0, 0, 0}}, {0.3f, {-12, 0, 0}}});

    auto c = AnimatorController::make("PlayerArm");
    // Parameters are matched by their text, so the code that sets them must use exactly these
    // spellings.
    c->addInt("move_Veclocity").addBool("isjumping");
    const int layer = c->addLayer("Base");
    c->addState(layer, "Idle", idle).addState(layer, "Walk", walk).addState(layer, "Jump", jump);
    // Gives each transition a single condition. The strings are taken by value and moved on, so
    // callers can pass literals.
    auto go = [&](std::string from, std::string to, AnimatorCondition condition, float fade) {
        AnimatorTransition t;
        t.from = std::move(from);
        t.to = std::move(to);
        t.conditions = {std::move(condition)};
        t.duration = fade;
        c->addTransition(layer, std::move(t));
    };
    // The parameter is an integer, so "greater than 0" here and "less than 1" below split its
    // values without a gap or an overlap: 1 walks, 0 idles.
    go("Idle", "Walk", {"move_Veclocity", ConditionMode::Greater, 0.0f}, 0.2f);
    go("Walk", "Idle", {"move_Veclocity", ConditionMode::Less, 1.0f}, 0.25f);
    // The empty source name leaves the starting state open, so a jump can begin from Idle or Walk
    // alike.
    go("", "Jump", {"isjumping", ConditionMode::If, 0.0f}, 0.1f);
    // Landing goes through Idle even on the move; if the velocity is still above 0, the first
    // transition then leads on to Walk.
    go("Jump", "Idle", {"isjumping", ConditionMode::IfNot, 0.0f}, 0.2f);
    return c;
}

// The order matters throughout: the arm's animator, the voice and the arm's animation manager
// exist before the controller that refers to them, and the controls come after the controller. The
// returned pointers are borrowed, since the scene owns the objects.
PlayerObjects buildPlayer(Scene& s, const PlayerSetup& setup)
{
    Scene::Batch batch(s);
    PlayerObjects out;
    Runtime& rt = s.runtime();
    // A mode given in the setup wins, even when it is false; the runtime's configuration decides
    // only when none is given.
    const bool touch = setup.touchMode.value_or(s.runtime().config().touchMode);

    GameObject& root = s.createObject("Player");
    root.setTag("Player");
    // The root is the capsule's centre; a hair of skin keeps it off the floor.
    root.transform().setPositionAndRotation(setup.feet + Vec3{0, FirstPersonController::kStandHeight * 0.5f + 0.02f, 0},
                                            Quat::euler(0, setup.yaw, 0));
    out.characterController = &root.addComponent<CharacterController>([](CharacterController& c) {
        c.height = FirstPersonController::kStandHeight;
        // The arm's reach and the agent radius of the level's navigation mesh both rely on this
        // value. Widening the capsule calls for a look at the mesh, narrowing it for a look at the
        // arm.
        c.radius = 0.4f;
        // The centre stays at zero because the root has been raised by half the standing height.
        // The capsule's lower end is therefore 0.02 above setup.feet.
        c.center = {};
        c.slopeLimit = 45.0f;
        c.stepOffset = 0.35f;
    });
    root.addComponent<AudioSource>([](AudioSource& a) {
        a.playOnAwake = false;
        a.setOutputGroup("SFX");
        a.setVolume(0.8f);
    });

    // The height is measured from the capsule's centre, as the camera is a child of the root, not
    // from the floor.
    GameObject& cameraObject = kit::child(root.transform(), "MainCamera", {0, FirstPersonController::kStandCameraY, 0});
    cameraObject.setTag("MainCamera");
    out.camera = &cameraObject.addComponent<Camera>([](Camera& c) {
        c.fieldOfView = 62.0f;
        c.nearClipPlane = 0.05f;
        c.farClipPlane = 200.0f;
    });
    cameraObject.addComponent<AudioListener>();
    // The vignette and the colour filter start disabled; the level hands both to GameManager as
    // its death effects. The lens blur below is left as the component sets itself up.
    out.deadVignette = &cameraObject.addComponent<Vignette>([](Vignette& v) { v.setEnabled(false); });
    out.deadFilter = &cameraObject.addComponent<ColorFilter>([](ColorFilter& f) { f.setEnabled(false); });
    out.lensBlur = &cameraObject.addComponent<LensDistortionBlur>();

    // Also fills out.armAnimator, which the next statement reads, so the two cannot be swapped.
    out.arm = &buildArm(s, cameraObject.transform(), out);
    auto& armAnimations = out.arm->addComponent<PlayerAnimationsManager>(
        [&](PlayerAnimationsManager& m) { m.playerAnimator = Ref<Animator>(out.armAnimator); });

    // A source separate from the one on the root, so the breath has its own volume and its own
    // clip. Hanging from the camera, it stays at the listener.
    GameObject& voiceObject = kit::child(cameraObject.transform(), "Voice", {});
    out.voice = &voiceObject.addComponent<AudioSource>([](AudioSource& a) {
        a.playOnAwake = false;
        a.setOutputGroup("SFX");
        a.setVolume(0.6f);
    });
    auto& voice = voiceObject.addComponent<PlayerBreathVoiceManager>([&](PlayerBreathVoiceManager& v) {
        v.src = Ref<AudioSource>(out.voice);
        v.jumpVoice = gameSound(rt, "breath");
    });

    out.controller = &root.addComponent<FirstPersonController>([&](FirstPersonController& f) {
        f.m_WalkSpeed = setup.walkSpeed;
        f.m_RunSpeed = setup.runSpeed;
        // The one place where the touch mode enters the player; buildControls() takes it from
        // here.
        f.isMobile = touch;
        f.waitForGameStart = setup.waitForGameStart;
        f.m_FovKick.IncreaseCurve = fovKickCurve();
        f.m_JumpBob.BobDuration = 0.15f;
        f.m_JumpBob.BobAmount = 0.1f;
        f.m_HeadBob.HorizontalBobRange = 0.06f;
        f.m_HeadBob.VerticalBobRange = 0.05f;
        f.m_HeadBob.VerticaltoHorizontalRatio = 2.0f;
        f.m_FootstepSounds = footstepSounds(rt, setup.footsteps);
        f.m_JumpSound = gameSound(rt, "jump");
        // The landing sound is named after the same surface as the footsteps, so a new surface
        // needs a "land_" sound as well as its steps.
        f.m_LandSound = gameSound(rt, std::string("land_") + surfaceName(setup.footsteps));
        f.playerArmAnimations = Ref<PlayerAnimationsManager>(armAnimations);
        f.playerVoice = Ref<PlayerBreathVoiceManager>(voice);
    });
    out.root = &root;
    // Applies the stored settings, the look sensitivity among them, as the scene starts.
    BrightnessEffect& brightness = out.camera->gameObject().addComponent<BrightnessEffect>();
    GameObject& effects = buildLevelEffects(out.camera->gameObject());
    // Receives the brightness effect and the level effects as lists of one each, so both must have
    // been added to the camera before this.
    root.addComponent<OptionManager>([&](OptionManager& o) {
        o.brightnesses = {Ref<BrightnessEffect>(brightness)};
        o.effects = {Ref<GameObject>(effects)};
    });

    buildControls(s, *out.controller, out, setup.controlsShown);
    // The bot is added only on request, and last, when the controller and the controls are already
    // in place.
    if (AutoplayBot::requested)
        root.addComponent<AutoplayBot>();
    return out;
}

} // namespace hf

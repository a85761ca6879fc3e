#include "content/PlayerTemplate.h"

#include "content/sounds/GameSounds.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/physics/CharacterController.h"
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
#include "frontend/OptionManager.h"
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

// Gives back the textures a template registered when its object goes.
class SpriteRelease : public Component
{
    HF_COMPONENT(SpriteRelease)
public:
    std::vector<TextureId> ids;
    void onDestroy() override
    {
        if (Overlay2D* overlay = runtime().service<Overlay2D>())
            for (TextureId id : ids)
                overlay->releaseTexture(id);
    }
};

void addMesh(GameObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
{
    o.addComponent<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = std::move(mesh);
        r.setSharedMaterial(std::move(material));
        r.castShadows = false;
        r.inFront = true;
    });
}

GameObject& child(Scene& s, const char* name, Transform& parent, Vec3 localPosition)
{
    GameObject& o = s.createObject(name, &parent);
    o.transform().setLocalPosition(localPosition);
    return o;
}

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
    lens->setColor("_EmissionColor", Color(0.9f, 0.85f, 0.7f));

    // Shrunk towards the eye it looks the same, and the torch at its tip stays
    // inside the capsule: never behind the wall the player stands against.
    constexpr float kArmScale = 0.32f;
    GameObject& arm = child(s, "Arm", camera, Vec3{0.2f, -0.3f, 0.75f} * kArmScale);
    arm.transform().setLocalScale(Vec3::one() * kArmScale);
    GameObject& pivot = child(s, "ArmPivot", arm.transform(), {});
    GameObject& forearm = child(s, "Forearm", pivot.transform(), {0.0f, -0.02f, -0.12f});
    addMesh(forearm, Meshes::box({0.09f, 0.09f, 0.4f}), sleeve);
    GameObject& hand = child(s, "Hand", pivot.transform(), {0.0f, 0.0f, 0.14f});
    addMesh(hand, Meshes::box({0.075f, 0.085f, 0.1f}), skin);
    GameObject& torchBody = child(s, "TorchBody", pivot.transform(), {0.0f, 0.05f, 0.15f});
    torchBody.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    addMesh(torchBody, Meshes::cylinder(0.02f, 0.14f, 12), metal);
    GameObject& torchLens = child(s, "TorchLens", pivot.transform(), {0.0f, 0.05f, 0.222f});
    torchLens.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    addMesh(torchLens, Meshes::cylinder(0.024f, 0.006f, 12), lens);

    // The torch hangs from the arm, so it sways and dips with it.
    GameObject& torch = child(s, "Torch", pivot.transform(), {0.0f, 0.05f, 0.24f});
    out.torch = &torch.addComponent<Light>([](Light& l) {
        l.type = LightType::Spot;
        l.color = Color(1.0f, 0.92f, 0.78f);
        l.intensity = 4.0f;
        l.range = 28.0f;
        l.spotAngle = 56.0f;
        l.innerSpotAngle = 34.0f;
        l.shadows = true;
    });
    out.armAnimator = &arm.addComponent<Animator>([](Animator& a) { a.controller = playerArmController(); });
    return arm;
}

// --- The touch controls --------------------------------------------------------

RectTransform& uiElement(Scene& s, const char* name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size)
{
    GameObject& o = s.createObject(name, &parent);
    return o.addComponent<RectTransform>([&](RectTransform& r) {
        r.anchorMin = r.anchorMax = anchor;
        r.pivot = {0.5f, 0.5f};
        r.anchoredPosition = position;
        r.sizeDelta = size;
    });
}

RectTransform& stretched(Scene& s, const char* name, Transform& parent)
{
    GameObject& o = s.createObject(name, &parent);
    return o.addComponent<RectTransform>([](RectTransform& r) { r.stretch(); });
}

UiImage& image(GameObject& o, Color color, TextureId sprite, bool catches = true)
{
    return o.addComponent<UiImage>([&](UiImage& i) {
        i.color = color;
        i.sprite = sprite;
        i.raycastTarget = catches;
    });
}

void caption(Scene& s, Transform& parent, const char* text, float size)
{
    RectTransform& r = stretched(s, "Caption", parent);
    r.gameObject().addComponent<Label>([&](Label& l) {
        l.setText(text);
        l.fontSize = size;
        l.bold = true;
        l.alignment = TextAlign::MiddleCenter;
        l.horizontalOverflow = HorizontalOverflow::Overflow;
        l.verticalOverflow = VerticalOverflow::Overflow;
        l.color = Color(1.0f, 1.0f, 1.0f, 0.85f);
    });
}

FixedButton& roundButton(Scene& s, const char* name, Transform& parent, Vec2 position, float diameter,
                         const char* text, TextureId ring)
{
    RectTransform& r = uiElement(s, name, parent, {1, 0}, position, {diameter, diameter});
    image(r.gameObject(), Color(1.0f, 1.0f, 1.0f, 0.32f), ring);
    caption(s, r.transform(), text, diameter * 0.2f);
    return r.gameObject().addComponent<FixedButton>();
}

void buildControls(Scene& s, FirstPersonController& controller, PlayerObjects& out, bool shown)
{
    GameObject& canvasObject = s.createObject("PlayerControlsCanvas");
    canvasObject.addComponent<RectTransform>();
    canvasObject.addComponent<Canvas>([](Canvas& c) {
        c.referenceResolution = {1920.0f, 1080.0f};
        c.matchWidthOrHeight = 0.5f;
        // Under the HUD, so its buttons win over the look area.
        c.sortingOrder = -10;
    });
    const TextureId disc = roundSprite(canvasObject);
    const TextureId ring = roundSprite(canvasObject, 0.14f);

    RectTransform& panel = stretched(s, "PlayerUI", canvasObject.transform());
    RectTransform& controls = stretched(s, "Controls", panel.transform());

    RectTransform& look = stretched(s, "LookArea", controls.transform());
    image(look.gameObject(), Color(0, 0, 0, 0), 0);
    auto& field = look.gameObject().addComponent<FixedTouchField>();

    RectTransform& base = uiElement(s, "Joystick", controls.transform(), {0, 0}, {270, 270}, {340, 340});
    image(base.gameObject(), Color(1.0f, 1.0f, 1.0f, 0.2f), ring);
    RectTransform& knob = uiElement(s, "Handle", base.transform(), {0.5f, 0.5f}, {}, {150, 150});
    image(knob.gameObject(), Color(1.0f, 1.0f, 1.0f, 0.55f), disc, false);
    auto& joystick = base.gameObject().addComponent<FixedJoystick>([&](FixedJoystick& j) {
        j.handle = Ref<RectTransform>(knob);
        j.settings.deadZone = 0.1f;
    });

    auto& jump = roundButton(s, "JumpButton", controls.transform(), {-210, 250}, 230, "JUMP", ring);
    auto& crouch = roundButton(s, "CrouchButton", controls.transform(), {-430, 420}, 170, "CROUCH", ring);

    out.mobileInput = &panel.gameObject().addComponent<PlayerMobileInput>([&](PlayerMobileInput& m) {
        m.moveJoystick = Ref<FixedJoystick>(joystick);
        m.cameraLook = Ref<FixedTouchField>(field);
        m.jumpButton = Ref<FixedButton>(jump);
        m.crouchButton = Ref<FixedButton>(crouch);
        m.fpc = Ref<FirstPersonController>(controller);
        m.controls = Ref<GameObject>(controls.gameObject());
    });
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

uint32_t roundSprite(GameObject& owner, float ringWidth)
{
    Overlay2D* overlay = owner.scene().runtime().service<Overlay2D>();
    if (!overlay)
        return 0;
    constexpr int kSize = 128;
    Image img(kSize, kSize);
    const float r = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            // One pixel of soft edge outside, and inside for a ring.
            float a = Mathf::clamp01((1.0f - d) * r);
            if (ringWidth > 0.0f)
                a = std::min(a, Mathf::clamp01((d - (1.0f - ringWidth)) * r));
            uint8_t* p = img.pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(std::lround(a * 255.0f));
        }
    const TextureId id = overlay->registerTexture(img);
    SpriteRelease* holder = owner.getComponent<SpriteRelease>();
    if (!holder)
        holder = &owner.addComponent<SpriteRelease>();
    holder->ids.push_back(id);
    return id;
}

std::shared_ptr<AnimatorController> playerArmController()
{
    auto idle = AnimationClip::make("ArmIdle", 2.4f, true);
    idle->addChannel("ArmPivot", ChannelProperty::LocalPosition,
                     {{0.0f, {0, 0, 0}}, {1.2f, {0, 0.012f, 0}}, {2.4f, {0, 0, 0}}});
    auto walk = AnimationClip::make("ArmWalk", 0.7f, true);
    walk->addChannel("ArmPivot", ChannelProperty::LocalPosition,
                     {{0.0f, {0, 0, 0}},
                      {0.175f, {0.025f, -0.03f, 0}},
                      {0.35f, {0, 0, 0}},
                      {0.525f, {-0.025f, -0.03f, 0}},
                      {0.7f, {0, 0, 0}}});
    walk->addChannel("ArmPivot", ChannelProperty::LocalEulerAngles,
                     {{0.0f, {0, 0, 0}}, {0.35f, {3, 0, 0}}, {0.7f, {0, 0, 0}}});
    auto jump = AnimationClip::make("ArmJump", 0.3f, false);
    jump->addChannel("ArmPivot", ChannelProperty::LocalPosition, {{0.0f, {0, 0, 0}}, {0.3f, {0, -0.07f, -0.04f}}});
    jump->addChannel("ArmPivot", ChannelProperty::LocalEulerAngles, {{0.0f, {0, 0, 0}}, {0.3f, {-12, 0, 0}}});

    auto c = AnimatorController::make("PlayerArm");
    c->addInt("move_Veclocity").addBool("isjumping");
    const int layer = c->addLayer("Base");
    c->addState(layer, "Idle", idle).addState(layer, "Walk", walk).addState(layer, "Jump", jump);
    auto go = [&](std::string from, std::string to, AnimatorCondition condition, float fade) {
        AnimatorTransition t;
        t.from = std::move(from);
        t.to = std::move(to);
        t.conditions = {std::move(condition)};
        t.duration = fade;
        c->addTransition(layer, std::move(t));
    };
    go("Idle", "Walk", {"move_Veclocity", ConditionMode::Greater, 0.0f}, 0.2f);
    go("Walk", "Idle", {"move_Veclocity", ConditionMode::Less, 1.0f}, 0.25f);
    go("", "Jump", {"isjumping", ConditionMode::If, 0.0f}, 0.1f);
    go("Jump", "Idle", {"isjumping", ConditionMode::IfNot, 0.0f}, 0.2f);
    return c;
}

PlayerObjects buildPlayer(Scene& s, const PlayerSetup& setup)
{
    Scene::Batch batch(s);
    PlayerObjects out;
    Runtime& rt = s.runtime();
    const bool touch = setup.touchMode.value_or(s.runtime().config().touchMode);

    GameObject& root = s.createObject("Player");
    root.setTag("Player");
    // The root is the capsule's centre; a hair of skin keeps it off the floor.
    root.transform().setPositionAndRotation(setup.feet + Vec3{0, FirstPersonController::kStandHeight * 0.5f + 0.02f, 0},
                                            Quat::euler(0, setup.yaw, 0));
    out.characterController = &root.addComponent<CharacterController>([](CharacterController& c) {
        c.height = FirstPersonController::kStandHeight;
        c.radius = 0.4f;
        c.center = {};
        c.slopeLimit = 45.0f;
        c.stepOffset = 0.35f;
    });
    root.addComponent<AudioSource>([](AudioSource& a) {
        a.playOnAwake = false;
        a.setOutputGroup("SFX");
        a.setVolume(0.8f);
    });

    GameObject& cameraObject = child(s, "MainCamera", root.transform(), {0, FirstPersonController::kStandCameraY, 0});
    cameraObject.setTag("MainCamera");
    out.camera = &cameraObject.addComponent<Camera>([](Camera& c) {
        c.fieldOfView = 62.0f;
        c.nearClipPlane = 0.05f;
        c.farClipPlane = 200.0f;
    });
    cameraObject.addComponent<AudioListener>();
    out.deadVignette = &cameraObject.addComponent<Vignette>([](Vignette& v) { v.setEnabled(false); });
    out.deadFilter = &cameraObject.addComponent<ColorFilter>([](ColorFilter& f) { f.setEnabled(false); });
    out.lensBlur = &cameraObject.addComponent<LensDistortionBlur>();

    out.arm = &buildArm(s, cameraObject.transform(), out);
    auto& armAnimations = out.arm->addComponent<PlayerAnimationsManager>(
        [&](PlayerAnimationsManager& m) { m.playerAnimator = Ref<Animator>(out.armAnimator); });

    GameObject& voiceObject = child(s, "Voice", cameraObject.transform(), {});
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
        f.m_LandSound = gameSound(rt, std::string("land_") + surfaceName(setup.footsteps));
        f.playerArmAnimations = Ref<PlayerAnimationsManager>(armAnimations);
        f.playerVoice = Ref<PlayerBreathVoiceManager>(voice);
    });
    out.root = &root;
    // Applies the stored settings, the look sensitivity among them, as the scene starts.
    root.addComponent<OptionManager>();

    buildControls(s, *out.controller, out, setup.controlsShown);
    return out;
}

} // namespace hf

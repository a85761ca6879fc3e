/*
 * Builds the sandbox's play displays under the scene's UIManager and wires them to the framework
 * components that drive them. buildSandboxDisplays clears the first crosshair and prompt, makes
 * one full-size "Displays" group, draws the pictures, then calls one builder per display. A
 * builder creates its widgets first and then adds the framework component, whose initialiser
 * receives Refs to them. Most of those components sit on the shared Displays object; the screen
 * effects get an object of their own outside the interface.
 */
#include "content/sandbox/hud/SandboxDisplays.h"

#include "content/kit/Ui.h"
#include "content/sandbox/hud/HudPictures.h"
#include "content/sandbox/hud/LookHighlight.h"
#include "content/sandbox/hud/NarrowScreenLift.h"
#include "framework/core/Player.h"
#include "framework/hud/FrameworkHudDump.h"
#include "framework/hud/UI_CrosshairManager.h"
#include "framework/hud/UI_DamageGUI.h"
#include "framework/hud/UI_HealsInfo.h"
#include "framework/hud/UI_ItemIcons.h"
#include "framework/hud/UI_MessageDisplayer.h"
#include "framework/hud/UI_PlayerDeath.h"
#include "framework/hud/UI_PlayerInteraction.h"
#include "framework/hud/UI_PlayerVitals.h"
#include "framework/hud/UI_WeaponInfo.h"
#include "framework/hud/UIManager.h"
#include "framework/items/ItemInfo.h"
#include "framework/player/PostProcessingManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <map>
#include <string>

namespace hf::sandbox
{

namespace
{

using Travane::UI_CrosshairInfo;

const Color kBarBack{0.03f, 0.03f, 0.035f, 0.75f};
const Color kTrail{1.0f, 0.92f, 0.75f, 0.85f};
const Color kCrosshairInk{1.0f, 1.0f, 1.0f, 0.9f};

template <class T>
Ref<T> ref(T& t)
{
    return Ref<T>(&t);
}

// A frame of the interface that holds widgets only.
RectTransform& frame(Scene& scene, const std::string& name, Transform& parent, const ui::Place& place)
{
    return ui::rect(scene, name, parent, place);
}

// --- Crosshairs -----------------------------------------------------------------

struct CrosshairShape
{
    Vec2 rest;        // the gap the lines leave at rest
    float line = 14;  // length of each line
    float width = 3;  // thickness
    bool dot = true;  // a centre dot
    bool lines = true;
    float rotation = 0;
};

// Turns a shape and its spread figures into the framework's description. Only idle, walk and run
// are passed in; crouch and prone are fractions of idle, so an idle of 0 makes those 0 as well.
UI_CrosshairInfo crosshairInfo(const CrosshairShape& s, TextureId dot, float idle, float walk, float run,
                               float punch)
{
    UI_CrosshairInfo info;
    UI_CrosshairInfo::Graphics& g = info.GraphicsInfo;
    g.NormalColor = kCrosshairInk;
    g.OnEntityColor = Color(1.0f, 0.28f, 0.22f, 0.95f);
    g.UnusableColor = Color(0.6f, 0.6f, 0.6f, 0.45f);
    g.PivotRotation = s.rotation;
    // The side lines lie flat and the top and bottom ones stand: a line of 14 and a width of 3
    // give 14 x 3 for left and right, 3 x 14 for top and bottom.
    const Vec2 across{s.line, s.width}, along{s.width, s.line};
    // A part the shape leaves out keeps its entry but gets no size, so nothing of it is drawn.
    const Vec2 none{0, 0};
    g.LeftSprite = {0, s.lines ? across : none};
    g.RightSprite = {0, s.lines ? across : none};
    g.TopSprite = {0, s.lines ? along : none};
    g.BottomSprite = {0, s.lines ? along : none};
    g.CenterSprite = {dot, s.dot ? Vec2{5, 5} : none};
    UI_CrosshairInfo::Scale& k = info.ScaleInfo;
    k.IdleScale = idle;
    // For the rifles' idle of 0.5 this gives 0.3 crouched and 0.2 prone.
    k.CrouchScale = idle * 0.6f;
    k.ProneScale = idle * 0.4f;
    k.WalkScale = walk;
    k.RunScale = run;
    k.AirborneMultiplier = 1.8f;
    k.AimScaleMultiplier = 0.3f;
    k.ItemUseScaleForce = {{punch, punch}, 2};
    return info;
}

// Unarmed and tools, pistols, rifles, the shotgun (an X).
std::vector<UI_CrosshairInfo> crosshairDescriptions(TextureId dot)
{
    // The first entry has no lines and no spread, which leaves just the centre dot. The last one's
    // rotation of 45 degrees turns the upright cross into an X.
    return {
        crosshairInfo({.rest = {}, .dot = true, .lines = false}, dot, 0.0f, 0.0f, 0.0f, 0.0f),
        crosshairInfo({.rest = {}, .line = 12}, dot, 0.4f, 1.6f, 3.2f, 14.0f),
        crosshairInfo({.rest = {}, .line = 16}, dot, 0.5f, 2.0f, 4.0f, 9.0f),
        crosshairInfo({.rest = {}, .line = 14, .width = 4, .rotation = 45}, dot, 1.2f, 2.6f, 4.4f, 26.0f),
    };
}

// A crosshair: a frame sized by its spring, five images at its edges and centre.
Travane::UI_Crosshair& crosshair(Scene& scene, const std::string& name, Transform& parent, Vec2 rest, float fadeSpeed)
{
    // `rest` becomes the frame's size. The panel is made for its CanvasGroup, which fades the five
    // images together; its own background image is switched off on the next line.
    CanvasGroup& group = ui::fadingPanel(scene, name, parent, ui::at({0.5f, 0.5f}, {}, rest), Color::clear());
    group.gameObject().getComponent<UiImage>()->setEnabled(false);
    Transform& t = group.transform();
    // Each line sits outside the frame's edge, so the frame's size is the gap.
    UiImage& left = ui::image(scene, name + "Left", t, ui::at({0, 0.5f}, {}, {14, 3}, {1, 0.5f}), kCrosshairInk, 0,
                              false);
    // Anchored to the frame's right edge with the pivot at its own left end, so it reaches
    // outwards from that edge. In an 18 unit wide frame it starts 9 units from the centre, and a
    // wider frame pushes it out without changing its length. The other three mirror this.
    UiImage& right = ui::image(scene, name + "Right", t, ui::at({1, 0.5f}, {}, {14, 3}, {0, 0.5f}), kCrosshairInk, 0,
                               false);
    UiImage& top = ui::image(scene, name + "Top", t, ui::at({0.5f, 1}, {}, {3, 14}, {0.5f, 0}), kCrosshairInk, 0,
                             false);
    UiImage& bottom = ui::image(scene, name + "Bottom", t, ui::at({0.5f, 0}, {}, {3, 14}, {0.5f, 1}), kCrosshairInk,
                                0, false);
    UiImage& centre = ui::image(scene, name + "Center", t, ui::at({0.5f, 0.5f}, {}, {5, 5}), kCrosshairInk, 0, false);
    return group.gameObject().addComponent<Travane::UI_Crosshair>([&](Travane::UI_Crosshair& c) {
        c.m_CanvasGroup = ref(group);
        c.m_RectTransform = Ref<RectTransform>(group.gameObject().getComponent<RectTransform>());
        c.m_LeftImg = ref(left);
        c.m_RightImg = ref(right);
        c.m_TopImg = ref(top);
        c.m_BottomImg = ref(bottom);
        c.m_CenterImg = ref(centre);
        c.m_AlphaLerpSpeed = fadeSpeed;
    });
}

void buildCrosshairs(Scene& scene, Transform& displays, const HudPictures& pictures)
{
    // Both marks come from the same builder and differ in their resting size here and in the
    // descriptions given to the manager below.
    Travane::UI_Crosshair& main = crosshair(scene, "Crosshair", displays, {18, 18}, 5.0f);
    Travane::UI_Crosshair& marker = crosshair(scene, "Hitmarker", displays, {16, 16}, 5.0f);
    displays.gameObject().addComponent<Travane::UI_CrosshairManager>([&](Travane::UI_CrosshairManager& m) {
        m.m_Crosshair = ref(main);
        m.m_CrosshairsInfo = crosshairDescriptions(pictures.dot);
        m.m_Hitmarker = ref(marker);
        // A small X without a dot. The idle, walk and run scales are 0, so it has no spread from
        // movement; the item use force of 10 is what can open it.
        m.m_HitmarkerInfo = crosshairInfo({.line = 10, .width = 3, .dot = false, .rotation = 45}, 0, 0, 0, 0, 10.0f);
        // Has to follow the assignment above, which fills in the ordinary crosshair ink.
        m.m_HitmarkerInfo.GraphicsInfo.NormalColor = Color(1.0f, 0.9f, 0.85f, 1.0f);
    });
}

// --- Vitals, damage and death ---------------------------------------------------

Travane::PlayerStatHUD statBar(Scene& scene, const std::string& name, Transform& parent, float y,
                               const std::string& caption, const Travane::PlayerStatHUD& look)
{
    // `y` is the bar's height above the bottom of the parent, since anchor and pivot are both the
    // lower left corner.
    RectTransform& box = frame(scene, name + "Frame", parent, ui::at({0, 0}, {0, y}, {400, 22}, {0, 0}));
    // Creation order is drawing order: the back lies lowest, the trail over it and the bar on top,
    // so the trail shows only where it reaches past the bar.
    UiImage& back = ui::image(scene, name + "Back", box.transform(), ui::fill(), kBarBack, 0, false);
    UiImage& trail = ui::image(scene, name + "Trail", box.transform(), ui::fill(3), kTrail, 0, false);
    UiImage& bar = ui::image(scene, name, box.transform(), ui::fill(3), Color::white(), 0, false);
    for (UiImage* image : {&trail, &bar})
    {
        // Fill amounts take effect on a Filled image, and Horizontal makes the bars shorten along
        // their length.
        image->type = ImageType::Filled;
        image->fillMethod = FillMethod::Horizontal;
    }
    trail.setFillAmount(0.0f);
    // Centred 24 units above the middle of the 22 unit bar, the caption spans heights 23 to 47
    // from the bar's bottom and so just clears its top.
    ui::label(scene, name + "Caption", box.transform(), ui::at({0, 0.5f}, {8, 24}, {300, 24}, {0, 0.5f}), caption,
              {.size = 20, .align = TextAlign::MiddleLeft, .color = ui::kInk, .bold = true});
    // Works on a copy: the colours and switches come from `look`, the Refs from the widgets just
    // made, and the caller's settings stay unchanged.
    Travane::PlayerStatHUD hud = look;
    hud.m_StatBar = ref(bar);
    hud.m_StatBarBG = ref(back);
    hud.m_FastChangeBar = ref(trail);
    return hud;
}

void buildVitals(Scene& scene, Transform& displays, RectTransform& canvas, const HudPictures& pictures)
{
    RectTransform& vitals = frame(scene, "Vitals", displays, ui::at({0, 0}, {36, 30}, {420, 150}, {0, 0}));
    // NarrowScreenLift overwrites the frame's anchored position on every late update, so
    // m_WidePosition has to repeat the {36, 30} used to place the frame. A change to the placement
    // alone would be lost on the first update.
    vitals.gameObject().addComponent<NarrowScreenLift>([&](NarrowScreenLift& l) {
        l.m_Canvas = ref(canvas);
        l.m_WidePosition = {36, 30};
    });
    Travane::PlayerStatHUD health;
    // Red at 0, orange by 0.35 and green from 0.7 upwards, blended in between.
    health.m_StatColorOverTime = {{{0.0f, Color(0.85f, 0.1f, 0.08f, 1)},
                                   {0.35f, Color(0.9f, 0.45f, 0.12f, 1)},
                                   {0.7f, Color(0.55f, 0.8f, 0.25f, 1)},
                                   {1.0f, Color(0.35f, 0.8f, 0.3f, 1)}}};
    health.m_FastChangeBarEnabled = true;
    health.m_AnimateStatBarBG = true;
    health.m_StatBGAnimSpeed = 1.2f;
    // The same colour stands at both ends, so the animation can start over without a visible jump;
    // the dark red in the middle makes the pulse.
    health.m_StatBGColorOverTime = {{{0.0f, kBarBack}, {0.5f, Color(0.3f, 0.03f, 0.03f, 0.85f)}, {1.0f, kBarBack}}};
    Travane::PlayerStatHUD stamina;
    stamina.m_StatColorOverTime = Gradient::linear(Color(0.9f, 0.75f, 0.25f, 1), Color(0.85f, 0.85f, 0.8f, 1));
    stamina.m_FastChangeBarEnabled = true;

    Transform& v = vitals.transform();
    // The bars stand at 62 and 0. The stamina caption reaches up to 47, which leaves 15 units free
    // below the health bar.
    Travane::PlayerStatHUD healthHud = statBar(scene, "HealthBar", v, 62, "HEALTH", health);
    Travane::PlayerStatHUD staminaHud = statBar(scene, "StaminaBar", v, 0, "STAMINA", stamina);
    // Both bars share one component, which is added after them because it takes copies of their
    // finished settings.
    displays.gameObject().addComponent<Travane::UI_PlayerVitals>([&](Travane::UI_PlayerVitals& p) {
        p.m_HealthHUD = healthHud;
        p.m_StaminaHUD = staminaHud;
    });

    // Hangs from the top of the vitals frame and belongs to it, so the lift on narrow screens
    // carries it along with the bars.
    RectTransform& heals = frame(scene, "HealsInfo", v, ui::at({0, 1}, {0, 0}, {160, 44}, {0, 1}));
    ui::image(scene, "HealsIcon", heals.transform(), ui::at({0, 0.5f}, {20, 0}, {30, 30}),
              Color(0.35f, 0.85f, 0.4f, 1), pictures.cross, false);
    Label& count = ui::label(scene, "HealsCount", heals.transform(), ui::at({0, 0.5f}, {48, 0}, {110, 40}, {0, 0.5f}),
                             "x 0", {.size = 28, .align = TextAlign::MiddleLeft, .color = ui::kInk, .bold = true});
    // Starts at x = 170, just past the 160 units of the heals frame. The offset of -22 is half of
    // that frame's height of 44, which puts both on the same centre line.
    CanvasGroup& hint = ui::fadingPanel(scene, "LowHealthHint", v, ui::at({0, 1}, {170, -22}, {300, 36}, {0, 0.5f}),
                                        Color(0.45f, 0.04f, 0.03f, 0.8f), 0.0f);
    ui::label(scene, "LowHealthHintText", hint.transform(), ui::fill(4), "LOW HEALTH  -  HOLD H TO HEAL",
              {.size = 20, .color = ui::kInk, .bold = true});
    displays.gameObject().addComponent<Travane::UI_HealsInfo>([&](Travane::UI_HealsInfo& h) {
        h.m_HealsAmountText = ref(count);
        h.m_HealCanvas = ref(hint);
        h.m_LowHealthThreshold = 30.0f;
    });
}

void buildDamage(Scene& scene, Transform& displays, const HudPictures& pictures)
{
    // The tint is white because the picture brings its own red, and its alpha is 0 so that nothing
    // shows until the fader raises it. The arrow starts out transparent in the same way, but is a
    // white picture coloured by its tint.
    UiImage& blood = ui::image(scene, "BloodOverlay", displays, ui::fill(), Color(1, 1, 1, 0), pictures.blood, false);
    UiImage& arrow = ui::image(scene, "DamageIndicator", displays, ui::at({0.5f, 0.5f}, {0, 170}, {150, 62}),
                               Color(0.95f, 0.15f, 0.1f, 0.0f), pictures.arrow, false);
    displays.gameObject().addComponent<Travane::UI_DamageGUI>([&](Travane::UI_DamageGUI& d) {
        d.m_BloodScreenFader.m_Image = ref(blood);
        d.m_DamageIndicatorFader.m_Image = ref(arrow);
        d.m_DamageIndicatorFader.m_MinAlpha = 0.9f;
        d.m_DamageIndicatorFader.m_FadeOutSpeed = 1.2f;
        d.m_DamageIndicatorRT = Ref<RectTransform>(arrow.gameObject().getComponent<RectTransform>());
        // The same 170 as the arrow's starting offset above the centre; keep the two in step.
        d.m_DamageIndicatorDistance = 170;
    });
}

// --- Weapon, prompt and messages ------------------------------------------------

std::function<TextureId(const Travane::ItemInfo*)> iconLookup(Component& asking, const HudPictures& pictures)
{
    // The texture ids are copied into this map and the map into the lambda. Nothing refers back to
    // `pictures`, which is a local of buildSandboxDisplays and is gone by the time the lookup is
    // used.
    const std::map<std::string, TextureId> bullets = {{"9mm Ammo", pictures.bullet},
                                                      {".357 Ammo", pictures.bullet},
                                                      {"5.56 Ammo", pictures.bullet},
                                                      {"12 Gauge Shells", pictures.shell},
                                                      {"Crossbow Bolt", pictures.bolt}};
    // Held as a Ref, not a raw pointer, because the returned function may be called when the
    // component no longer exists; the lookup then yields 0.
    Ref<Component> who(&asking);
    return [who, bullets](const Travane::ItemInfo* info) -> TextureId {
        // The five ammunition names get the drawn pictures. Other items, and a null `info`, fall
        // through to ItemIcon, which needs the asking component.
        if (info)
            if (auto b = bullets.find(info->Name()); b != bullets.end())
                return b->second;
        const Component* c = who.get();
        return c ? Travane::ItemIcon(*c, info) : 0;
    };
}

void buildWeaponInfo(Scene& scene, Transform& displays, RectTransform& canvas, const HudPictures& pictures)
{
    // Placed in the lower right corner as the vitals are in the lower left: anchor and pivot are
    // {1, 0}, so the offset of -36 points inwards.
    CanvasGroup& group = ui::fadingPanel(scene, "AmmunitionDisplay", displays,
                                         ui::at({1, 0}, {-36, 30}, {420, 170}, {1, 0}), Color(0, 0, 0, 0.35f), 0.0f);
    group.gameObject().addComponent<NarrowScreenLift>([&](NarrowScreenLift& l) {
        l.m_Canvas = ref(canvas);
        // Has to equal the offset in the panel's placement, as for the vitals, because the lift
        // writes it back on every late update.
        l.m_WidePosition = {-36, 30};
    });
    Transform& t = group.transform();
    UiImage& icon = ui::image(scene, "WeaponIcon", t, ui::at({0, 1}, {16, -12}, {150, 75}, {0, 1}), Color::white(), 0,
                              false);
    // The grid is 280 units wide, the same number that ends each BulletDisplayers entry below.
    RectTransform& grid = frame(scene, "Bullets", t, ui::at({1, 0}, {-16, 16}, {280, 84}, {1, 0}));
    // Cells start in the lower right corner, on the side of the screen's edge. The cell size and
    // spacing here are starting values; the entries in BulletDisplayers carry figures for each
    // kind of ammunition.
    GridLayoutGroup& layout = grid.gameObject().addComponent<GridLayoutGroup>([](GridLayoutGroup& g) {
        g.cellSize = {8, 24};
        g.spacing = {2, 4};
        g.startCorner = GridCorner::LowerRight;
    });
    UiImage& bulletTemplate = ui::image(scene, "BulletTemplate", grid.transform(), ui::at({0.5f, 0.5f}, {}, {8, 24}),
                                        Color::white(), pictures.bullet, false);
    Label& storage = ui::label(scene, "AmmoStorage", t, ui::at({1, 1}, {-16, -14}, {160, 50}, {1, 1}), "0",
                               {.size = 42, .align = TextAlign::MiddleRight, .color = ui::kInk, .bold = true});
    // The pictures are painted at 96 x 32, so 72 x 24 keeps their 3 to 1 proportion.
    // Semi-automatic is the picture it starts with.
    UiImage& fireMode = ui::image(scene, "FireModeDisplay", t, ui::at({1, 1}, {-190, -20}, {72, 24}, {1, 1}),
                                  Color::white(), pictures.semiAuto, false);
    // A child of Displays, not of the ammunition panel: it is placed from the screen's centre and
    // doesn't fade with the panel's group.
    UiImage& reload = ui::image(scene, "ReloadHint", displays, ui::at({0.5f, 0.5f}, {0, -150}, {300, 40}),
                                Color(0.45f, 0.04f, 0.03f, 0.75f), 0, false);
    ui::label(scene, "ReloadHintText", reload.transform(), ui::fill(2), "R  RELOAD",
              {.size = 26, .color = ui::kInk, .bold = true});
    // Inactive from the start. The text is its child, so one switch on the image's object governs
    // both.
    reload.gameObject().setActive(false);
    CanvasGroup& reloading = ui::fadingPanel(scene, "ReloadingText", t, ui::at({0, 0}, {16, 14}, {110, 28}, {0, 0}),
                                             Color::clear(), 0.0f);
    // Just the caption should be seen; the panel is there for the CanvasGroup that fades it.
    reloading.gameObject().getComponent<UiImage>()->setEnabled(false);
    ui::label(scene, "ReloadingCaption", reloading.transform(), ui::fill(), "RELOADING",
              {.size = 18, .align = TextAlign::MiddleLeft, .color = ui::kGold, .bold = true});
    Travane::UI_WeaponInfo& info =
        group.gameObject().addComponent<Travane::UI_WeaponInfo>([&](Travane::UI_WeaponInfo& w) {
            w.m_ShowGroup = ref(group);
            w.m_WeaponIconImg = ref(icon);
            w.m_ReloadingGroup = ref(reloading);
            Travane::AmmoAmountDisplayer& a = w.m_AmmoDisplayer;
            a.StorageTxt = ref(storage);
            a.BulletsLayoutGroup = ref(layout);
            a.BulletTemplateImg = ref(bulletTemplate);
            a.ReloadMessage = ref(reload);
            a.NormalBulletColor = Color(0.95f, 0.85f, 0.55f, 1);
            a.LowAmmoBulletColor = Color(0.95f, 0.2f, 0.12f, 1);
            a.BulletConsumedColor = Color(0.12f, 0.11f, 0.1f, 0.7f);
            // Keyed by the same item names as the map in iconLookup. The spelling must agree in
            // both places, or an ammunition gets its picture but not its layout, or the other way
            // round.
            a.BulletDisplayers = {{"9mm Ammo", {12, 34}, {3, 4}, 0, 280},
                                  {".357 Ammo", {16, 44}, {6, 4}, 0, 280},
                                  {"5.56 Ammo", {8, 34}, {2, 4}, 0, 280},
                                  {"12 Gauge Shells", {18, 40}, {6, 4}, 0, 280},
                                  {"Crossbow Bolt", {10, 56}, {4, 4}, 0, 280}};
            Travane::FireModeDisplayer& f = w.m_FireModeDisplayer;
            f.FireModeImage = ref(fireMode);
            f.SafetyModeSprite = pictures.safety;
            f.SemiAutoModeSprite = pictures.semiAuto;
            f.BurstModeSprite = pictures.burst;
            f.FullAutoModeSprite = pictures.fullAuto;
        });
    // Assigned after addComponent has returned, because the lookup is bound to the component
    // itself.
    info.m_IconFor = iconLookup(info, pictures);
}

void buildPrompt(Scene& scene, Transform& displays, const HudPictures& pictures)
{
    // The group holds the text, the key hint and the hold bar, so they fade as one. The bar also
    // has its own colour, whose alpha starts at 0.
    CanvasGroup& prompt = ui::fadingPanel(scene, "InteractionPrompt", displays,
                                          ui::at({0.5f, 0.5f}, {0, -95}, {900, 100}), Color::clear(), 0.0f);
    prompt.gameObject().getComponent<UiImage>()->setEnabled(false);
    Label& text = ui::label(scene, "PromptText", prompt.transform(), ui::at({0.5f, 1}, {0, -28}, {900, 56}), "",
                            {.size = 34, .color = ui::kInk, .bold = true});
    ui::label(scene, "PromptKey", prompt.transform(), ui::at({0.5f, 1}, {0, -72}, {900, 30}), "HOLD  F",
              {.size = 20, .color = ui::kDim, .bold = true});
    // Invisible at first for two reasons, a transparent colour and an empty fill. Both have to
    // change before any progress is seen, so raising the fill amount alone shows nothing.
    UiImage& bar = ui::image(scene, "HoldBar", prompt.transform(), ui::at({0.5f, 0}, {0, 6}, {300, 8}),
                             Color(0.95f, 0.8f, 0.3f, 0.0f), 0, false);
    bar.type = ImageType::Filled;
    bar.setFillAmount(0.0f);

    CanvasGroup& swap = ui::fadingPanel(scene, "SwapPanel", displays, ui::at({0.5f, 0.5f}, {0, -130}, {460, 150}),
                                        Color(0, 0, 0, 0.45f), 0.0f);
    Transform& s = swap.transform();
    // The two icons mirror each other, 90 units in from either side of the 460 unit panel, which
    // leaves the middle to the ring. They have no texture until the interaction component supplies
    // one.
    UiImage& held = ui::image(scene, "EquippedIcon", s, ui::at({0, 0.5f}, {90, 10}, {140, 70}), Color::white(), 0,
                              false);
    UiImage& ground = ui::image(scene, "GroundIcon", s, ui::at({1, 0.5f}, {-90, 10}, {140, 70}), Color::white(), 0,
                                false);
    // A faint full ring of the same picture, size and place. Made before the gold one, it lies
    // beneath and shows the part still to be filled.
    ui::image(scene, "SwapRingBack", s, ui::at({0.5f, 0.5f}, {0, 10}, {64, 64}), Color(1, 1, 1, 0.15f), pictures.ring,
              false);
    UiImage& ring = ui::image(scene, "SwapRing", s, ui::at({0.5f, 0.5f}, {0, 10}, {64, 64}), ui::kGold, pictures.ring,
                              false);
    ring.type = ImageType::Filled;
    // Fills around the centre, so the ring closes like a clock's dial while the key is held; it
    // starts empty.
    ring.fillMethod = FillMethod::Radial360;
    ring.fillOrigin = 2;
    ring.setFillAmount(0.0f);
    ui::label(scene, "SwapText", s, ui::at({0.5f, 0}, {0, 22}, {440, 30}), "F  TAKE        HOLD F  SWAP",
              {.size = 22, .color = ui::kInk, .bold = true});
    Travane::UI_PlayerInteraction& interaction =
        displays.gameObject().addComponent<Travane::UI_PlayerInteraction>([&](Travane::UI_PlayerInteraction& p) {
            p.m_GenericGroup = ref(prompt);
            p.m_GenericText = ref(text);
            p.m_GenericProgressImg = ref(bar);
            p.m_EquipmentGroup = ref(swap);
            p.m_SwapIcon = ref(ring);
            p.m_EquippedItemImg = ref(held);
            p.m_GroundItemImg = ref(ground);
        });
    // This component gets a lookup of its own, since iconLookup ties each one to the component
    // that asks.
    interaction.m_IconFor = iconLookup(interaction, pictures);
}

void buildMessages(Scene& scene, Transform& displays)
{
    // With the pivot at the lower left and the anchor halfway up the screen, the list's bottom
    // edge stands 60 units above the middle. Children are packed towards that edge, so a growing
    // list builds upwards.
    VerticalLayoutGroup& list =
        ui::column(scene, "Messages", displays, ui::at({0, 0.5f}, {36, 60}, {700, 320}, {0, 0}),
                   {.spacing = 4, .childAlignment = TextAlign::LowerLeft, .controlChildWidth = true,
                    .controlChildHeight = true, .expandChildWidth = true});
    list.gameObject().addComponent<Travane::UI_MessageDisplayer>([&](Travane::UI_MessageDisplayer& d) {
        d.m_MessageParent = Ref<Transform>(&list.transform());
        // Describes one message line as a template for the displayer. The CanvasGroup on it lets a
        // line fade by itself, apart from the other lines.
        d.m_MessageTemplate = makeTemplate("Message", [](GameObject& o) {
            o.addComponent<RectTransform>([](RectTransform& r) { r.sizeDelta = {700, 36}; });
            o.addComponent<CanvasGroup>();
            o.addComponent<Label>([](Label& l) {
                l.fontSize = 28;
                l.bold = true;
                l.alignment = TextAlign::MiddleLeft;
                // A message longer than the 700 units runs on past its box instead of wrapping
                // into the 36 unit line height.
                l.horizontalOverflow = HorizontalOverflow::Overflow;
            });
        });
    });
}

// --- Screen effects -------------------------------------------------------------

void buildScreenEffects(Scene& scene, Travane::Player* player)
{
    GameObject& o = scene.createObject("ScreenEffects");
    // Both volumes start with their depth of field disabled, so building them blurs nothing. The
    // manager receives a Ref to each and can switch them separately.
    PostProcessVolume& main = o.addComponent<PostProcessVolume>([](PostProcessVolume& v) {
        v.priority = 1.0f;
        v.profile->depthOfField = {.enabled = false, .focusDistance = 0.6f, .blurRadius = 5.0f};
    });
    PostProcessVolume& world = o.addComponent<PostProcessVolume>([](PostProcessVolume& v) {
        // Grading is turned off so that this volume brings its blur without also overriding the
        // scene's colours.
        v.profile->colorGrading.enabled = false;
        // Everything past arm's length.
        v.profile->depthOfField = {.enabled = false, .focusDistance = 0.01f, .blurRadius = 9.0f};
    });
    o.addComponent<Travane::PostProcessingManager>([&](Travane::PostProcessingManager& p) {
        p.m_MainPPVolume = ref(main);
        p.m_WorldPPVolume = ref(world);
    });
    // Without a player the blur volumes are still built, but there is no raycast to follow and so
    // no highlight.
    if (player)
        o.addComponent<LookHighlight>([&](LookHighlight& l) { l.m_Player = Ref<Travane::Player>(player); });
}

// The interface's first crosshair and prompt give way to these.
void removeFirstDisplays(Scene& scene, Transform& root)
{
    // Collected first and destroyed in a second loop, so that the list of children isn't changed
    // while it is being walked.
    std::vector<GameObject*> old;
    for (Transform* child : root.children())
        if (child->gameObject().name() == "Crosshair" || child->gameObject().name() == "Prompt")
            old.push_back(&child->gameObject());
    for (GameObject* o : old)
        scene.destroy(*o);
}

} // namespace

void buildSandboxDisplays(Scene& scene)
{
    // A scene without a UIManager gets none of these displays, nor the screen effects or the state
    // dump installed at the end.
    Travane::UIManager* root = scene.findObjectOfType<Travane::UIManager>(true);
    if (!root)
        return;
    Transform& hud = root->transform();
    // Looks at the direct children of the interface's root by name. The new crosshair is also
    // called "Crosshair" but sits one level deeper, under Displays, so it isn't matched even if
    // this runs again.
    removeFirstDisplays(scene, hud);
    // Requires a RectTransform on the UIManager's own object, as the pointer is dereferenced at
    // once. Its width is what NarrowScreenLift compares with m_MinWideWidth.
    RectTransform& canvas = *root->gameObject().getComponent<RectTransform>();
    CanvasGroup& all = ui::fadingPanel(scene, "Displays", hud, ui::fill(), Color::clear());
    all.gameObject().getComponent<UiImage>()->setEnabled(false);
    // The group covers the whole screen, so without this it could take pointer input meant for the
    // panels.
    all.blocksRaycasts = false;
    // Under everything else of the interface: the panels, the item wheel and
    // the screen fader, which blacks everything on death.
    all.transform().setAsFirstSibling();
    Transform& displays = all.transform();
    // The Displays object owns the textures: their ids are recorded on it, and the widgets that
    // use them are its descendants.
    const HudPictures pictures = makeHudPictures(all.gameObject());

    // Later siblings are drawn over earlier ones, so the blood overlay comes first and stays
    // beneath the crosshair, the prompt, the bars and the messages.
    buildDamage(scene, displays, pictures);
    buildCrosshairs(scene, displays, pictures);
    buildPrompt(scene, displays, pictures);
    buildVitals(scene, displays, canvas, pictures);
    buildWeaponInfo(scene, displays, canvas, pictures);
    buildMessages(scene, displays);
    // Given the group around the displays built above, so a single alpha can fade them together.
    displays.gameObject().addComponent<Travane::UI_PlayerDeath>(
        [&](Travane::UI_PlayerDeath& d) { d.m_CanvasGroup = ref(all); });
    // The search may find no player, and buildScreenEffects accepts null.
    buildScreenEffects(scene, scene.findObjectOfType<Travane::Player>(true));
    Travane::InstallFrameworkHudDump(scene.runtime());
}

} // namespace hf::sandbox

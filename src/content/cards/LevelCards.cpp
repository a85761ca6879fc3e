/*
 * Builds a level's ability cards: the components that run the four abilities, the icons that count
 * them down, the panel with its cards and buttons, and the sound captions. CardsBuilder takes
 * these steps in a fixed order, because the abilities are stored in out_ first and the icons, the
 * panel and the captions then read them from there. The table kKinds, indexed by KindIndex, feeds
 * both icons and cards, so the two agree in order, colour and symbol. The result hands the caller
 * pointers to what was built.
 */
#include "content/cards/LevelCards.h"

#include "cards/AbilityCountdown.h"
#include "cards/CardsDump.h"
#include "cards/CardsInventoryManager.h"
#include "cards/InvisibleCardManager.h"
#include "cards/MagnetAbility.h"
#include "cards/ShowDocsManager.h"
#include "cards/SoundCaptions.h"
#include "cards/SpeedUpItemManager.h"
#include "content/cards/AspectPlacement.h"
#include "content/kit/Pieces.h"
#include "content/kit/Ui.h"
#include "content/PlayerTemplate.h"
#include "content/sounds/CardSounds.h"
#include "content/sounds/GameSounds.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "player/FirstPersonController.h"

#include <array>
#include <functional>
#include <string>

namespace hf
{

namespace
{

// Canvas units (reference 1920 × 1080). The icons and the cards hang from
// the top-right corner, clear of the counters (top left), the stopwatch and
// the pause button (top middle) and the touch controls (bottom corners) on
// wide and tall screens.
constexpr float kMargin = 40.0f;
constexpr float kIcon = 88.0f;
constexpr float kIconGap = 10.0f;
constexpr float kCardWidth = 128.0f;
constexpr float kCardHeight = 210.0f;
constexpr float kCardGap = 12.0f;
// The strip at the panel's left edge that holds the hide button; the cards begin to the right of
// it.
constexpr float kTab = 56.0f;
// The icon row starts 24 below the top edge and is 88 high; with 12 units of air the panel begins
// at 124.
constexpr float kPanelTop = 24.0f + kIcon + 12.0f;
// Serves as the clip's length and as the time of its last key, so the shrinking fills the whole
// clip.
constexpr float kHideAnimation = 0.35f;

// The card colours are the panel's tints; each kind shows its own colour
// in its strip and symbol.
const Color kUsableCard{0.2f, 0.19f, 0.18f, 0.94f};
const Color kUsedCard{0.07f, 0.07f, 0.07f, 0.7f};
const Color kMarker{0.85f, 0.1f, 0.08f, 0.92f};

struct Kind
{
    const char* name; // object names: "<name>Card", "Use<name>Card", ...
    const char* title;
    const char* symbol;
    Color color;
    const char* use; // the panel's operations
    const char* reward;
    float seconds; // how long the ability runs
};

// Entries are picked by position, so their order must match KindIndex. The operation names go to
// the buttons as text, which the compiler cannot check, so a name such as CollectLMagnetCard must
// change together with its receiver. The seconds come from the ability classes themselves, which
// keeps the icons in step when a duration changes.
const std::array<Kind, 4> kKinds{{
    {"SpeedUp",
     "SPEED",
     "\u00bb",
     {0.35f, 0.68f, 1.0f, 1.0f},
     "UseSpeedUpCard",
     "CollectSpeedUpCard",
     SpeedUpItemManager::speedUpSeconds},
    {"Magnet",
     "MAGNET",
     "U",
     {0.98f, 0.75f, 0.25f, 1.0f},
     "UseMagnetCard",
     "CollectLMagnetCard",
     MagnetAbility::magnetSeconds},
    {"Doc",
     "REVEAL",
     "\u00b6",
     {0.4f, 0.9f, 0.45f, 1.0f},
     "UseDocCard",
     "CollectDocCard",
     ShowDocsManager::revealSeconds},
    {"Invisible",
     "INVISIBLE",
     "\u00f8",
     {0.72f, 0.55f, 1.0f, 1.0f},
     "UseInvisibleCard",
     "CollectInvisibleCard",
     InvisibleCardManager::invisibleSeconds},
}};

// Positions in kKinds, in the row of icons and in the array of cards. A new kind needs an entry
// here and in the table, and also a case in secondsLeft, whose default answers for Invisible, and
// a larger count in the loops and arrays.
enum KindIndex
{
    SpeedUp,
    Magnet,
    Doc,
    Invisible
};

// The parts of one card that the inventory manager works with. card() fills all four pointers and
// wire() turns them into Refs; the struct owns nothing.
struct CardWidgets
{
    UiImage* image = nullptr;
    Label* count = nullptr;
    GameObject* use = nullptr;
    GameObject* reward = nullptr;
};

// Two states switched by the bool "Hide". Shown loops at full size, while Hiding runs once and
// shrinks the panel to a twentieth of its width and height.
std::shared_ptr<AnimatorController> panelController()
{
    auto shown = AnimationClip::make("CardsShown", 1.0f, true);
    // Two equal keys look idle, but they set the scale back to one after Hiding has shrunk it.
    shown->addChannel("", ChannelProperty::LocalScale, {{0.0f, Vec3::one()}, {1.0f, Vec3::one()}});
    auto hiding = AnimationClip::make("CardsHiding", kHideAnimation, false);
    hiding->addChannel("", ChannelProperty::LocalScale, {{0.0f, Vec3::one()}, {kHideAnimation, Vec3{0.05f, 0.05f, 1}}});
    auto c = AnimatorController::make("CardsPanel");
    c->addBool("Hide");
    const int layer = c->addLayer("Base");
    c->addState(layer, "Shown", shown);
    c->addState(layer, "Hiding", hiding);
    // This pair tests the same bool in opposite senses, so one of the two transitions is open for
    // either value and the panel cannot get stuck in a state.
    c->addTransition(layer, "Shown", "Hiding", {{"Hide", ConditionMode::If}});
    c->addTransition(layer, "Hiding", "Shown", {{"Hide", ConditionMode::IfNot}});
    return c;
}

// Made for a single build. It holds the scene and the setup by reference, so both must live until
// build() returns.
class CardsBuilder
{
public:
    CardsBuilder(Scene& scene, const LevelCardsSetup& setup) : s_(scene), setup_(setup) {}

    LevelCards build()
    {
        abilities();
        icons();
        panel();
        captions();
        installCardsDump(s_.runtime());
        return out_;
    }

private:
    void abilities()
    {
        Runtime& rt = s_.runtime();
        // First of the level's speed-up components, so it serves every card.
        out_.speedUpCards =
            &s_.createObject("SpeedUpCards").addComponent<SpeedUpItemManager>([&](SpeedUpItemManager& u) {
                // This manager serves the cards and has no pick-up in the world, so it gets the
                // controller and the music but no model, pick-up sound or effects.
                u.controller = Ref<FirstPersonController>(setup_.controller);
                u.defaultMusicWorld = gameSound(rt, "music_world");
                u.speedUpMusic = cardSound(rt, "music_speedup");
            });
        out_.magnet = &s_.createObject("MagnetAbility").addComponent<MagnetAbility>();
        out_.invisible = &s_.createObject("InvisibleCardManager").addComponent<InvisibleCardManager>();
        GameObject& reveal = s_.createObject("ShowDocsManager");
        AudioSource& src = kit::sound(reveal, {.clip = {}, .group = "SFX"});
        out_.reveal = &reveal.addComponent<ShowDocsManager>([&](ShowDocsManager& d) {
            d.src = Ref<AudioSource>(src);
            d.showSound = cardSound(rt, "reveal_show");
            d.hideSound = cardSound(rt, "reveal_hide");
        });
    }

    // Gives an icon a way to ask for its ability's remaining time. Three kinds ask their own
    // component through a Ref and answer 0 once that is empty. The speed-up asks for the scene as
    // a whole, because pick-ups carry a SpeedUpItemManager too and not just the cards.
    std::function<float()> secondsLeft(int kind) const
    {
        switch (kind)
        {
        // The icon keeps the function after the builder is gone, so it captures the scene's
        // address and not the builder.
        case SpeedUp: return [scene = &s_] { return SpeedUpItemManager::secondsLeftIn(*scene); };
        case Magnet: return [m = Ref<MagnetAbility>(out_.magnet)] { return m ? m->secondsLeft() : 0.0f; };
        case Doc: return [d = Ref<ShowDocsManager>(out_.reveal)] { return d ? d->secondsLeft() : 0.0f; };
        default: return [i = Ref<InvisibleCardManager>(out_.invisible)] { return i ? i->secondsLeft() : 0.0f; };
        }
    }

    // One icon per ability, shown while it runs: a ring that empties and the
    // seconds left. The row keeps the shown ones packed to the right.
    void icons()
    {
        Transform& play = *setup_.playPanel;
        // Four icons and three gaps: 4 * 88 + 3 * 10 = 382 units wide.
        const Vec2 rowSize{4 * kIcon + 3 * kIconGap, kIcon};
        const ui::Place top = ui::at({1, 1}, {-kMargin, -24}, rowSize, {1, 1});
        RectTransform& row = ui::rect(s_, "AbilityIcons", play, top);
        // A tall screen has no room beside the stopwatch and the pause
        // button: the icons go under the cards there.
        row.gameObject().addComponent<AspectPlacement>([&](AspectPlacement& a) {
            a.wide = top;
            // The cards panel ends at 124 + 210 + 24 = 358 units below the top edge, and the row
            // starts 12 lower, at 370.
            a.tall = ui::at({1, 1}, {-kMargin, -(kPanelTop + kCardHeight + 2 * kCardGap + 12)}, rowSize, {1, 1});
        });
        // With expansion on, the shown icons would be spread over the row's width instead of
        // standing side by side.
        row.gameObject().addComponent<HorizontalLayoutGroup>([](HorizontalLayoutGroup& h) {
            h.spacing = kIconGap;
            h.childAlignment = TextAlign::UpperRight;
            h.childForceExpandWidth = false;
            h.childForceExpandHeight = false;
        });
        // Both sprites are asked for once and shared by the four icons.
        const uint32_t disc = roundSprite(row.gameObject());
        const uint32_t ring = roundSprite(row.gameObject(), 0.2f);
        GameObject* shown[4] = {};
        for (int k = 0; k < 4; ++k)
        {
            const Kind& kind = kKinds[size_t(k)];
            UiImage& back = ui::image(s_, std::string(kind.name) + "Icon", row.transform(),
                                      ui::at({0.5f, 0.5f}, {}, {kIcon, kIcon}), Color(0, 0, 0, 0.6f), disc, false);
            UiImage& fill = ui::image(s_, "Ring", back.transform(), ui::fill(), kind.color, ring, false);
            fill.type = ImageType::Filled;
            fill.fillMethod = FillMethod::Radial360;
            fill.fillOrigin = 2;
            Label& seconds = ui::label(s_, "Seconds", back.transform(), ui::at({0.5f, 0.5f}, {0, 8}, {kIcon, 40}), "0",
                                       {.size = 34, .color = Color::white(), .bold = true});
            ui::label(s_, "Symbol", back.transform(), ui::at({0.5f, 0.5f}, {0, -22}, {kIcon, 26}), kind.symbol,
                      {.size = 24, .color = kind.color, .bold = true});
            back.gameObject().addComponent<AbilityCountdown>([&](AbilityCountdown& a) {
                a.ring = Ref<UiImage>(fill);
                a.secondsText = Ref<Label>(seconds);
                a.secondsLeft = secondsLeft(k);
                // Taken with the same index as the function above, so the time left and the full
                // time belong to one ability.
                a.duration = kind.seconds;
            });
            back.gameObject().setActive(false);
            shown[k] = &back.gameObject();
        }
        // The speed-up's icon is only passed on in the result, while the three other abilities get
        // theirs here. Their pointers are used without a check, so abilities() must have run
        // before.
        out_.speedUpIcon = shown[SpeedUp];
        out_.magnet->magnetIcon = Ref<GameObject>(shown[Magnet]);
        out_.reveal->showDocCardIcon = Ref<GameObject>(shown[Doc]);
        out_.invisible->invisibleCardIcon = Ref<GameObject>(shown[Invisible]);
    }

    CardWidgets card(Transform& parent, const Kind& kind, int index, GameObject& manager)
    {
        const std::string n = kind.name;
        CardWidgets w;
        // The first card starts at 56 + 12 = 68 and the next ones follow 140 apart, at 208, 348
        // and 488.
        const float x = kTab + kCardGap + float(index) * (kCardWidth + kCardGap);
        w.image = &ui::panel(s_, n + "Card", parent, ui::at({0, 1}, {x, -kCardGap}, {kCardWidth, kCardHeight}, {0, 1}),
                             kUsableCard);
        Transform& c = w.image->transform();
        ui::image(s_, "Strip", c, ui::at({0.5f, 1}, {0, 0}, {kCardWidth, 8}, {0.5f, 1}), kind.color, 0, false);
        ui::label(s_, "Title", c, ui::at({0.5f, 1}, {0, -30}, {kCardWidth, 30}), kind.title,
                  {.size = 20, .color = ui::kInk, .bold = true});
        ui::label(s_, "Symbol", c, ui::at({0.5f, 0.5f}, {0, 18}, {kCardWidth, 70}), kind.symbol,
                  {.size = 64, .color = kind.color, .bold = true});
        w.count = &ui::label(s_, n + "Count", c, ui::at({1, 1}, {-8, -58}, {60, 34}, {1, 0.5f}), "0",
                             {.size = 28, .align = TextAlign::MiddleRight, .color = Color::white(), .bold = true});
        // The use button and the reward button take this same place, so only one of them should be
        // active at a time. The reward button is switched off below, which leaves a new card with
        // "USE".
        const ui::Place bottom = ui::at({0.5f, 0}, {0, 10}, {kCardWidth - 16, 54}, {0.5f, 0});
        w.use = &ui::button(s_, "Use" + n + "Card", c, bottom, "USE", manager, kind.use,
                            {.text = {.size = 28, .color = ui::kButtonInk, .bold = true}})
                     .gameObject();
        w.reward = &ui::button(s_, "Reward" + n + "Card", c, bottom, "FREE +1", manager, kind.reward,
                               {.back = Color(0.3f, 0.22f, 0.05f, 0.95f),
                                .text = {.size = 22, .color = ui::kGold, .bold = true}})
                        .gameObject();
        w.reward->setActive(false);
        return w;
    }

    void panel()
    {
        Transform& play = *setup_.playPanel;
        // Only the bare object is made here. The buttons need it as their target and the component
        // needs the buttons, so the component is added last, when its fields can be filled.
        GameObject& manager = s_.createObject("CardsInventoryManager");
        // This comes to 56 + 12 + 4 * 140 = 628 units. The last card ends at 488 + 128 = 616,
        // which leaves the usual gap of 12 at the right edge.
        const float width = kTab + kCardGap + 4 * (kCardWidth + kCardGap);
        const ui::Place place = ui::at({1, 1}, {-kMargin, -kPanelTop}, {width, kCardHeight + 2 * kCardGap}, {1, 1});
        UiImage& back = ui::panel(s_, "CardsPanel", play, place, Color(0, 0, 0, 0.5f));
        // The Animator sits on the panel, so its clips scale the cards and the hide button along
        // with it. The show button made below is a child of the play panel and keeps its size.
        Animator& animator =
            back.gameObject().addComponent<Animator>([](Animator& a) { a.controller = panelController(); });
        ui::button(s_, "HideCards", back.transform(), ui::at({0, 0.5f}, {6, 0}, {kTab - 6, kCardHeight}, {0, 0.5f}),
                   "\u00d7", manager, "HideCardInventoryUI", {.text = {.size = 44, .color = ui::kButtonInk}});
        // Hangs from the same corner as the panel, to stand in its place while the panel is
        // hidden. It starts inactive because the panel starts open.
        GameObject& show =
            ui::button(s_, "ShowCards", play, ui::at({1, 1}, {-kMargin, -kPanelTop}, {180, 70}, {1, 1}), "CARDS",
                       manager, "ShowCardIneventoryUI", {.text = {.size = 30, .color = ui::kButtonInk, .bold = true}})
                .gameObject();
        show.setActive(false);
        std::array<CardWidgets, 4> w;
        for (int k = 0; k < 4; ++k)
            w[size_t(k)] = card(back.transform(), kKinds[size_t(k)], k, manager);
        out_.panel = &manager.addComponent<CardsInventoryManager>([&](CardsInventoryManager& c) {
            c.cardsInventoryUI = Ref<GameObject>(back.gameObject());
            c.cardsInvUIAnimator = Ref<Animator>(animator);
            c.showInventoryBtn = Ref<GameObject>(show);
            wire(c.speedUpCardImg, c.speedCardCountText, c.useSpeedUpCardBtn, c.rewardSpeedUpCardBtn, w[SpeedUp]);
            wire(c.magnetCardImg, c.magnetCountText, c.useMagnetCardBtn, c.rewardMagnetCardBtn, w[Magnet]);
            wire(c.docCardImg, c.docCountText, c.useDocCardBtn, c.rewardDocCardBtn, w[Doc]);
            wire(c.invisibleCardImg, c.invisibleCountText, c.useInvisibleCardBtn, c.rewardInvisibleCardBtn,
                 w[Invisible]);
            // Both pointers were set by abilities(); in another order of steps these Refs would be
            // empty.
            c.docsManager = Ref<ShowDocsManager>(out_.reveal);
            c.invisibleManager = Ref<InvisibleCardManager>(out_.invisible);
            // The two names are easily confused: the first takes the tint of a used card, the
            // second the one that the cards are built with.
            c.useAbilityCardColor = kUsedCard;
            c.defAbilityCardColor = kUsableCard;
        });
    }

    // Fills the manager's fields in place through references. Use and reward have the same type,
    // so swapping them in a call would compile and put each button in the other's role.
    static void wire(Ref<UiImage>& image, Ref<Label>& count, Ref<GameObject>& use, Ref<GameObject>& reward,
                     const CardWidgets& w)
    {
        image = Ref<UiImage>(w.image);
        count = Ref<Label>(w.count);
        use = Ref<GameObject>(w.use);
        reward = Ref<GameObject>(w.reward);
    }

    // Bottom middle between the touch controls on a wide screen, above them
    // on a tall one (the crouch button tops out near 505 units); the marker
    // on the whole canvas.
    void captions()
    {
        Transform& canvas = *setup_.canvas;
        // The empty place is only a start, as AspectPlacement writes the real one at its first
        // late update.
        UiImage& back = ui::panel(s_, "Captions", canvas, {}, Color(0, 0, 0, 0.62f));
        // Lets touches on the caption reach what lies beneath it.
        back.raycastTarget = false;
        back.gameObject().addComponent<AspectPlacement>([](AspectPlacement& a) {
            a.wide = ui::at({0.5f, 0}, {0, 30}, {860, 150}, {0.5f, 0});
            // The anchors stretch the panel over the canvas width, so the size's first number is
            // added to that width: -80 leaves 40 units free on either side, and a canvas of 1080
            // gives a panel of 1000. Its lower edge at 570 is 65 units above the crouch button's
            // top.
            a.tall = ui::Place{{0, 0}, {1, 0}, {0, 570}, {-2 * kMargin, 150}, {0.5f, 0}};
        });
        Label& text = ui::label(s_, "CaptionText", back.transform(), ui::fill(10), "",
                                {.size = 32, .color = ui::kInk, .wrap = true});
        UiImage& marker = ui::image(s_, "EnemyMarker", canvas, ui::at({0.5f, 0.5f}, {}, {64, 64}), kMarker,
                                    roundSprite(back.gameObject()), false);
        ui::label(s_, "Mark", marker.transform(), ui::fill(), "!", {.size = 42, .color = Color::white(), .bold = true});
        back.gameObject().setActive(false);
        marker.gameObject().setActive(false);
        // Stands on an object of its own, apart from the panel and the marker, which have just
        // been switched off.
        out_.captions = &s_.createObject("SoundCaptions").addComponent<SoundCaptions>([&](SoundCaptions& c) {
            c.captionPanel = Ref<GameObject>(back.gameObject());
            c.captionText = Ref<Label>(text);
            c.marker = Ref<UiImage>(marker);
            c.listener = Ref<Transform>(setup_.listener);
            c.invisible = Ref<InvisibleCardManager>(out_.invisible);
            c.docs = Ref<ShowDocsManager>(out_.reveal);
        });
    }

    Scene& s_;
    const LevelCardsSetup& setup_;
    LevelCards out_;
};

} // namespace

// The builder is a temporary and is gone after this line. The objects stay in the scene, and the
// returned pointers are good only as long as those objects exist.
LevelCards buildLevelCards(Scene& scene, const LevelCardsSetup& setup) { return CardsBuilder(scene, setup).build(); }

} // namespace hf

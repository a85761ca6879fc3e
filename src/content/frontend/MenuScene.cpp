// The menu scene: the title screen, the main menu, the shop, selection and
// options panels it opens, the promotion panel and the black panel of
// quitting. Each shop panel has an empty "<Name>Content" object that the
// shops build into.
#include "content/ads/ConnectionLostPanel.h"
#include "content/frontend/LoadingPictures.h"
#include "content/frontend/OptionsPanel.h"
#include "content/frontend/shops/MenuShops.h"
#include "content/levels/LoadFailureNotice.h"
#include "content/kit/AssetRoot.h"
#include "content/kit/Pieces.h"
#include "content/kit/Ui.h"
#include "content/Scenes.h"
#include "content/sounds/GameSounds.h"
#include "frontend/BuildIndex.h"
#include "frontend/FrontendTexts.h"
#include "frontend/MenuNavigationManager.h"
#include "frontend/OptionManager.h"
#include "frontend/SceneFlow.h"
#include "frontend/UIAudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/render/BrightnessEffect.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

#include <string>

namespace hf
{

using namespace ui;

namespace
{

// What the building functions share. It lives only while the scene is built, but the handlers it
// makes outlive it: they capture Refs and values, never the Menu itself, and test the Refs at the
// moment of the click.
struct Menu
{
    Scene& scene;
    Transform& canvas;
    Ref<MenuNavigationManager> nav;
    Ref<UIAudioManager> sounds;
    AudioClipRef click;
    LinkList links;

    // A panel that fades as a whole, hidden until the menu shows it.
    GameObject& fadingPanel(const std::string& name, Color shade)
    {
        // The ui:: is needed, since inside this member the plain name would find the member
        // itself.
        CanvasGroup& group = ui::fadingPanel(scene, name, canvas, fill(), shade, 0.0f);
        group.gameObject().setActive(false);
        return group.gameObject();
    }

    // Plays the click, then does what the button is for.
    std::function<void()> clicked(std::function<void()> action) const
    {
        // The sound comes first, because the action may leave the scene. A missing UIAudioManager
        // costs only the sound; the action still runs. The action must not be empty, as calling an
        // empty std::function throws.
        return [s = sounds, c = click, action] {
            if (s)
                s->TriggerUISound(c);
            action();
        };
    }

    // From one panel to another, the two fades overlapping.
    std::function<void()> go(GameObject& from, GameObject& to) const
    {
        // Held as Refs instead of references, so a click after any of the three objects has gone
        // does nothing beyond its sound.
        Ref<GameObject> a(from), b(to);
        return clicked([n = nav, a, b] {
            if (n && a && b)
            {
                n->HideMenu(*a);
                n->ShowMenu(*b);
            }
        });
    }

    std::function<void()> link(const std::string& name) const
    {
        // The address is looked up when the button is built, so the links have to be read before
        // then.
        return clicked([n = nav, url = links.find(name)] {
            if (n)
                n->OpenLink(url);
        });
    }

    // A level through the loading scene.
    std::function<void()> play(int buildIndex) const
    {
        // The runtime is held by a plain pointer, without the test the Refs get, so it must
        // outlive the button.
        return clicked([buildIndex, rt = &scene.runtime()] { SceneFlow::LoadScene(*rt, buildIndex); });
    }
};

void backdrop(Menu& m)
{
    // This object owns the textures: loadingPictures() puts their release on it, so it must stay
    // as long as the picture below is drawn.
    GameObject& back = panel(m.scene, "Backdrop", m.canvas, fill(), Color(0.01f, 0.01f, 0.012f, 1)).gameObject();
    const std::vector<TextureId> pictures = loadingPictures(back);
    // Uses the first picture, the corridor, tinted to less than half its brightness so the text
    // over it stands out. Without a display the list is empty and the id is 0.
    image(m.scene, "BackdropPicture", m.canvas, at({0.5f, 0.5f}, {}, {1920, 1080}), Color(0.45f, 0.42f, 0.42f, 1),
          pictures.empty() ? 0 : pictures.front(), false);
}

GameObject& titleScreen(Menu& m)
{
    // Calls ui::fadingPanel directly instead of the Menu's own, which would deactivate it: this is
    // the one screen that has to be visible when the scene opens.
    CanvasGroup& title = ui::fadingPanel(m.scene, "StartMenu", m.canvas, fill(), Color(0, 0, 0, 0.35f));
    label(m.scene, "StartTitle", title.transform(), at({0.5f, 0.5f}, {0, 90}, {1000, 180}), "HUSHFALL",
          {.size = 150.0f, .color = kInk, .bold = true});
    label(m.scene, "StartPrompt", title.transform(), at({0.5f, 0.5f}, {0, -120}, {900, 70}), "TAP TO START",
          {.size = 46.0f, .color = kDim});
    return title.gameObject();
}

// An empty place for a shop's content, under its title, above its back button.
GameObject& shopPanel(Menu& m, const std::string& name, const std::string& title, GameObject& mainMenu)
{
    // The name is a prefix for everything in the panel: "CoinShop" gives CoinShopPanel,
    // CoinShopTitle, CoinShopContent and CoinShopBack. buildMenuScene() looks the content up by
    // that name.
    GameObject& panel = m.fadingPanel(name + "Panel", Color(0.02f, 0.015f, 0.015f, 0.94f));
    Transform& p = panel.transform();
    label(m.scene, name + "Title", p, at({0.5f, 1}, {0, -70}, {900, 90}), title,
          {.size = 60.0f, .color = kInk, .bold = true});
    // Stretched with the panel, 40 narrower and 300 shorter than it, which leaves room for the
    // title above and the back button below.
    rect(m.scene, name + "Content", p, Place{{0, 0}, {1, 1}, {0, 10}, {-40, -300}});
    button(m.scene, name + "Back", p, at({0.5f, 0}, {0, 70}, {360, 84}), "BACK", m.go(panel, mainMenu));
    return panel;
}

// Makes only the title and PLAY. The other buttons need the panels they open, and those panels
// need this menu for their BACK buttons, so menuButtons() completes it later.
GameObject& mainMenu(Menu& m)
{
    GameObject& menu = m.fadingPanel("MainMenu", Color(0, 0, 0, 0.45f));
    Transform& t = menu.transform();
    label(m.scene, "MenuTitle", t, at({0.5f, 1}, {0, -90}, {1000, 130}), "HUSHFALL",
          {.size = 110.0f, .color = kInk, .bold = true});
    button(m.scene, "PlayButton", t, at({0.5f, 0.5f}, {0, 170}, {900, 110}), "PLAY", m.play(BuildIndex::Tutorial),
           {.back = kBlood, .text = {.size = 50.0f, .color = kButtonInk, .bold = true}});
    return menu;
}

// The grid of the main menu's other buttons, filled once the panels exist.
void menuButtons(Menu& m, GameObject& menu, const std::vector<std::pair<std::string, GameObject*>>& panels,
                 GameObject& options)
{
    Transform& t = menu.transform();
    // The cells fill the area exactly: two of 440 and a gap of 20 make 900, and four rows of 88
    // with three gaps of 16 make 400. Seven buttons leave one cell free; a ninth would need a
    // fifth row and run over.
    Transform& grid =
        ui::grid(m.scene, "MenuButtons", t, at({0.5f, 0.5f}, {0, -110}, {900, 400}), {440, 88}, {20, 16}, 2)
            .transform();
    button(m.scene, "MazeButton", grid, {}, "MAZE", m.play(BuildIndex::Maze));
    // The caption is also the object's name, so LEVELS makes "LEVELSButton". The panel pointers
    // must not be null.
    for (const auto& [caption, panel] : panels)
        button(m.scene, caption + "Button", grid, {}, caption, m.go(menu, *panel));
    button(m.scene, "OptionsButton", grid, {}, "OPTIONS", m.go(menu, options));
    button(m.scene, "QuitGameButton", grid, {}, "QUIT", m.clicked([n = m.nav] {
        if (n)
            n->QuitGame();
    }));
    // A separate row at the bottom of the menu, so these links do not take up cells of the grid.
    Transform& social = ui::row(m.scene, "SocialButtons", t, at({0.5f, 0}, {0, 80}, {900, 70}),
                                {.spacing = 12,
                                 .controlChildWidth = true,
                                 .controlChildHeight = true,
                                 .expandChildWidth = true,
                                 .expandChildHeight = true})
                            .transform();
    const ButtonStyle small{.back = Color(0.1f, 0.09f, 0.09f, 0.9f), .text = {.size = 26.0f, .color = kDim}};
    for (const char* name : {"store", "instagram", "twitter", "youtube"})
    {
        std::string caption = name;
        // The cast is needed because toupper is undefined for negative char values. The lower-case
        // name stays the key for the link; the upper-case copy is the caption and part of the
        // object's name.
        for (char& ch : caption)
            ch = char(std::toupper(static_cast<unsigned char>(ch)));
        button(m.scene, caption + "Link", social, {}, caption, m.link(name), small);
    }
}

// Builds both games' contents on one card and returns them through the two Refs. They fill the
// same area and both are left active here, so they overlap until one is hidden.
GameObject& promotion(Menu& m, Ref<GameObject>& velmora, Ref<GameObject>& tarnwick)
{
    GameObject& panel = m.fadingPanel("PlayGamesPanel", Color(0, 0, 0, 0.7f));
    Transform& p = panel.transform();
    // From here on the local panel hides the function of that name, hence the ui:: on this call
    // and the one in the loop.
    UiImage& card =
        ui::panel(m.scene, "PromotionCard", p, at({0.5f, 0.5f}, {}, {900, 640}), Color(0.08f, 0.07f, 0.07f, 0.98f));
    label(m.scene, "PromotionHeading", card.transform(), at({0.5f, 1}, {0, -50}, {800, 50}), "MORE FROM OUR STUDIO",
          {.size = 30.0f, .color = kDim});
    // One row per game. out points at the caller's Ref, which the loop fills once the content
    // exists.
    struct Game
    {
        const char* object;
        const char* link;
        const char* title;
        const char* pitch;
        Color tint;
        Ref<GameObject>* out;
    };
    for (const Game& g : {Game{"Velmora", "velmora", "VELMORA",
                               "A lighthouse keeper, a drowned town, and the bell that still rings at night.",
                               Color(0.2f, 0.45f, 0.6f, 1), &velmora},
                          Game{"TarnwickGrove", "tarnwickGrove", "TARNWICK GROVE",
                               "Lost in an orchard where the trees move when you are not looking.",
                               Color(0.3f, 0.5f, 0.2f, 1), &tarnwick}})
    {
        GameObject& content = rect(m.scene, g.object, card.transform(), fill()).gameObject();
        Transform& c = content.transform();
        ui::panel(m.scene, std::string(g.object) + "Art", c, at({0.5f, 1}, {0, -190}, {800, 180}), g.tint);
        label(m.scene, std::string(g.object) + "Title", c, at({0.5f, 1}, {0, -190}, {780, 110}), g.title,
              {.size = 72.0f, .color = kInk, .bold = true});
        label(m.scene, std::string(g.object) + "Pitch", c, at({0.5f, 0.5f}, {0, -60}, {780, 110}), g.pitch,
              {.size = 32.0f, .color = kInk, .wrap = true});
        // Sits left of the middle, from -380 to -20; CLOSE takes 20 to 380, so the two never
        // touch.
        button(m.scene, std::string(g.object) + "Play", c, at({0.5f, 0}, {-200, 80}, {360, 84}), "GET IT",
               m.link(g.link), {.back = kBlood});
        *g.out = Ref<GameObject>(content);
    }
    // CLOSE belongs to the card, not to a game's content, so one button serves both. It hides this
    // panel and shows nothing in its place, unlike the handlers from go().
    Ref<GameObject> self(panel);
    button(m.scene, "PromotionClose", card.transform(), at({0.5f, 0}, {200, 80}, {360, 84}), "CLOSE",
           m.clicked([n = m.nav, self] {
               if (n && self)
                   n->HideMenu(*self);
           }));
    return panel;
}

GameObject& optionsPanel(Menu& m, GameObject& mainMenu, OptionManager& manager)
{
    GameObject& panel = m.fadingPanel("OptionsPanel", Color(0, 0, 0, 0.6f));
    Ref<OptionManager> o(manager);
    // The panel is given a function that fetches the manager on each call, so it sees null once
    // the manager is gone. The controls it returns go back to the manager, which must therefore
    // exist before the panel.
    manager.bindControls(buildOptionsPanel(
        m.scene, panel.transform(), [o] { return o.get(); }, m.go(panel, mainMenu)));
    return panel;
}

} // namespace

// The order follows the dependencies: navigation and sounds before the first button, the main menu
// before the panels that lead back to it, the panels before the menu's buttons, and the shops'
// places before the shops.
void buildMenuScene(Scene& scene)
{
    Scene::Batch batch(scene);
    Runtime& rt = scene.runtime();
    GameObject& view = scene.createObject("MenuCamera");
    view.addComponent<Camera>([](Camera& c) { c.backgroundColor = Color(0, 0, 0, 1); });
    BrightnessEffect& brightness = view.addComponent<BrightnessEffect>();

    GameObject& audio = scene.createObject("MenuAudio");
    AudioSource& music = kit::sound(
        audio,
        {.clip = gameSound(rt, "ambience_drone"), .loop = true, .playOnAwake = true, .volume = 0.4f, .group = "Music"});
    // Has no clip of its own: the click is passed with each TriggerUISound call. A source apart
    // from the music also lets it follow the SFX group.
    AudioSource& ui = kit::sound(audio, {.group = "SFX"});

    RectTransform& root = canvas(scene, "MenuCanvas", 0);
    GameObject& navObject = scene.createObject("MenuNavigation");
    MenuNavigationManager& nav = navObject.addComponent<MenuNavigationManager>();
    UIAudioManager& sounds =
        navObject.addComponent<UIAudioManager>([&](UIAudioManager& u) { u.UISrc = Ref<AudioSource>(ui); });
    // Filled by position, so these values must keep the order of Menu's fields.
    Menu m{scene,
           root.transform(),
           Ref<MenuNavigationManager>(nav),
           Ref<UIAudioManager>(sounds),
           gameSound(rt, "beep_countdown"),
           readLinks(assetPath(rt, "links.txt"))};

    // Made before the glow and the screens, which lie over it on the same canvas.
    backdrop(m);
    // The optional effect: a slow red glow over the picture.
    GameObject& glow =
        panel(scene, "MenuGlow", root.transform(), fill(), Color(0.35f, 0.02f, 0.02f, 0.18f)).gameObject();
    // The glow covers the whole canvas, so it must not catch taps.
    glow.getComponent<UiImage>()->raycastTarget = false;

    GameObject& title = titleScreen(m);
    GameObject& menu = mainMenu(m);
    GameObject& coins = shopPanel(m, "CoinShop", "COINS", menu);
    GameObject& cards = shopPanel(m, "CardShop", "CARDS", menu);
    GameObject& enemies = shopPanel(m, "EnemyShop", "ENEMIES", menu);
    GameObject& levels = shopPanel(m, "LevelShop", "LEVELS", menu);
    // Made after the glow and the camera's brightness effect, since it needs Refs to both, and
    // before the options panel that is bound to it.
    OptionManager& options = navObject.addComponent<OptionManager>([&](OptionManager& o) {
        o.effects = {Ref<GameObject>(glow)};
        o.brightnesses = {Ref<BrightnessEffect>(brightness)};
    });
    GameObject& optionsScreen = optionsPanel(m, menu, options);
    // The list's order is the order of the buttons, after MAZE and before OPTIONS and QUIT.
    menuButtons(m, menu, {{"LEVELS", &levels}, {"ENEMIES", &enemies}, {"CARDS", &cards}, {"COINS", &coins}},
                optionsScreen);

    // The result of find is dereferenced unchecked, so the name must be exactly the one given to
    // shopPanel().
    auto content = [](GameObject& panel, const std::string& name) -> Transform& {
        return *panel.transform().find(name + "Content");
    };
    buildMenuShops(scene,
                   {content(coins, "CoinShop"), content(cards, "CardShop"), content(enemies, "EnemyShop"),
                    content(levels, "LevelShop"), root.transform()},
                   m.sounds, m.nav, m.links);

    Ref<GameObject> velmora, tarnwick;
    GameObject& games = promotion(m, velmora, tarnwick);
    // Covers the whole canvas in opaque black, so it has to stay inactive until the game quits.
    GameObject& black = panel(scene, "ExitBlackPanel", root.transform(), fill(), Color(0, 0, 0, 1)).gameObject();
    black.setActive(false);

    // Set only now, when all the screens exist. The buttons made earlier hold a Ref to nav itself,
    // so they work with these values when clicked.
    nav.startMenu = Ref<GameObject>(title);
    nav.mainMenu = Ref<GameObject>(menu);
    nav.exitBlackPanel = Ref<GameObject>(black);
    nav.PlayGamesPanel = Ref<GameObject>(games);
    nav.velmora = velmora;
    nav.tarnwickGrove = tarnwick;
    nav.menuMusicSrc = Ref<AudioSource>(music);
    addLoadFailureNotice(scene, root.transform(), nav);
    // Over everything: the menu's shops and rewards need the network.
    addConnectionLostGuard(scene);
}

} // namespace hf

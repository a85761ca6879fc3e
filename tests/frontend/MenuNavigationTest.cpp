/*
 * Runs the menu's panel navigation on a simulated clock: cross-fades, going back, the timed
 * promotion, quitting and opening links. A Menu builds the scene with its panels, hands them to
 * the MenuNavigationManager and advances time in steps of one sixtieth of a second. Tests call the
 * manager or queue input, let frames pass and then read each panel's active state and alpha.
 * Because fades and waits run on frames, the order and length of the waits between calls are part
 * of what is tested.
 */
#include "frontend/BuildIndex.h"
#include "frontend/MenuNavigationManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/services/DeviceServices.h"
#include "platform/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hf::test
{
namespace
{

constexpr double kFrame = 1.0 / 60.0;

// Joins the two bases so that the device can be registered as a runtime service and still be used
// as plain DeviceServices.
struct Device : RuntimeService, DeviceServices
{};

// A menu scene with a title, the main menu, one other panel, the promotion
// panel with its two contents and the black panel.
struct Menu
{
    Runtime rt;
    Input& input = rt.addService<Input>(rt);
    Device& device = rt.addService<Device>();
    std::vector<std::string> opened;
    MenuNavigationManager* nav = nullptr;
    GameObject *title = nullptr, *main = nullptr, *options = nullptr, *games = nullptr, *black = nullptr;
    GameObject *first = nullptr, *second = nullptr;

    explicit Menu(int buildIndex = BuildIndex::Menu, bool withTitle = true)
    {
        // Records the last argument, which is the address, and reports success, so no browser is
        // started by the tests.
        device.setUrlLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
        rt.scenes().registerScene(
            {"Menu", buildIndex, [=, this](Scene& s) {
                 // Alpha follows the active state, so a visible panel starts fully opaque and a
                 // hidden one starts at 0, ready to fade in.
                 auto panel = [&](const char* name, bool active) {
                     GameObject& o = s.createObject(name);
                     o.addComponent<CanvasGroup>([&](CanvasGroup& g) { g.alpha = active ? 1.0f : 0.0f; });
                     o.setActive(active);
                     return &o;
                 };
                 // Without a title the main menu starts active, which begins its promotion wait at
                 // once; the title reference is then null.
                 title = withTitle ? panel("StartMenu", true) : nullptr;
                 main = panel("MainMenu", !withTitle);
                 options = panel("Options", false);
                 games = panel("PlayGames", false);
                 first = &s.createObject("Velmora", &games->transform());
                 second = &s.createObject("TarnwickGrove", &games->transform());
                 black = panel("Black", false);
                 nav = &s.createObject("Nav").addComponent<MenuNavigationManager>([&](MenuNavigationManager& n) {
                     n.startMenu = Ref<GameObject>(title);
                     n.mainMenu = Ref<GameObject>(main);
                     n.PlayGamesPanel = Ref<GameObject>(games);
                     n.velmora = Ref<GameObject>(first);
                     n.tarnwickGrove = Ref<GameObject>(second);
                     n.exitBlackPanel = Ref<GameObject>(black);
                 });
             }});
        rt.scenes().loadSceneNow("Menu");
        frames(1);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            rt.frame(kFrame);
    }
    // Adding 0.5 rounds to the nearest frame. A quotient such as 11.999 for 0.2 seconds would
    // otherwise be cut to 11 frames instead of 12.
    void seconds(double s) { frames(int(s / kFrame + 0.5)); }
    void tap()
    {
        input.push({.type = InputEventType::TouchDown, .id = 0, .x = 10, .y = 10});
        frames(1);
        input.push({.type = InputEventType::TouchUp, .id = 0, .x = 10, .y = 10});
        frames(1);
    }
    void key(const char* name)
    {
        input.push({.type = InputEventType::KeyDown, .key = name});
        frames(1);
        input.push({.type = InputEventType::KeyUp, .key = name});
        frames(1);
    }
    static float alpha(GameObject* o) { return o->getComponent<CanvasGroup>()->alpha; }
    void crossFade(GameObject* from, GameObject* to)
    {
        nav->HideMenu(*from);
        nav->ShowMenu(*to);
    }
};

TEST(MenuNavigation, TheTitleTapCrossFadesToTheMainMenu)
{
    Menu m;
    m.seconds(1.0);
    EXPECT_FALSE(m.main->activeSelf());
    m.tap();
    // The main menu is already active right after the tap, while the title is still fading; the
    // title is switched off only once its hide delay has passed.
    EXPECT_TRUE(m.main->activeSelf());
    m.seconds(0.6);
    EXPECT_FALSE(m.title->activeSelf());
    EXPECT_FLOAT_EQ(Menu::alpha(m.main), 1.0f);
    EXPECT_FLOAT_EQ(Menu::alpha(m.title), 0.0f);
}

TEST(MenuNavigation, OutsideTheMenuSceneNothingHappens)
{
    Menu m(BuildIndex::Loading);
    m.tap();
    // Nine seconds is longer than the promotion's eight, so a wait started by mistake would show
    // up in the count.
    m.seconds(9.0);
    EXPECT_TRUE(m.title->activeSelf());
    EXPECT_FALSE(m.main->activeSelf());
    EXPECT_EQ(m.nav->promotionsStarted(), 0);
}

// A panel hidden and at once shown again is the one the player wants: the
// hide's pending deactivation must not close it.
TEST(MenuNavigation, APanelShownAgainWithinTheHideDelayStaysShown)
{
    Menu m(BuildIndex::Menu, false);
    m.crossFade(m.main, m.options);
    m.seconds(0.2);
    m.crossFade(m.options, m.main);
    m.seconds(0.1);
    // The options were hidden 0.1 seconds earlier, so that hide is still pending here. The full
    // second afterwards lets it run out, along with the main menu's own hide.
    m.crossFade(m.main, m.options);
    m.seconds(1.0);
    EXPECT_TRUE(m.options->activeSelf());
    EXPECT_FLOAT_EQ(Menu::alpha(m.options), 1.0f);
    EXPECT_FALSE(m.main->activeSelf());
}

TEST(MenuNavigation, ThePromotionOpensEightSecondsAfterTheMainMenuWithOneOfTwoGames)
{
    Menu m(BuildIndex::Menu, false);
    // With the frame run by the constructor this makes 475 frames, just short of the 480 in eight
    // seconds; the next 0.2 seconds bring it to 487.
    m.seconds(7.9);
    EXPECT_FALSE(m.games->activeSelf());
    m.seconds(0.2);
    EXPECT_TRUE(m.games->activeSelf());
    // Unequal states mean that exactly one of the two games is shown, whichever the random choice
    // was.
    EXPECT_NE(m.first->activeSelf(), m.second->activeSelf());
    EXPECT_EQ(m.nav->promotionsStarted(), 1);
}

TEST(MenuNavigation, EachVisitOfTheMainMenuStartsItsOwnPromotion)
{
    Menu m(BuildIndex::Menu, false);
    m.seconds(2.0);
    m.crossFade(m.main, m.options);
    m.seconds(1.0);
    m.crossFade(m.options, m.main);
    // The first wait began at 0 and ends at 8, and 2.0 + 1.0 + 5.2 gives 8.2. The second began
    // with the return at 3.0, so it ends at 11: after the next second the time is 9.2 and the
    // panel stays closed, and two more seconds reach 11.2.
    m.seconds(5.2);
    EXPECT_TRUE(m.games->activeSelf()) << "the first wait is not cancelled by leaving";
    EXPECT_EQ(m.nav->promotionsStarted(), 2);
    m.nav->HideMenu(*m.games);
    m.seconds(1.0);
    EXPECT_FALSE(m.games->activeSelf());
    m.seconds(2.0);
    EXPECT_TRUE(m.games->activeSelf()) << "the second visit's wait opens it again";
}

TEST(MenuNavigation, EscapeGoesBackOnePanel)
{
    Menu m(BuildIndex::Menu, false);
    m.crossFade(m.main, m.options);
    m.seconds(1.0);
    m.key("Escape");
    m.seconds(1.0);
    EXPECT_FALSE(m.options->activeSelf());
    EXPECT_TRUE(m.main->activeSelf());
    m.key("Escape");
    m.seconds(1.0);
    EXPECT_TRUE(m.main->activeSelf()) << "the main menu is the bottom";
}

TEST(MenuNavigation, QuittingShowsTheBlackPanelAndQuitsAfterItsDelay)
{
    Menu m(BuildIndex::Menu, false);
    m.nav->QuitGame();
    m.frames(1);
    EXPECT_TRUE(m.black->activeSelf());
    m.seconds(1.0);
    EXPECT_FALSE(m.device.quitRequested());
    // Escape during the delay must neither cancel the quit nor take the black panel away. The key
    // uses two frames, so about 1.25 seconds have passed when the quit is checked.
    m.key("Escape");
    m.seconds(0.2);
    EXPECT_TRUE(m.device.quitRequested());
    EXPECT_TRUE(m.black->activeSelf());
}

TEST(MenuNavigation, LinksGoToTheDeviceOnlyWhenTheyAreWebAddresses)
{
    Menu m(BuildIndex::Menu, false);
    m.nav->OpenLink("https://hushfall.example/store");
    m.nav->OpenLink("file:///etc/passwd");
    m.nav->OpenLink("");
    // The file address and the empty one must not reach the launcher at all, so the list holds a
    // single entry.
    EXPECT_EQ(m.opened, (std::vector<std::string>{"https://hushfall.example/store"}));
}

} // namespace
} // namespace hf::test

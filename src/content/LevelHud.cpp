/*
 * Builds the level's whole interface in code and returns plain pointers to the pieces that game
 * code updates. Effects, panels and result screens are created hidden, to be shown by whoever
 * holds those pointers. Both result screens come from one helper and share one coin bank, which
 * their buttons call before loading another scene. wire then hands the counters, panels and result
 * fields to a GamePlayUI, so it has to be called on a filled LevelHud while the objects still
 * exist.
 */
#include "content/LevelHud.h"

#include "content/frontend/PausePanel.h"
#include "content/kit/Ui.h"
#include "frontend/SceneFlow.h"
#include "level/CoinsCollectedManager.h"
#include "level/GamePlayUI.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"

namespace hf
{

namespace
{

// Returns its argument so that a piece can be created, hidden and stored in one expression.
GameObject& hidden(GameObject& o)
{
    o.setActive(false);
    return o;
}

// The screen object comes back through the reference parameter and its fields through the return
// value. The screen is left active; the caller hides it. The prefix keeps the object names of the
// two screens apart.
LevelHud::Result resultScreen(Scene& s, Transform& canvas, GameObject*& screen, const std::string& prefix,
                              const std::string& title, Color titleColor, Color barColor)
{
    using namespace ui;
    LevelHud::Result r;
    UiImage& shade = panel(s, prefix + "Screen", canvas, fill(), kShade);
    screen = &shade.gameObject();
    Transform& t = shade.transform();
    label(s, prefix + "Title", t, at({0.5f, 1}, {0, -170}, {1200, 120}), title, {.size = 96.0f, .color = titleColor});
    const char* names[] = {"Time", "Documents", "Coins"};
    // Pointers to the result's own members, in the same order as names, so the loop can fill
    // timer, docs and coins in turn.
    Label** values[] = {&r.timer, &r.docs, &r.coins};
    for (int i = 0; i < 3; ++i)
    {
        // Rows run downwards at 120, 40 and -40, which leaves the bar at -150 clear.
        const float y = 120.0f - 80.0f * float(i);
        label(s, prefix + names[i] + "Name", t, at({0.5f, 0.5f}, {-40, y}, {400, 70}, {1, 0.5f}), names[i],
              {.size = 44.0f, .align = TextAlign::MiddleRight, .color = kDim});
        *values[i] = &label(s, prefix + names[i] + "Value", t, at({0.5f, 0.5f}, {40, y}, {400, 70}, {0, 0.5f}), "0",
                            {.size = 48.0f, .align = TextAlign::MiddleLeft, .color = kInk});
    }
    r.bar = &bar(s, prefix + "ProgressBar", t, at({0.5f, 0.5f}, {0, -150}, {900, 34}), barColor);
    r.percent = &label(s, prefix + "ProgressText", t, at({0.5f, 0.5f}, {0, -205}, {600, 60}), "0.00%",
                       {.size = 42.0f, .color = kInk});
    return r;
}

} // namespace

LevelHud buildLevelHud(Scene& s)
{
    using namespace ui;
    LevelHud h;
    RectTransform& root = canvas(s, "HUD", 0);
    Transform& c = root.transform();

    h.pickFlash = &hidden(panel(s, "PickFlash", c, fill(), Color(1.0f, 0.97f, 0.9f, 0.1f)).gameObject());
    // The overlay covers the full canvas, so it must not take pointer input meant for the
    // controls. The same holds for the two effects below.
    h.pickFlash->getComponent<UiImage>()->raycastTarget = false;
    h.deadEffect = &hidden(panel(s, "DeadEffect", c, fill(), Color(0.45f, 0.0f, 0.0f, 0.45f)).gameObject());
    h.deadEffect->getComponent<UiImage>()->raycastTarget = false;
    h.speedUpEffect = &hidden(panel(s, "SpeedUpEffect", c, fill(), Color(0.2f, 0.5f, 1.0f, 0.12f)).gameObject());
    h.speedUpEffect->getComponent<UiImage>()->raycastTarget = false;

    // Counters, timer and the speed-up icon are children of this panel, so switching it hides them
    // together.
    GameObject& play = hidden(rect(s, "GamePlayPanel", c, fill()).gameObject());
    h.gamePlayPanel = &play;
    Transform& p = play.transform();
    UiImage& plate = panel(s, "CountersPlate", p, at({0, 1}, {40, -40}, {360, 190}, {0, 1}), Color(0, 0, 0, 0.45f));
    label(s, "DocLabel", plate.transform(), at({0, 1}, {24, -20}, {200, 40}, {0, 1}), "DOCUMENTS",
          {.size = 28.0f, .align = TextAlign::MiddleLeft, .color = kDim});
    h.docCounter = &label(s, "DocCounter", plate.transform(), at({1, 1}, {-24, -14}, {140, 56}, {1, 1}), "0/0",
                          {.size = 46.0f, .align = TextAlign::MiddleRight, .color = kInk});
    label(s, "CoinLabel", plate.transform(), at({0, 1}, {24, -100}, {200, 40}, {0, 1}), "COINS",
          {.size = 28.0f, .align = TextAlign::MiddleLeft, .color = kDim});
    h.coinCounter = &label(s, "CoinCounter", plate.transform(), at({1, 1}, {-24, -94}, {140, 56}, {1, 1}), "0/0",
                           {.size = 46.0f, .align = TextAlign::MiddleRight, .color = Color(0.98f, 0.8f, 0.3f, 1.0f)});
    h.timerText =
        &label(s, "TimerText", p, at({0.5f, 1}, {0, -60}, {300, 70}), "00:00", {.size = 54.0f, .color = kInk});
    h.speedUpIcon =
        &hidden(label(s, "SpeedUpIcon", p, at({1, 1}, {-60, -60}, {300, 60}, {1, 0.5f}), "SPEED UP",
                      {.size = 40.0f, .align = TextAlign::MiddleRight, .color = Color(0.4f, 0.8f, 1.0f, 1.0f)})
                    .gameObject());
    h.pauseMenu = &hidden(panel(s, "PauseMenu", c, fill(), Color(0, 0, 0, 0.6f)).gameObject());
    label(s, "PauseTitle", h.pauseMenu->transform(), at({0.5f, 0.5f}, {0, 190}, {800, 120}), "PAUSED", {.size = 80.0f});
    // The pause panel also receives the gameplay panel, which is why that one is built first.
    buildPausePanel(s, *h.pauseMenu, play);

    h.win = resultScreen(s, c, h.winScreen, "Win", "YOU ESCAPED", Color(0.85f, 0.8f, 0.6f, 1.0f),
                         Color(0.75f, 0.65f, 0.35f, 1.0f));
    h.dead = resultScreen(s, c, h.deadScreen, "Dead", "YOU DIED", Color(0.75f, 0.08f, 0.06f, 1.0f),
                          Color(0.55f, 0.08f, 0.06f, 1.0f));
    hidden(*h.winScreen);
    hidden(*h.deadScreen);

    // The coin total, its doubling and the way out: every leave banks once.
    GameObject& bankObject = s.createObject("ResultCoins");
    // Needs the coin labels of both screens, so it comes after them. GamePlayUI receives the same
    // two labels through wire.
    h.bank = &bankObject.addComponent<CoinsCollectedManager>([&](CoinsCollectedManager& b) {
        b.coinTextWinScreen = Ref<Label>(h.win.coins);
        b.coinTextLosseScreen = Ref<Label>(h.dead.coins);
    });
    // The button handlers outlive this function, so they capture this reference by value rather
    // than the local h, and test it on each click in case the component is gone.
    Ref<CoinsCollectedManager> bank(h.bank);
    Runtime* rt = &s.runtime();
    // Replays the level it stands in.
    const int level = s.buildIndex();
    // The result is passed as a pointer so that doubleButton is stored in h itself and not in a
    // copy.
    for (auto [screen, result, prefix] :
         {std::tuple{h.winScreen, &h.win, "Win"}, std::tuple{h.deadScreen, &h.dead, "Dead"}})
    {
        Transform& t = screen->transform();
        result->doubleButton =
            &button(s, std::string(prefix) + "DoubleCoins", t, at({0.5f, 0}, {0, 250}, {420, 80}), "DOUBLE COINS",
                    [bank] {
                        if (bank)
                            bank->CoinsDoubleRewardVideo();
                    })
                 .gameObject();
        // Coins are collected before the load, while the bank of this level still exists.
        button(s, std::string(prefix) + "Replay", t, at({0.5f, 0}, {-230, 130}, {420, 90}), "PLAY AGAIN",
               [bank, rt, level] {
                   if (bank)
                       bank->CollectCoins();
                   SceneFlow::LoadScene(*rt, level);
               });
        // The menu's index is looked up on the click, not when the interface is built; the replay
        // index above is fixed at build time.
        button(s, std::string(prefix) + "Menu", t, at({0.5f, 0}, {230, 130}, {420, 90}), "MENU", [bank, rt] {
            if (bank)
                bank->CollectCoins();
            SceneFlow::LoadScene(*rt, SceneFlow::MenuIndex(*rt));
        });
    }
    // Set only now because the loop above creates the buttons.
    h.bank->rewardDoubleCoinWin = Ref<GameObject>(h.win.doubleButton);
    h.bank->rewardDoubleCoinDead = Ref<GameObject>(h.dead.doubleButton);
    return h;
}

// Passes on only what GamePlayUI shows. The flash and effect overlays, the speed-up icon, the
// pause menu and the bank are not bound here, so the caller must connect them where they are
// needed.
void LevelHud::wire(GamePlayUI& hud) const
{
    hud.countDocText = Ref<Label>(docCounter);
    hud.countCoinText = Ref<Label>(coinCounter);
    hud.gamePlayUI = Ref<GameObject>(gamePlayPanel);
    hud.deadScreenUI = Ref<GameObject>(deadScreen);
    hud.timerDeadUI = Ref<Label>(dead.timer);
    hud.coinCounterDeadText = Ref<Label>(dead.coins);
    hud.docCounterDeadText = Ref<Label>(dead.docs);
    hud.progressDeadCount = Ref<Label>(dead.percent);
    hud.winScreenUI = Ref<GameObject>(winScreen);
    hud.timerWinUI = Ref<Label>(win.timer);
    hud.coinCounterWinText = Ref<Label>(win.coins);
    hud.docCounterWinText = Ref<Label>(win.docs);
    hud.progressWinCount = Ref<Label>(win.percent);
    hud.timerText = Ref<Label>(timerText);
    hud.progressSliderDeadScreen = Ref<Slider>(dead.bar);
    hud.progressSliderWinScreen = Ref<Slider>(win.bar);
}

} // namespace hf

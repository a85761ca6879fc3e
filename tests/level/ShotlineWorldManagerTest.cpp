/*
 * Checks the intro of a level: cameras tour the scene until the player presses start, then a
 * countdown leads into play. The tour is built into a LevelFixture that has not been started, so
 * the referee waits while the manager switches shots. TurnOffSceneTour() ends the tour, whether
 * called directly or through a click on the start control. After the countdown the manager starts
 * the game, the stopwatch and the music, and later removes itself.
 */
#include "LevelFixture.h"

#include "content/TourTemplate.h"
#include "level/ShotlineWorldManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/ScriptedClick.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace hf;
using namespace hf::test;

namespace
{

// In frames of 1/60 s, a shot lasts 60 and the countdown 150. The frame counts in the tests follow
// from these two values.
constexpr float kDwell = 1.0f;
constexpr float kCountdown = 2.5f;

// A level waiting at its intro: three tour cameras, two documents, three coins.
struct TourFixture
{
    // Declared before `level`, because the level's builder fills it in, and so it also outlives
    // the level on destruction.
    TourObjects tour;
    GameObject* controls = nullptr;
    std::unique_ptr<LevelFixture> level;

    TourFixture()
    {
        // The builder runs inside the LevelFixture constructor, while `level` is still null, so it
        // has to work through `f`. The false at the end keeps the game from being marked as
        // started.
        level = std::make_unique<LevelFixture>(
            [this](LevelFixture& f) {
                f.doc("Doc1", {5, 0, 0});
                f.doc("Doc2", {-5, 0, 0});
                for (int i = 0; i < 3; ++i)
                    f.coin("Coin" + std::to_string(i), {float(i) * 2.0f, 0, 8});
                controls = &f.object("PlayerUI");
                TourSetup setup;
                setup.shots = {{{0, 5, -10}, {0, 0, 0}}, {{10, 5, 0}, {0, 0, 0}}, {{-10, 5, 0}, {0, 0, 0}}};
                setup.dwellSeconds = kDwell;
                setup.countdownSeconds = kCountdown;
                // Looked up by name because the fixture keeps no pointer to this panel. build()
                // has already made it.
                setup.gameplayUI = Ref<GameObject>(f.scene->find("GamePlayPanel"));
                setup.playerUI = Ref<GameObject>(controls);
                setup.gameTimer = Ref<StopwatchTimer>(f.timer);
                tour = buildTour(*f.scene, setup);
            },
            false);
    }
    ShotlineWorldManager& manager() { return *tour.manager; }
    // Index of the one tour camera shown, -1 for none, -2 for several.
    int shownShot() const
    {
        int shown = -1;
        // The first active camera replaces -1 with its index, and a second one turns that into -2.
        // Further ones leave it at -2, since it is no longer -1.
        for (size_t i = 0; i < tour.shots.size(); ++i)
            if (tour.shots[i]->activeSelf())
                shown = shown == -1 ? int(i) : -2;
        return shown;
    }
    void seconds(float s) { level->seconds(s); }
    void frame() { level->frame(); }
};

} // namespace

TEST(ShotlineWorldManager, ToursTheCamerasInOrderEachForTheClipLength)
{
    TourFixture t;
    std::vector<int> order;
    // Five seconds at one second a shot show five shots, so the tour has to wrap round after its
    // third camera.
    for (int i = 0; i < 60 * 5; ++i)
    {
        t.frame();
        const int shown = t.shownShot();
        ASSERT_NE(shown, -2) << "two tour cameras at once";
        // Notes only changes, so a camera shown for 60 frames gives one entry, and frames with no
        // camera shown are passed over.
        if (shown >= 0 && (order.empty() || order.back() != shown))
            order.push_back(shown);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_FALSE(t.level->gm->isGameStart);
    EXPECT_TRUE(t.tour.startPanel->activeSelf());
    EXPECT_FALSE(t.level->timer->isRunning());
}

TEST(ShotlineWorldManager, TheStartPanelShowsTheLevelsCounts)
{
    TourFixture t;
    t.frame();
    t.frame();
    // The totals match what TourFixture places: two documents and three coins.
    EXPECT_EQ(t.tour.docText->text(), "2");
    EXPECT_EQ(t.tour.coinText->text(), "3");
}

TEST(ShotlineWorldManager, StartMidDwellEndsTheTourAndPlayBeginsAfterTheCountdown)
{
    TourFixture t;
    t.seconds(2.5f); // halfway through the third shot
    ASSERT_EQ(t.shownShot(), 2);
    t.manager().TurnOffSceneTour();
    // These checks come before any frame: the call itself switches the cameras, the panel and the
    // intro music off. The cameras are expected to be destroyed only after the next frame.
    EXPECT_EQ(t.shownShot(), -1);
    EXPECT_FALSE(t.tour.tourCamera->activeSelf());
    EXPECT_TRUE(t.tour.countdown->activeSelf());
    EXPECT_FALSE(t.tour.startPanel->activeSelf());
    EXPECT_FALSE(t.tour.introMusic->activeSelf());
    t.frame();
    EXPECT_TRUE(t.level->scene->findObjectsOfType<VirtualCamera>(true).empty()) << "tour cameras destroyed";

    // One frame short of the countdown: still waiting.
    t.level->frames(int(kCountdown * 60.0f) - 2);
    // One frame above plus 150 - 2 = 148 makes 149, just under the countdown's 150.
    EXPECT_FALSE(t.level->gm->isGameStart);
    EXPECT_FALSE(t.controls->activeSelf());
    // Brings the total to 151, so a start on either the 150th or the 151st frame is accepted.
    t.level->frames(2);
    EXPECT_TRUE(t.level->gm->isGameStart);
    EXPECT_FALSE(t.tour.countdown->activeSelf());
    EXPECT_TRUE(t.controls->activeSelf());
    EXPECT_TRUE(t.level->scene->find("GamePlayPanel")->activeSelf());
    EXPECT_TRUE(t.tour.music->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(t.tour.music->volume(), 0.7f);
    EXPECT_FLOAT_EQ(t.tour.ambience->volume(), 0.5f);
    // The stopwatch counts play only: zero at the start, whatever the tour took.
    EXPECT_TRUE(t.level->timer->isRunning());
    // Less than two frames of time, which rules out a stopwatch that also ran through the tour or
    // the countdown.
    EXPECT_LT(t.level->timer->elapsed(), 1.0f / 30.0f);

    // The manager removes itself three seconds later; pressing again does nothing.
    t.manager().TurnOffSceneTour();
    t.seconds(3.1f);
    EXPECT_EQ(t.level->scene->findObjectOfType<ShotlineWorldManager>(true), nullptr);
}

TEST(ShotlineWorldManager, HidingAndShowingThePanelOnlyTogglesItTheShowControlAndTheMusic)
{
    TourFixture t;
    t.frame();
    AudioSource& intro = *t.tour.introMusic->getComponent<AudioSource>();
    // Repeated three times so that a state left behind by one round would show up in the next.
    for (int i = 0; i < 3; ++i)
    {
        t.manager().HideStartUI();
        EXPECT_FALSE(t.tour.startPanel->activeSelf());
        EXPECT_TRUE(t.tour.showButton->activeSelf());
        // The intro music is loud while the panel is hidden and drops to 0.15 when it is shown.
        // Only the volume changes; the music object stays active.
        EXPECT_FLOAT_EQ(intro.volume(), 0.7f);
        t.manager().ShowStartUI();
        EXPECT_TRUE(t.tour.startPanel->activeSelf());
        EXPECT_FALSE(t.tour.showButton->activeSelf());
        EXPECT_FLOAT_EQ(intro.volume(), 0.15f);
    }
    EXPECT_TRUE(t.manager().isTouring());
    EXPECT_TRUE(t.tour.introMusic->activeSelf());
}

TEST(ShotlineWorldManager, AClickOnTheStartControlEndsTheTour)
{
    TourFixture t;
    // The input has to be installed before a click can be scripted, because the click is pushed
    // through it.
    Input& input = installInput(t.level->rt);
    t.seconds(0.5f);
    pushScriptedClick(t.level->rt, input, "StartButton");
    t.frame();
    t.frame();
    EXPECT_FALSE(t.manager().isTouring());
    EXPECT_TRUE(t.manager().isCountingDown());
    // The countdown began within the two frames above, so running its full length from here is
    // enough to finish it.
    t.seconds(kCountdown);
    EXPECT_TRUE(t.level->gm->isGameStart);
}

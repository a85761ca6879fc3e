// The tutorial as a player meets it: the runner replaying the input scripts
// of tests/scripts frame by frame, and the executable's dump.
#include "app/App.h"
#include "app/TempDir.h"
#include "enemy/NPC_Behave.h"
#include "frontend/BuildIndex.h"
#include "level/GameManager.h"
#include "level/ShotlineWorldManager.h"
#include "platform/animation/AnimationClip.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <sys/wait.h>

namespace hf::test
{
namespace
{

// Both parts are string literals joined at compile time, so HF_TEST_ASSET_DIR has to be a literal
// macro.
const std::string kScripts = HF_TEST_ASSET_DIR "/../tests/scripts/";
constexpr double kFrame = Application::headlessFrameTime;

// Runs the whole application inside the test process, one frame per step. A test calls start
// first, since the other helpers reach the scene through the running app; it then chains until
// calls, each carrying on from the frame where the last one stopped.
class TutorialScript : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The pointer is still null if a test ends before start has created the application.
        if (app)
            app->finish();
    }

    // The fixed seed and the temporary data directory keep a run independent of earlier ones. The
    // seconds argument limits the run, and so also how long until can wait.
    void start(const std::string& script, double seconds)
    {
        CommandLine c;
        c.headless = true;
        c.scene = std::to_string(BuildIndex::Tutorial);
        c.seed = 1;
        c.seconds = seconds;
        c.dataDir = dir.file("data");
        c.inputScript = kScripts + script;
        app = std::make_unique<Application>(std::move(c), out);
        ASSERT_TRUE(app->start()) << app->failure();
    }
    double now() const { return app->runtime()->clock().unscaledTimeAsDouble(); }
    Scene& scene() const { return *app->runtime()->scenes().activeScene(); }
    // Returns null for a missing object instead of failing, so shown and text can be polled on
    // every frame.
    GameObject* named(const std::string& name) const
    {
        for (auto& o : scene().objects())
            if (o->alive() && o->name() == name)
                return o.get();
        return nullptr;
    }
    bool shown(const std::string& name) const
    {
        GameObject* o = named(name);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& name) const
    {
        GameObject* o = named(name);
        Label* l = o ? o->getComponent<Label>() : nullptr;
        return l ? l->text() : "(none)";
    }
    GameManager& gm() const { return *GameManager::instance; }
    // Steps frames until `done` holds; the time it first held, or -1.
    double until(const std::function<bool()>& done)
    {
        // Steps before it checks, so at least one frame passes, and a condition that already held
        // is reported one frame later. When the run ends first the result is -1.
        while (app->step())
            if (done())
                return now();
        return -1.0;
    }
    void runToEnd()
    {
        while (app->step())
        {}
    }

    // This and the output stream are declared before the application, which uses both, so they are
    // destroyed after it.
    TempDir dir;
    std::ostringstream out;
    std::unique_ptr<Application> app;
};

TEST_F(TutorialScript, TheStartButtonEndsTheTourAndPlayBeginsAfterTheCountdown)
{
    start("tutorial_start.txt", 6.0);
    auto* tour = scene().findObjectOfType<ShotlineWorldManager>();
    ASSERT_NE(tour, nullptr);
    // The expected wait is read from the animation clip itself, so a clip of another length does
    // not break the test.
    const double countdown = tour->countUIAnimation->length;
    ASSERT_GT(countdown, 0.0);
    EXPECT_TRUE(tour->isTouring());

    const double clicked = until([&] { return !tour->isTouring(); });
    ASSERT_GT(clicked, 0.0);
    // Timings are allowed two frames of slack, as an event is noticed only on a frame boundary.
    EXPECT_NEAR(clicked, 0.5, 2 * kFrame);
    EXPECT_FALSE(shown("StartPanel")) << "the tour's panel stays up";
    EXPECT_FALSE(gm().isGameStart);

    const double started = until([&] { return gm().isGameStart; });
    EXPECT_NEAR(started - clicked, countdown, 2 * kFrame);
    EXPECT_EQ(text("TimerText"), "00:00");
    EXPECT_TRUE(shown("GamePlayPanel"));
    EXPECT_EQ(app->log().errors(), 0);
}

TEST_F(TutorialScript, TheWinRouteFindsEveryDocumentWhileTheEnemyPatrols)
{
    start("tutorial_win.txt", 40.0);
    bool patrolled = false;
    // The patrol flag is sampled on every frame up to the win, because the enemy may be doing
    // something else on the winning frame.
    const double won = until([&] {
        if (NPC_Behave* npc = NPC_Behave::instance.get(); npc && npc->isPatroling)
            patrolled = true;
        return gm().isPlayerWin;
    });
    ASSERT_GT(won, 0.0) << "the route missed a document";
    EXPECT_TRUE(patrolled);
    EXPECT_FALSE(gm().isPlayerDead);
    ASSERT_TRUE(NPC_Behave::instance);
    EXPECT_FALSE(NPC_Behave::instance->isKillPlayer);
    // Plays out the rest of the run, so the win screen has time to appear before it is checked.
    runToEnd();
    EXPECT_TRUE(shown("WinScreen"));
    EXPECT_EQ(text("DocCounter"), std::to_string(gm().docNumber) + "/" + std::to_string(gm().docNumber));
}

TEST_F(TutorialScript, TheLoseRouteIsCaughtThenDiesThenShowsTheDeadScreen)
{
    start("tutorial_lose.txt", 16.0);
    // Three waits follow one another: caught, dead, dead screen. The first is asserted, and a
    // later one that times out fails its time check: caught at 5 s and never dead gives -1 - 5 =
    // -6, nowhere near 0.7.
    const double caught = until([&] { return NPC_Behave::instance && NPC_Behave::instance->isKillPlayer; });
    ASSERT_GT(caught, 0.0) << "the route never met the enemy";
    EXPECT_FALSE(gm().isPlayerDead);
    const double dead = until([&] { return gm().isPlayerDead; });
    EXPECT_NEAR(dead - caught, 0.7, 2 * kFrame);
    EXPECT_FALSE(shown("DeadScreen"));
    const double screen = until([&] { return shown("DeadScreen"); });
    EXPECT_NEAR(screen - dead, GameManager::deadScreenDelay, 2 * kFrame);
    EXPECT_FALSE(gm().isPlayerWin);
}

// The same routes through the built executable, read from its dump.
class TutorialExecutable : public ::testing::Test
{
protected:
    // Goes through the shell, with paths in single quotes so that spaces survive and both output
    // streams sent to files for later reading. Returns the exit code, or -1 if the command did not
    // exit normally.
    int run(const std::string& args)
    {
        const std::string command = "HUSHFALL_ASSET_DIR='" HF_TEST_ASSET_DIR "' '" HF_HUSHFALL_EXE "' " + args + " >'" +
                                    dir.file("stdout") + "' 2>'" + dir.file("stderr") + "'";
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    nlohmann::json dumpAfter(const std::string& script, double seconds)
    {
        // The dump goes to standard output, which run redirects to a file, so the JSON is read
        // back from there. Standard error is kept apart and shown when the exit code is not zero.
        const int code = run("--headless --scene " + std::to_string(BuildIndex::Tutorial) + " --seed 1 --seconds " +
                             std::to_string(seconds) + " --data-dir '" + dir.file("data") + "' --input '" + kScripts +
                             script + "' --dump -");
        EXPECT_EQ(code, 0) << readFile(dir.file("stderr"));
        // With exceptions turned off, malformed output gives a discarded value, which callers must
        // test before indexing into it.
        return nlohmann::json::parse(readFile(dir.file("stdout")), nullptr, false);
    }
    TempDir dir;
};

// The plain route, and the one the front end's acceptance run plays, which
// takes coins before its last document.
TEST_F(TutorialExecutable, TheWinScriptsWin)
{
    struct Route
    {
        const char* script;
        double seconds;
        int coins;
    };
    // Both routes run in one test and share its temporary directory, so the second run uses the
    // same data directory and replaces the first one's output files.
    for (const Route& r : {Route{"tutorial_win.txt", 40.0, 0}, Route{"tutorial_win_coins.txt", 32.0, 4}})
    {
        SCOPED_TRACE(r.script);
        const nlohmann::json dump = dumpAfter(r.script, r.seconds);
        ASSERT_FALSE(dump.is_discarded()) << readFile(dir.file("stdout"));
        const nlohmann::json& state = dump["state"];
        EXPECT_EQ(state["GameManager"]["isPlayerWin"], true);
        EXPECT_EQ(state["GameManager"]["isPlayerDead"], false);
        EXPECT_EQ(state["enemy"]["isKillPlayer"], false);
        EXPECT_EQ(state["GamePlayUI"]["winScreenActive"], true);
        EXPECT_EQ(state["GamePlayUI"]["countDocText"], "4/4");
        // The last document lies at the route's end, against the far wall:
        // every coin counted was taken before it.
        EXPECT_EQ(state["GamePlayUI"]["collectedCoinNum"], r.coins);
        EXPECT_EQ(dump["log"]["errors"], 0);
    }
}

TEST_F(TutorialExecutable, TheLoseScriptDies)
{
    const nlohmann::json dump = dumpAfter("tutorial_lose.txt", 16.0);
    ASSERT_FALSE(dump.is_discarded()) << readFile(dir.file("stdout"));
    const nlohmann::json& state = dump["state"];
    // The dump shows only the state at the end of the run, so the order of catch, death and screen
    // is left to the in-process test.
    EXPECT_EQ(state["enemy"]["isKillPlayer"], true);
    EXPECT_EQ(state["GameManager"]["isPlayerDead"], true);
    EXPECT_EQ(state["GamePlayUI"]["deadScreenActive"], true);
}

} // namespace
} // namespace hf::test

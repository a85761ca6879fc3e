// Whole runs of the executable's runner over the front end's scenes.
#include "../app/TempDir.h"
#include "app/App.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <sstream>

namespace hf
{
namespace
{

// Goes up from the asset directory, so the tests directory must lie beside it.
std::string script(const char* name) { return std::string(HF_TEST_ASSET_DIR) + "/../tests/scripts/" + name; }

// Runs the application in this process and returns its state dump. The directory lives as long as
// the Runner, so a second call finds the preferences that the first one stored; that is what makes
// it a restart.
struct Runner
{
    test::TempDir dir;
    std::ostringstream out;

    nlohmann::json operator()(CommandLine c)
    {
        c.headless = true;
        c.dataDir = dir.file("data");
        c.dumpPath = "-";
        // Emptied before each run, since the dump goes to this stream and two JSON documents in a
        // row would not parse as one.
        out.str({});
        Application app(std::move(c), out);
        // An ASSERT cannot be used in a function that returns a value, so after a failed run the
        // parse below is still tried.
        EXPECT_EQ(app.run(), ExitOk) << app.failure();
        return nlohmann::json::parse(out.str());
    }
};

TEST(FrontendRun, AColdStartReachesTheTutorialInFourTaps)
{
    Runner run;
    CommandLine c;
    c.touch = true;
    c.seed = 1;
    c.seconds = 12.0;
    c.inputScript = script("frontend_cold_start.txt");
    const nlohmann::json dump = run(c);
    EXPECT_EQ(dump["scene"]["name"], "Tutorial");
    EXPECT_EQ(dump["state"]["LoadingManager.loadingSceneIndex"], 3);
}

// Every option changed on the menu's screen is found applied after a restart.
TEST(FrontendRun, ChangedOptionsAreAppliedAfterARestart)
{
    Runner run;
    CommandLine first;
    first.scene = "2";
    first.seed = 1;
    first.inputScript = script("frontend_change_options.txt");
    const nlohmann::json changed = run(first);
    const nlohmann::json& prefs = changed["prefs"];
    EXPECT_EQ(prefs["quality"], 0);
    EXPECT_EQ(prefs["effect"], 0);
    EXPECT_EQ(prefs["vibration"], 1);
    EXPECT_EQ(prefs["captions"], 1);
    const float volume = prefs["volume"].get<float>();
    const float sensitivity = prefs["sensitivity"].get<float>();
    EXPECT_GT(volume, 0.2f);
    EXPECT_LT(volume, 0.8f);
    EXPECT_NE(sensitivity, 0.2f);

    CommandLine second;
    second.scene = "2";
    second.frames = 5;
    const nlohmann::json restarted = run(second);
    const nlohmann::json& options = restarted["state"]["OptionManager"];
    EXPECT_EQ(options["qualityLevel"], 0);
    // The stored values run the other way round from the state: effect 0 means effects on, and
    // vibration 1 means vibration off.
    EXPECT_EQ(options["effectsActive"], true);
    EXPECT_EQ(options["isVibrate"], false);
    // Turns the linear volume into decibels: 0.5 would give 20 * log10(0.5), about -6.02. The
    // lower bound of 0.2 checked above keeps the logarithm away from 0.
    EXPECT_NEAR(options["volumeDb"].get<float>(), 20.0f * std::log10(volume), 0.01f);
    EXPECT_FLOAT_EQ(restarted["state"]["MouseLook.xSensOption"].get<float>(), sensitivity);
    EXPECT_EQ(restarted["prefs"], changed["prefs"]) << "a start writes nothing new";
}

} // namespace
} // namespace hf

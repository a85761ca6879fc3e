// The ads and the connection guard through the executable: scripted fill
// rates and network cuts, read back from the log and the state dump.
#include "app/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <sys/wait.h>

namespace hf
{
namespace
{

using test::readFile;
using test::TempDir;

// Keeps the script, the data directory and both output streams of a run in one temporary
// directory, so that run, log and dump agree on the files. A second run in the same test replaces
// the script and the captured output but goes on with the same data directory.
struct AdsRunTest : ::testing::Test
{
    TempDir dir;
    int scene = 3; // the tutorial

    // Runs the scene with the script; returns the exit status.
    int run(const std::string& script, const std::string& options = {})
    {
        const std::string scriptFile = dir.write("script.txt", script);
        // The paths are quoted for the shell, while options goes in bare so that it can hold
        // several arguments or none. Standard output and standard error go to separate files,
        // because log reads the second alone.
        const std::string command =
            std::string("'") + HF_HUSHFALL_EXE + "' --headless --scene " + std::to_string(scene) + " --seed 1 --data-dir '" + dir.file("data") +
            "' --input '" + scriptFile + "' " + options + " >'" + dir.file("out") + "' 2>'" + dir.file("err") + "'";
        const int raw = std::system(command.c_str());
        // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
        // 512. If the shell did not exit normally there is no code to take out, and -1 matches no
        // status the tests expect.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    nlohmann::json dump(const std::string& name) { return nlohmann::json::parse(readFile(dir.file(name))); }
    std::string log() { return readFile(dir.file("err")); }
    static bool active(const nlohmann::json& d, const std::string& path)
    {
        // The first object with the path decides. A path that is not in the dump counts as
        // inactive, so an expectation of false also passes when the object does not exist.
        for (const auto& o : d["objects"])
            if (o["path"] == path)
                return o["active"];
        return false;
    }
};

TEST_F(AdsRunTest, NoFillBacksOffInTheLogThenAnAdShowsAndTheCardIsGranted)
{
    // The times fit the retry waits. With a first load near 0 s and a load delay of 0.2 s, the
    // failures come near 0.2 s and, after the 2 s wait, near 2.4 s, both before the fill rate
    // rises at 3 s. The 4 s wait then ends near 6.4 s and the ad is ready near 6.6 s, just before
    // the click at 7 s. Changing a delay or a wait means moving these times too.
    const std::string script = "0 ad_fill_rate 0\n"
                               "0.5 click StartButton\n"
                               "3 ad_fill_rate 1\n"
                               "7 click RewardSpeedUpCard\n"
                               "7.5 dump " +
                               dir.file("showing.json") +
                               "\n"
                               "13 click TestAdClose\n"
                               "13.5 dump " +
                               dir.file("closed.json") +
                               "\n"
                               "13.5 quit\n";
    ASSERT_EQ(run(script, "--ad-load-delay 0.2"), 0) << log();
    const std::string text = log();
    const size_t two = text.find("RewardAd: load failed (1 in a row); retrying in 2 s");
    const size_t four = text.find("RewardAd: load failed (2 in a row); retrying in 4 s");
    const size_t shown = text.find("test ad network: showing a rewarded ad");
    ASSERT_NE(two, std::string::npos) << text;
    ASSERT_NE(four, std::string::npos) << text;
    ASSERT_NE(shown, std::string::npos) << text;
    // The offsets are those of the first matches in the log, so a smaller one means an earlier
    // message.
    EXPECT_LT(two, four);
    EXPECT_LT(four, shown);

    const nlohmann::json showing = dump("showing.json");
    EXPECT_EQ(showing["state"]["AdTestNetwork"]["showing"], true);
    EXPECT_EQ(showing["state"]["AdTestNetwork"]["showingFormat"], "rewarded");
    EXPECT_TRUE(active(showing, "TestAdCanvas/TestAd"));
    EXPECT_EQ(showing["prefs"]["speedUpCard"], 1) << "the button's grant does not wait for the ad";

    const nlohmann::json closed = dump("closed.json");
    EXPECT_EQ(closed["state"]["AdTestNetwork"]["showing"], false);
    EXPECT_FALSE(active(closed, "TestAdCanvas/TestAd"));
    // The log lines above show that the count had reached 2, so 0 here means that it was cleared
    // after the later success.
    EXPECT_EQ(closed["state"]["RewardAd"]["retryAttempt"], 0);
    for (const std::string& file : {readFile(dir.file("showing.json")), readFile(dir.file("closed.json")), text})
        EXPECT_EQ(file.find("hushfall-test-key"), std::string::npos) << "the SDK key leaked";
}

// The coin shop's video card can be pressed again and again, so it pays
// only for a video that is there to show.
TEST_F(AdsRunTest, TheCoinShopsVideoPaysOnlyWhenAnAdIsReady)
{
    // Must be set before run, which puts the number into the command line.
    scene = 2;
    // The press at 3 s falls while the fill rate is still 0, so no ad can be ready. The one at 8 s
    // comes 4.5 s after the rate went to 1, longer than the 4 s wait that follows a second
    // failure, so a new load has had time to succeed.
    const std::string script = "0 ad_fill_rate 0\n"
                               "0.3 touch_down 0 640 200\n"
                               "0.4 touch_up 0\n"
                               "1.5 click COINSButton\n"
                               "3 click VideoCardButton\n"
                               "3.2 dump " +
                               dir.file("none.json") +
                               "\n"
                               "3.5 ad_fill_rate 1\n"
                               "8 click VideoCardButton\n"
                               "8.2 dump " +
                               dir.file("shown.json") +
                               "\n"
                               "8.2 quit\n";
    ASSERT_EQ(run(script, "--ad-load-delay 0.2"), 0) << log();
    const nlohmann::json none = dump("none.json");
    EXPECT_EQ(none["prefs"]["coins"], 0);
    EXPECT_TRUE(active(none, "MenuCanvas/CoinShopPanel/CoinShopContent/CoinShopArea/NoVideoWarning")) << "a warning instead of coins";
    const nlohmann::json shown = dump("shown.json");
    EXPECT_EQ(shown["state"]["AdTestNetwork"]["showingFormat"], "rewarded");
    // Two presses, one payment: the press at 3 s left the coins at 0 and the one at 8 s brought
    // the whole 50.
    EXPECT_EQ(shown["prefs"]["coins"], 50);
}

TEST_F(AdsRunTest, ANetworkCutShowsThePanelUntilTryAgainWithTheNetworkBack)
{
    // The network is gone from 1 s to 1.5 s. The dump at 2 s is therefore taken with the network
    // back, and a panel still up there shows that the return did not close it.
    const std::string script = "1 network off\n"
                               "1.5 network on\n"
                               "2 dump " +
                               dir.file("lost.json") +
                               "\n"
                               "2.5 click TryAgainButton\n"
                               "3 dump " +
                               dir.file("back.json") +
                               "\n"
                               "3 quit\n";
    ASSERT_EQ(run(script), 0) << log();
    const nlohmann::json lost = dump("lost.json");
    EXPECT_EQ(lost["state"]["ConnectionLostManager"]["panelActive"], true);
    EXPECT_EQ(lost["state"]["ConnectionLostManager"]["warningsPlayed"], 1);
    // The dump is asked for at 2 s and the bound leaves 0.1 s of room; a clock stopped by the
    // panel would have stayed near 1 s.
    EXPECT_GT(lost["time"].get<double>(), 1.9) << "the game goes on behind the panel";
    const nlohmann::json back = dump("back.json");
    EXPECT_EQ(back["state"]["ConnectionLostManager"]["panelActive"], false);
    // Still the one warning from the cut: a successful try again adds none.
    EXPECT_EQ(back["state"]["ConnectionLostManager"]["warningsPlayed"], 1);
}

TEST_F(AdsRunTest, ARunStartedWithoutNetworkOpensOnThePanel)
{
    // The script never touches the network, so the panel can come from the command line option
    // alone.
    ASSERT_EQ(run("0.5 dump " + dir.file("start.json") + "\n0.5 quit\n", "--network off"), 0) << log();
    EXPECT_EQ(dump("start.json")["state"]["ConnectionLostManager"]["panelActive"], true);
}

TEST_F(AdsRunTest, BadNetworkAndFillSettingsStopTheRunWithTheirReason)
{
    // The first two rows fail in the script, whose message carries the file name and the line; the
    // other three fail on the command line, whose message names the option. Both kinds end with
    // exit status 2.
    const struct
    {
        const char* line;
        const char* options;
        const char* reason;
    } cases[] = {
        {"1 network maybe\n", "", "script.txt:1: network needs on or off"},
        {"1 ad_fill_rate 2\n", "", "script.txt:1: ad_fill_rate needs a number from 0 to 1, not '2'"},
        {"1 quit\n", "--network maybe", "--network needs on or off, not 'maybe'"},
        {"1 quit\n", "--ad-fill-rate 1.5", "--ad-fill-rate needs a number from 0 to 1, not '1.5'"},
        {"1 quit\n", "--ad-load-delay -1", "--ad-load-delay needs a number of seconds from 0 to 600, not '-1'"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(run(c.line, c.options), 2) << c.line << c.options;
        // The reason is looked for anywhere in the log, so a directory in front of script.txt does
        // not matter. Each run rewrites the err file, so a reason from an earlier row cannot
        // satisfy a later one.
        EXPECT_NE(log().find(c.reason), std::string::npos) << log();
    }
}

} // namespace
} // namespace hf

/*
 * End-to-end tests of the headless application: they build a CommandLine, run it to its end or
 * step by step, and check the exit code, the failure text and the JSON state dump. The fixture
 * supplies a temporary directory for preferences, scripts and dumps, and a string stream that
 * receives what the application prints. Time is expected to advance by 1/60 s a frame, so seconds
 * in a command line or script translate into exact frame numbers. A separate test pins the text of
 * the scene list.
 */
#include "app/App.h"
#include "app/AppServices.h"
#include "app/SceneList.h"
#include "TempDir.h"

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

#if __has_include("platform/input/Input.h")
#include "platform/input/Input.h"
// Selects which scripted-input test is compiled: delivery to the input service, or the logged drop
// when the build has none.
#define HF_TEST_HAVE_INPUT 1
#else
#define HF_TEST_HAVE_INPUT 0
#endif

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace hf
{
namespace
{

using test::readFile;
using test::TempDir;

class ApplicationTest : public ::testing::Test
{
protected:
    CommandLine headless(std::string scene = "demo")
    {
        CommandLine c;
        c.headless = true;
        c.scene = std::move(scene);
        c.dataDir = dir.file("data");
        return c;
    }

    // Runs to the end; the dump (if any) goes to `out`.
    int run(CommandLine c)
    {
        Application app(std::move(c), out);
        const int code = app.run();
        // The application is destroyed on return, so its message is copied into the fixture for
        // the caller's checks.
        failure = app.failure();
        return code;
    }

    nlohmann::json runAndDump(CommandLine c)
    {
        // "-" sends the dump to the output stream. The stream is emptied first, since text left
        // from an earlier run in the same test would break the parse.
        c.dumpPath = "-";
        out.str({});
        EXPECT_EQ(run(std::move(c)), ExitOk) << failure;
        return nlohmann::json::parse(out.str());
    }

    std::string freshRunText(uint64_t seed, uint64_t frames)
    {
        // Preferences persist in the data directory and show up in the dump, so it is removed to
        // give successive runs the same starting state.
        std::filesystem::remove_all(dir.file("data"));
        CommandLine c = headless();
        c.seed = seed;
        c.frames = frames;
        c.dumpPath = "-";
        out.str({});
        EXPECT_EQ(run(c), ExitOk) << failure;
        return out.str();
    }

    // Finds a dumped object by its full path, or returns null. The pointer refers into the dump
    // passed in, so that must be a named variable that outlives the use.
    static const nlohmann::json* object(const nlohmann::json& dump, const std::string& path)
    {
        for (const auto& o : dump["objects"])
            if (o["path"] == path)
                return &o;
        return nullptr;
    }

    TempDir dir;
    // Shared by all runs within one test: failure is replaced by each run, while out keeps growing
    // until it is cleared.
    std::ostringstream out;
    std::string failure;
};

TEST_F(ApplicationTest, DemoRunIsAPureFunctionOfTheSeed)
{
    const std::string first = freshRunText(42, 45);
    const std::string second = freshRunText(42, 45);
    EXPECT_EQ(first, second);
    // Without this check, a run that ignored its seed would pass too.
    EXPECT_NE(first, freshRunText(43, 45));
}

TEST_F(ApplicationTest, DemoMakesDestroysAndSpinsObjects)
{
    CommandLine c = headless();
    c.seed = 7;
    c.frames = 45; // 0.75 s: three or four crates made, the first ones gone again
    const nlohmann::json dump = runAndDump(c);
    EXPECT_EQ(dump["scene"], (nlohmann::json{{"name", "demo"}, {"index", -1}}));
    EXPECT_EQ(dump["frame"], 45);
    // Compared as text, so the printed form is checked as well: 45 frames / 60 = 0.75, with no
    // trailing rounding digits.
    EXPECT_EQ(dump["time"].dump(), "0.75");

    int crates = 0;
    for (const auto& o : dump["objects"])
    {
        const std::string path = o["path"];
        if (o["tag"] == "Crate")
        {
            ++crates;
            EXPECT_NE(object(dump, path + "/Lid"), nullptr) << path;
        }
    }
    EXPECT_GT(crates, 0);
    EXPECT_LT(crates, 4);

    // 90 degrees a second about y for 0.75 s: the arm has swung from +x
    // toward -z, then -x.
    const nlohmann::json* arm = object(dump, "Spinner/Arm");
    ASSERT_NE(arm, nullptr);
    // 67.5 degrees in radians. With an arm of 1.5 m this gives |x| = 0.574 and |z| = 1.386; the
    // absolute value below leaves the sign of z unchecked.
    const double angle = 0.75 * 90.0 * M_PI / 180.0;
    EXPECT_NEAR((*arm)["position"][0].get<double>(), 1.5 * std::cos(angle), 1e-4);
    EXPECT_NEAR(std::abs((*arm)["position"][2].get<double>()), 1.5 * std::sin(angle), 1e-4);

    // The beacon blinks every 0.5 s: off from 0.5 to 1.0.
    ASSERT_NE(object(dump, "Beacon"), nullptr);
    EXPECT_FALSE((*object(dump, "Beacon"))["active"]);
}

TEST_F(ApplicationTest, StartsInTheLaunchSceneByDefaultOrByIndex)
{
    for (const char* scene : {"", "0", "Launch"})
    {
        CommandLine c = headless(scene);
        // Zero frames still produce a dump, so the scene seen is the one the run starts in, before
        // anything could load another.
        c.frames = 0;
        EXPECT_EQ(runAndDump(c)["scene"], (nlohmann::json{{"name", "Launch"}, {"index", 0}})) << scene;
    }
}

TEST_F(ApplicationTest, EveryLineOfTheSceneListStartsThatScene)
{
    std::istringstream list(formatSceneList(sceneList()));
    std::string index, name;
    // Extraction splits on white space, so this relies on scene names without spaces. The index -1
    // is tried as well and must start demo; a second scene listed with -1 would make that request
    // ambiguous and fail here.
    while (list >> index >> name)
        for (const std::string& asked : {index, name})
        {
            CommandLine c = headless(asked);
            c.frames = 0;
            EXPECT_EQ(runAndDump(c)["scene"]["name"], name) << asked << ": " << failure;
        }
}

TEST_F(ApplicationTest, TheLaunchSceneOpensThenHandsOverToTheMenuThroughTheLoadingScene)
{
    CommandLine c = headless("");
    c.seconds = 5.0; // the opening clip still plays
    EXPECT_EQ(runAndDump(c)["scene"], (nlohmann::json{{"name", "Launch"}, {"index", 0}}));
    // A new run from the launch scene, not a continuation of the first. After 420 frames the
    // loading scene is active, with the menu (index 2) as its target.
    c.seconds = 7.0;
    nlohmann::json dump = runAndDump(c);
    EXPECT_EQ(dump["scene"], (nlohmann::json{{"name", "Loading"}, {"index", 1}}));
    EXPECT_EQ(dump["state"]["LoadingManager.loadingSceneIndex"], 2);
}

TEST_F(ApplicationTest, UnknownSceneStopsBeforeAnyFrame)
{
    // An unknown name, the first index past the last scene (7), and a negative index other than
    // the -1 that demo is listed with.
    for (const char* scene : {"nowhere", "8", "-2"})
    {
        CommandLine c = headless(scene);
        c.frames = 1;
        c.dumpPath = dir.file("never.json");
        EXPECT_EQ(run(c), ExitBadInput);
        EXPECT_EQ(failure, std::string("unknown scene '") + scene + "' (see --list-scenes)");
        EXPECT_FALSE(std::filesystem::exists(dir.file("never.json")));
        // The scene is checked before the data directory is created, so a mistyped name leaves
        // nothing on disk.
        EXPECT_FALSE(std::filesystem::exists(dir.file("data")));
    }
}

TEST_F(ApplicationTest, BadScriptStopsBeforeTheRuntimeIsBuilt)
{
    CommandLine c = headless();
    c.inputScript = dir.write("bad.txt", "0 key_down W\n\n1 fly away\n");
    // Driven through start() instead of run(), so that the application is still there to show that
    // no runtime was made.
    Application app(c, out);
    EXPECT_FALSE(app.start());
    EXPECT_EQ(app.exitCode(), ExitBadInput);
    EXPECT_EQ(app.failure(), dir.file("bad.txt") + ":3: unknown event 'fly'");
    EXPECT_EQ(app.runtime(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir.file("data")));

    // Before, a directory ran as an empty script and a pipe blocked the start.
    std::filesystem::create_directory(dir.file("a-directory"));
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang the
    // test instead of failing it.
    ASSERT_EQ(::mkfifo(dir.file("a-pipe").c_str(), 0600), 0);
    const std::pair<std::string, std::string> unreadable[] = {
        {"missing.txt", "No such file or directory"},
        {"a-directory", "is a directory"},
        {"a-pipe", "is a named pipe"},
    };
    for (const auto& [name, reason] : unreadable)
    {
        c.inputScript = dir.file(name);
        EXPECT_EQ(run(c), ExitBadInput);
        EXPECT_EQ(failure, "cannot read input script '" + dir.file(name) + "': " + reason);
    }
}

TEST_F(ApplicationTest, StopsAtFramesSecondsOrWhicheverComesFirst)
{
    struct Case
    {
        std::optional<uint64_t> frames;
        std::optional<double> seconds;
        int expectedFrames;
    };
    // Empty braces leave a limit unset. With both set the smaller wins: 0.5 s is 30 frames, before
    // 100; 2 s is 120 frames, so 5 comes first.
    const Case cases[] = {
        {0, {}, 0}, {10, {}, 10}, {{}, 1.0, 60}, {{}, 0.0, 0}, {100, 0.5, 30}, {5, 2.0, 5},
    };
    for (const Case& tc : cases)
    {
        CommandLine c = headless();
        c.frames = tc.frames;
        c.seconds = tc.seconds;
        EXPECT_EQ(runAndDump(c)["frame"], tc.expectedFrames);
    }
}

// Before, a scripted run with no limit never ended.
TEST_F(ApplicationTest, AScriptedRunWithNoLimitEndsThreeSecondsAfterTheLastEvent)
{
    const std::string script = dir.write("keys.txt", "0 key_down W\n0.5 key_up W\n");
    struct Case
    {
        std::optional<uint64_t> frames;
        std::optional<double> seconds;
        int expectedFrames;
    };
    // Only the first row relies on the tail after the last event. In the last row 5 s is 300
    // frames, past the 210 of the tail, so a limit in seconds replaces it too.
    const Case cases[] = {
        {{}, {}, 210},  // 0.5 s + 3 s at 60 frames a second
        {300, {}, 300}, // a limit decides, past the tail
        {60, {}, 60},   // or before it
        {{}, 5.0, 300},
    };
    for (const Case& tc : cases)
    {
        CommandLine c = headless();
        c.inputScript = script;
        c.frames = tc.frames;
        c.seconds = tc.seconds;
        EXPECT_EQ(runAndDump(c)["frame"], tc.expectedFrames);
    }
}

TEST_F(ApplicationTest, ScriptActionsActAtTheEndOfTheirFrame)
{
    CommandLine c = headless();
    c.inputScript = dir.write("s.txt", "# timeline\n"
                                       "0 dump " +
                                           dir.file("start.json") +
                                           "\n"
                                           "0.5 key_down W\n"
                                           "0.5 dump " +
                                           dir.file("half.json") +
                                           "\n"
                                           "1 quit\n"
                                           "2 dump " +
                                           dir.file("never.json") + "\n");
    c.dumpPath = dir.file("end.json");
    ASSERT_EQ(run(c), ExitOk) << failure;
    auto frameOf = [&](const char* name) { return nlohmann::json::parse(readFile(dir.file(name)))["frame"]; };
    // No frame ends at time 0, so that dump is taken at the end of frame 1. The others follow from
    // 0.5 * 60 = 30 and 1 * 60 = 60, where the quit ends the run before the dump due at 2 s.
    EXPECT_EQ(frameOf("start.json"), 1);
    EXPECT_EQ(frameOf("half.json"), 30);
    EXPECT_EQ(frameOf("end.json"), 60);
    EXPECT_FALSE(std::filesystem::exists(dir.file("never.json")));
}

TEST_F(ApplicationTest, QuitFromTheRuntimeOrTheDeviceEndsTheRun)
{
    for (int via = 0; via < 2; ++via)
    {
        Application app(headless(), out);
        ASSERT_TRUE(app.start()) << app.failure();
        EXPECT_TRUE(app.step());
        if (via == 0)
            app.runtime()->requestQuit();
        else
            app.runtime()->service<DeviceService>()->quit();
        // The request is made between steps, so the next step must refuse to run: it returns false
        // and the frame count stays at 1.
        EXPECT_FALSE(app.step());
        EXPECT_EQ(app.runtime()->clock().frameCount(), 1u);
        EXPECT_EQ(app.finish(), ExitOk);
    }
}

TEST_F(ApplicationTest, PreferencesLiveInTheDataDirAndAppearInTheDump)
{
    {
        // The inner block destroys this store before the application opens the same directory. The
        // flush puts the value on disk for it to find.
        PreferencesStore seeded;
        ASSERT_TRUE(seeded.open(dir.file("data")));
        seeded.setInt("coins", 250);
        ASSERT_TRUE(seeded.flush());
    }
    Application app(headless(), out);
    ASSERT_TRUE(app.start()) << app.failure();
    auto* prefs = app.runtime()->service<PreferencesService>();
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->getInt("coins"), 250);
    prefs->setFloat("volume", 0.5f);
    app.step();
    // Flushed at the end of the frame, not only at exit.
    EXPECT_FALSE(prefs->isDirty());
    // A second store reads the files while the application is still running, which shows that the
    // value reached the disk before finish(). 0.5 is exact in binary, so plain equality works.
    PreferencesStore reread;
    ASSERT_TRUE(reread.open(dir.file("data")));
    EXPECT_EQ(reread.getFloat("volume"), 0.5f);
    EXPECT_EQ(app.snapshot()["prefs"], (nlohmann::json{{"coins", 250}, {"volume", 0.5}}));
}

#if HF_TEST_HAVE_INPUT
TEST_F(ApplicationTest, ScriptedDeviceEventsReachTheInputServiceInTheirFrame)
{
    CommandLine c = headless();
    // Also covers key names that contain a space and differ in case: the press and the release
    // must reach the same key.
    c.inputScript = dir.write("keys.txt", "0 key_down Left Shift\n"
                                          "0.05 mouse_down right\n"
                                          "0.05 key_up left shift\n");
    Application app(c, out);
    ASSERT_TRUE(app.start()) << app.failure();
    Input* input = app.runtime()->service<Input>();
    ASSERT_NE(input, nullptr);
    std::vector<std::string> seen;
    for (int frame = 1; frame <= 4; ++frame)
    {
        app.step();
        // Entries within a frame follow the order of these checks, not the script's: in frame 3
        // the release is recorded before the mouse button, although the script lists it after.
        if (input->getKeyDown("Left Shift"))
            seen.push_back(std::to_string(frame) + " shift down");
        if (input->getKeyUp("Left Shift"))
            seen.push_back(std::to_string(frame) + " shift up");
        if (input->getMouseButtonDown(1))
            seen.push_back(std::to_string(frame) + " right down");
    }
    // 0.05 s is reached at the start of frame 3 (3/60 = 0.05).
    EXPECT_EQ(seen, (std::vector<std::string>{"1 shift down", "3 shift up", "3 right down"}));
}
#else
TEST_F(ApplicationTest, ScriptedDeviceEventsWithoutAnInputServiceAreDroppedOnce)
{
    CommandLine c = headless();
    c.inputScript = dir.write("keys.txt", "0 key_down W\n0 key_up W\n0.1 quit\n");
    const nlohmann::json dump = runAndDump(c);
    // Two key events are dropped but one log line is expected, and it must not count as an error.
    // The quit is no device event and still ends the run.
    int mentions = 0;
    for (const auto& line : dump["log"]["lines"])
        mentions += line.get<std::string>().find("no input service") != std::string::npos;
    EXPECT_EQ(mentions, 1);
    EXPECT_EQ(dump["log"]["errors"], 0);
}
#endif

// A run whose saves all fail must not pass: it is refused before a frame.
TEST_F(ApplicationTest, ADataDirThatCannotBeUsedIsRefused)
{
    const std::string plain = dir.write("plain-file", "not a directory");
    std::string readOnly = "/sys"; // even root cannot make a file there
    // Permission bits do not stop root from writing, so a read-only directory would be accepted
    // there; other users get one that can be listed and entered but not written.
    if (::geteuid() != 0)
    {
        readOnly = dir.file("read-only");
        std::filesystem::create_directory(readOnly);
        std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    // The first two cases put a regular file where a directory is needed, once as the data
    // directory itself and once as its parent.
    const struct
    {
        std::string dataDir;
        std::string reason;
    } cases[] = {
        {plain, "Not a directory"},
        {plain + "/below", "Not a directory"},
        {readOnly, "Permission denied"},
    };
    for (const auto& k : cases)
    {
        CommandLine c = headless();
        c.dataDir = k.dataDir;
        c.frames = 1;
        c.dumpPath = dir.file("never.json");
        EXPECT_EQ(run(c), ExitBadInput) << k.dataDir;
        EXPECT_EQ(failure, "cannot use the data directory '" + k.dataDir + "': " + k.reason);
        EXPECT_FALSE(std::filesystem::exists(dir.file("never.json")));
    }
}

TEST_F(ApplicationTest, AnOutputThatCannotBeWrittenFailsTheRun)
{
    CommandLine c = headless();
    c.frames = 2;
    // The parent directories do not exist and must not be created. The command line itself is
    // valid, so the result is ExitRunFailed, not ExitBadInput.
    c.dumpPath = dir.file("no/such/dir/end.json");
    EXPECT_EQ(run(c), ExitRunFailed);
    EXPECT_EQ(failure, "cannot write the state dump to '" + c.dumpPath + "': No such file or directory");

    // Now the script alone writes a dump and ends the run. The message gains the script's path and
    // line number, which the final dump's message lacks.
    c.dumpPath.clear();
    c.frames.reset();
    c.inputScript = dir.write("s.txt", "0 dump " + dir.file("no/such/dir/mid.json") + "\n0.05 quit\n");
    EXPECT_EQ(run(c), ExitRunFailed);
    EXPECT_EQ(failure, c.inputScript + ":1: cannot write the state dump to '" + dir.file("no/such/dir/mid.json") +
                           "': No such file or directory");
}

TEST(SceneList, ListsBuildIndicesFirstThenByName)
{
    // Given out of order on purpose. A plain sort by index would put the -1 entries first; they
    // must come last, ordered by name.
    std::vector<SceneInfo> scenes = {{"demo", -1, {}}, {"Level", 3, {}}, {"Launch", 0, {}}, {"sandbox", -1, {}}};
    EXPECT_EQ(formatSceneList(scenes), "0 Launch\n3 Level\n-1 demo\n-1 sandbox\n");
    // Pins the application's real list, so adding, renaming or renumbering a scene means changing
    // this text as well.
    EXPECT_EQ(formatSceneList(sceneList()),
              "0 Launch\n1 Loading\n2 Menu\n3 Tutorial\n4 Sewer\n5 Basement\n6 Maze\n7 Sandbox\n-1 demo\n");
}

} // namespace
} // namespace hf

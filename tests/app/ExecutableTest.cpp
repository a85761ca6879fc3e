// Runs the built hushfall executable as tools do: exit status, standard
// output and standard error.
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

#include <filesystem>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <sys/wait.h>

namespace hf
{
namespace
{

using test::readFile;
using test::TempDir;

// What one run left behind, copied into strings because the next run in the same test overwrites
// the two files.
struct Outcome
{
    // Stays apart from real exit statuses, which lie between 0 and 255; it means that the command
    // did not end by a normal exit.
    int status = -1;
    std::string out;
    std::string err;
};

// Googletest builds a new fixture for each test, so each one gets its own directory for streams,
// data, scripts and dumps.
class ExecutableTest : public ::testing::Test
{
protected:
    // Builds one shell line: variable assignments first, so they hold for this command alone, then
    // the quoted program, the arguments and the redirections. The arguments go in unquoted so that
    // the shell splits them, which is why callers put their own quotes around paths.
    Outcome run(const std::string& args, const std::string& environment = {})
    {
        const std::string command = environment + " '" + HF_HUSHFALL_EXE + "' " + args + " >'" + dir.file("stdout") +
                                    "' 2>'" + dir.file("stderr") + "'";
        const int raw = std::system(command.c_str());
        Outcome o;
        // std::system returns a wait status, not the exit code, so the value has to be unpacked
        // before it can be compared with 0, 1 or 2.
        o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        o.out = readFile(dir.file("stdout"));
        o.err = readFile(dir.file("stderr"));
        return o;
    }
    // The trailing blank lets callers append the next option directly, as in dataDir() + "--dump
    // -".
    std::string dataDir() const { return "--data-dir '" + dir.file("data") + "' "; }
    // Trailing newlines go first, otherwise the last line would be the empty text after them.
    // "a\nb\n" becomes "a\nb" and yields "b"; text without a newline comes back whole, and text of
    // newlines alone comes back empty.
    static std::string lastLine(const std::string& text)
    {
        std::string t = text;
        while (!t.empty() && t.back() == '\n')
            t.pop_back();
        return t.substr(t.rfind('\n') == std::string::npos ? 0 : t.rfind('\n') + 1);
    }

    TempDir dir;
};

TEST_F(ExecutableTest, TwoDemoRunsWithOneSeedGiveTheSameDump)
{
    std::string dumps[2];
    for (int i = 0; i < 2; ++i)
    {
        // Both runs must start without stored data. Preferences are part of the dump, so anything
        // the first run saved could make the second one differ.
        std::filesystem::remove_all(dir.file("data"));
        const std::string dump = dir.file("dump" + std::to_string(i) + ".json");
        const Outcome o = run("--headless --scene demo --frames 90 --seed 1234 " + dataDir() + "--dump '" + dump + "'");
        ASSERT_EQ(o.status, 0) << o.err;
        dumps[i] = readFile(dump);
    }
    // Two empty files would also compare equal, so this rules out a match that proves nothing.
    EXPECT_FALSE(dumps[0].empty());
    EXPECT_EQ(dumps[0], dumps[1]);
}

TEST_F(ExecutableTest, DumpToStandardOutputHasTheKeys)
{
    const Outcome o = run("--headless --scene demo --seconds 0.5 --seed 3 " + dataDir() + "--dump -");
    ASSERT_EQ(o.status, 0) << o.err;
    // Parsing the whole of standard output also proves that nothing else was printed there: a
    // stray log line would make the parse throw.
    const auto dump = nlohmann::json::parse(o.out);
    for (const char* key : {"scene", "frame", "time", "objects", "state", "prefs", "log"})
        EXPECT_TRUE(dump.contains(key)) << key;
    // Half a second at 60 steps a second gives 0.5 * 60 = 30 frames, whatever the speed of the
    // machine.
    EXPECT_EQ(dump["frame"], 30);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("data")));
}

TEST_F(ExecutableTest, RefusalsExitNonZeroWithAOneLineReason)
{
    const std::string script = dir.write("bad.txt", "0 quit\n0.5 key_down Nope\n");
    // Status 2 goes with requests that are refused up front: bad options, an unknown scene, a bad
    // script. Status 1 goes with a dump that could not be written after the run.
    const struct
    {
        std::string args;
        int status;
        std::string reason;
    } cases[] = {
        {"--frames", 2, "hushfall: --frames needs a value"},
        {"--headless --bogus", 2, "hushfall: unknown option '--bogus' (see --help)"},
        {"--headless --frames 1 " + dataDir() + "--scene nowhere", 2,
         "hushfall: unknown scene 'nowhere' (see --list-scenes)"},
        {"--headless " + dataDir() + "--input '" + script + "'", 2, "hushfall: " + script + ":2: unknown key 'Nope'"},
        {"--headless --frames 1 " + dataDir() + "--dump '" + dir.file("no/dir/x.json") + "'", 1,
         "hushfall: cannot write the state dump to '" + dir.file("no/dir/x.json") + "': No such file or directory"},
        // Before, the clean-up's error code replaced the real one: "...: Success".
        {"--headless --frames 1 " + dataDir() + "--dump '" + dir.path().string() + "'", 1,
         "hushfall: cannot write the state dump to '" + dir.path().string() + "': Is a directory"},
    };
    for (const auto& c : cases)
    {
        const Outcome o = run(c.args);
        EXPECT_EQ(o.status, c.status) << c.args;
        // Only the last line is compared, because log output may come before the reason on
        // standard error.
        EXPECT_EQ(lastLine(o.err), c.reason) << c.args;
        EXPECT_TRUE(o.out.empty()) << c.args;
    }
}

TEST_F(ExecutableTest, ScreenshotsFromTheCommandLineAndTheScriptArePngFiles)
{
    // The quit at 0.2 s ends the run before its 30 frames, which would last 0.5 s, so end.png also
    // shows that the final screenshot is taken when a script stops the run early. --frames is
    // still given because --screenshot is refused without it.
    const std::string script = dir.write("shots.txt", "0.1 screenshot " + dir.file("mid.png") + "\n0.2 quit\n");
    // The GL driver leaks a few bytes of its own at exit (in a library it has
    // unloaded, so it cannot be suppressed by name); leak checks of our code
    // are the other tests' business.
    const Outcome o = run("--headless --scene demo --frames 30 " + dataDir() + "--input '" + script +
                              "' --screenshot '" + dir.file("end.png") + "'",
                          "ASAN_OPTIONS=detect_leaks=0");
    // Both the status and the message must match before the test is skipped; any other failure
    // goes on to the assertion below.
    if (o.status == 1 && o.err.find("cannot create an offscreen GL context") != std::string::npos)
        GTEST_SKIP() << "no offscreen GL on this machine";
    ASSERT_EQ(o.status, 0) << o.err;
    // Compares the eight signature bytes that open a PNG file. A missing or short file gives a
    // shorter string and fails without throwing.
    for (const char* name : {"mid.png", "end.png"})
        EXPECT_EQ(readFile(dir.file(name)).substr(0, 8), "\x89PNG\r\n\x1a\n") << name;
}

TEST_F(ExecutableTest, AMalformedLevelLayoutStopsTheRunWithItsPlace)
{
    std::filesystem::create_directories(dir.file("assets/levels"));
    // The temporary stream is closed at the end of this statement, so the layout is on disk before
    // the program starts.
    std::ofstream(dir.file("assets/levels/tutorial.txt")) << "name Broken\nmap\n#P#\n#?#\nend\n";
    Outcome o = run("--headless --frames 5 --scene 3 " + dataDir(), "HUSHFALL_ASSET_DIR='" + dir.file("assets") + "'");
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(lastLine(o.err).find("tutorial.txt:4"), std::string::npos) << o.err;
}

// Before, a window destroyed by another client ended the process with an X
// error (BadDrawable): no dump, no flushed store.
TEST_F(ExecutableTest, ClosingTheWindowFromTheWindowSystemEndsTheRunCleanly)
{
#ifndef HF_CLOSE_WINDOW_EXE
    GTEST_SKIP() << "built without X11";
#else
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xvfb-run for a display of its own";
    // Two ways for the window to go away, passed to the helper by name; each one must end in a
    // normal exit with a dump.
    for (const std::string how : {"delete", "destroy"})
    {
        SCOPED_TRACE(how);
        const std::string dump = dir.file(how + ".json");
        // The game in the background; the helper closes its window once it
        // shows. --seconds only bounds a run whose close went unnoticed.
        const std::string script = dir.write(
            how + ".sh", "'" + std::string(HF_HUSHFALL_EXE) + "' --scene demo --seconds 20 --width 320 --height 200 " +
                             dataDir() + "--dump '" + dump + "' & game=$!\n'" + HF_CLOSE_WINDOW_EXE + "' " + how +
                             " Hushfall\nwait $game\n");
        const std::string command =
            "xvfb-run -a sh '" + script + "' >'" + dir.file("stdout") + "' 2>'" + dir.file("stderr") + "'";
        // The script ends with "wait $game", so the status seen here is the game's own and not
        // that of the helper that closed the window.
        const int raw = std::system(command.c_str());
        const std::string err = readFile(dir.file("stderr"));
        ASSERT_TRUE(WIFEXITED(raw)) << err;
        if (err.find("cannot open the window") != std::string::npos)
            GTEST_SKIP() << "no window under Xvfb here";
        EXPECT_EQ(WEXITSTATUS(raw), 0) << err;
        EXPECT_EQ(err.find("X Error"), std::string::npos) << err;
        const std::string text = readFile(dump);
        ASSERT_FALSE(text.empty()) << err;
        // A run that missed the close would stop at its 20 second limit, still exit with 0 and
        // still write a dump. The time in the dump tells the two apart.
        EXPECT_LT(nlohmann::json::parse(text)["time"].get<double>(), 15.0) << "the close was not noticed";
    }
#endif
}

TEST_F(ExecutableTest, ListsScenesAndHelp)
{
    Outcome o = run("--list-scenes");
    EXPECT_EQ(o.status, 0);
    // The indices are part of the interface: other tests choose the tutorial as scene 3. The demo
    // scene is listed last, with index -1.
    EXPECT_EQ(o.out, "0 Launch\n1 Loading\n2 Menu\n3 Tutorial\n4 Sewer\n5 Basement\n6 Maze\n7 Sandbox\n-1 demo\n");
    o = run("--help");
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(o.out.find("--input FILE"), std::string::npos);
}

} // namespace
} // namespace hf

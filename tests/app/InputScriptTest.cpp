/*
 * Checks the way of an input script from text to timed events. parseInputScript gives either the
 * events in file order or one string with file name, line and reason, and loadInputScript does the
 * same for a file on disk. Key names are resolved by a function passed in, here sdlKeyName.
 * InputScriptPlayer then takes the parsed script and hands out the events that have come due as
 * time moves forward.
 */
#include "platform/core/InputScript.h"
#include "platform/input/SdlKeyNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace hf
{
namespace
{

// Unwraps a script of exactly one event. On an error or another count it records a failure and
// returns a default event, so the caller's loop goes on to the next row. The event is returned by
// value because callers pass a temporary result, into which a reference would dangle.
ScriptEvent only(const InputScriptResult& r)
{
    ScriptEvent none;
    if (auto* error = std::get_if<std::string>(&r))
    {
        ADD_FAILURE() << *error;
        return none;
    }
    const auto& events = std::get<InputScript>(r).events;
    if (events.size() != 1)
    {
        ADD_FAILURE() << events.size() << " events";
        return none;
    }
    return events[0];
}

struct GoodLine
{
    const char* line;
    double time;
    ScriptAction action;
    // Compared for input actions only; the dump, screenshot and quit rows put KeyDown here to fill
    // the column.
    InputEventType type;
    std::string key; // key, click path or file
    // These are compared for all input rows, so the zero defaults also check that an event leaves
    // the fields it does not use at zero.
    int button = 0, id = 0;
    float x = 0, y = 0;
};

TEST(InputScript, ParsesEveryEvent)
{
    using T = InputEventType;
    using A = ScriptAction;
    // Key names match in any case and come back in one spelling: "left shift" gives "Left Shift".
    // A '#' normally starts a comment, but straight after key_down it is the key itself, so
    // "key_down # # the hash key" gives "#" and drops the rest. Names, paths and file names may
    // contain blanks, and tabs separate words as blanks do.
    const GoodLine cases[] = {
        {"0 key_down W", 0, A::Input, T::KeyDown, "W"},
        {"0.5 key_up w", 0.5, A::Input, T::KeyUp, "W"},
        {"1 key_down Left Shift", 1, A::Input, T::KeyDown, "Left Shift"},
        {"1 key_down left shift   # run", 1, A::Input, T::KeyDown, "Left Shift"},
        {"1 key_down Space", 1, A::Input, T::KeyDown, "Space"},
        {"1 key_down escape", 1, A::Input, T::KeyDown, "Escape"},
        {"1 key_down #", 1, A::Input, T::KeyDown, "#"},
        {"1 key_down # # the hash key", 1, A::Input, T::KeyDown, "#"},
        {"\t2\tmouse_move  12 -4.5 ", 2, A::Input, T::MouseMove, "", 0, 0, 12, -4.5f},
        {"2 mouse_down left", 2, A::Input, T::MouseDown, "", 0},
        {"2 mouse_down right", 2, A::Input, T::MouseDown, "", 1},
        {"2 mouse_up 2", 2, A::Input, T::MouseUp, "", 2},
        {"3 touch_down 0 100 200", 3, A::Input, T::TouchDown, "", 0, 0, 100, 200},
        {"3 touch_move 7 1.5 2.5 # drag", 3, A::Input, T::TouchMove, "", 0, 7, 1.5f, 2.5f},
        {"3 touch_up 7", 3, A::Input, T::TouchUp, "", 0, 7},
        {"4 click Canvas/Play Button", 4, A::Input, T::Click, "Canvas/Play Button"},
        {"5 dump out/state one.json # mid-run", 5, A::Dump, T::KeyDown, "out/state one.json"},
        {"5 screenshot shot.png", 5, A::Screenshot, T::KeyDown, "shot.png"},
        {"6 quit", 6, A::Quit, T::KeyDown, ""},
        {"6 quit # bye", 6, A::Quit, T::KeyDown, ""},
        {"1e1 quit", 10, A::Quit, T::KeyDown, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        const ScriptEvent e = only(parseInputScript(c.line, "s.txt", sdlKeyName));
        EXPECT_EQ(e.time, c.time);
        EXPECT_EQ(e.line, 1);
        EXPECT_EQ(e.action, c.action);
        // The key column has two meanings: the key or click path for input events, and the file
        // for the others. For quit it is empty, so the event must carry no file.
        if (c.action == A::Input)
        {
            EXPECT_EQ(e.input.type, c.type);
            EXPECT_EQ(e.input.key, c.key);
            EXPECT_EQ(e.input.button, c.button);
            EXPECT_EQ(e.input.id, c.id);
            EXPECT_EQ(e.input.x, c.x);
            EXPECT_EQ(e.input.y, c.y);
        }
        else
            EXPECT_EQ(e.file, c.key);
    }
}

TEST(InputScript, ReportsFileLineAndReason)
{
    using namespace std::string_literals;
    // The s suffix on two rows keeps the text after the NUL byte. Without it the string would end
    // there, "1 key_down W" would be left, and that is a valid line. The range rows use numbers
    // that a double can hold but a float cannot, whose largest value is about 3.4e38: 1e39 is
    // refused as out of range, not as malformed.
    const std::pair<std::string, std::string> cases[] = {
        {"0 jump", "s.txt:1: unknown event 'jump'"},
        {"soon key_down W", "s.txt:1: time 'soon' is not a number"},
        {"-1 quit", "s.txt:1: time -1 is negative"},
        {"nan quit", "s.txt:1: time 'nan' is not a number"},
        {"inf quit", "s.txt:1: time 'inf' is not a number"},
        {"1", "s.txt:1: missing event after the time"},
        {"1 # nothing", "s.txt:1: missing event after the time"},
        {"1 key_down", "s.txt:1: key_down needs a key name"},
        {"1 key_up   # comment only", "s.txt:1: key_up needs a key name"},
        {"1 key_down Left Shfit", "s.txt:1: unknown key 'Left Shfit'"},
        {"1 mouse_move 1", "s.txt:1: mouse_move needs 2 arguments (DX DY), got 1"},
        {"1 mouse_move 1 2 3", "s.txt:1: mouse_move needs 2 arguments (DX DY), got 3"},
        {"1 mouse_move a 2", "s.txt:1: DX 'a' is not a number"},
        {"1 mouse_move 1 2px", "s.txt:1: DY '2px' is not a number"},
        {"1 mouse_down", "s.txt:1: mouse_down needs 1 argument (BUTTON), got 0"},
        {"1 mouse_down side", "s.txt:1: unknown mouse button 'side' (left, right, middle or 0, 1, 2)"},
        {"1 mouse_up left right", "s.txt:1: mouse_up needs 1 argument (BUTTON), got 2"},
        {"1 touch_down 0 1", "s.txt:1: touch_down needs 3 arguments (ID X Y), got 2"},
        {"1 touch_down -1 1 2", "s.txt:1: touch id '-1' is not a whole number of at least 0"},
        {"1 touch_move 1.5 1 2", "s.txt:1: touch id '1.5' is not a whole number of at least 0"},
        {"1 touch_move 0 x 2", "s.txt:1: X 'x' is not a number"},
        {"1 touch_up", "s.txt:1: touch_up needs 1 argument (ID), got 0"},
        {"1 touch_up 0 5", "s.txt:1: touch_up needs 1 argument (ID), got 2"},
        {"1 click", "s.txt:1: click needs an object name or path"},
        {"1 dump # no file", "s.txt:1: dump needs a file name"},
        {"1 screenshot", "s.txt:1: screenshot needs a file name"},
        {"1 quit now", "s.txt:1: quit needs 0 arguments, got 1"},
        // Past a float: before, these became infinities and the view NaN.
        {"1 mouse_move 1e39 0", "s.txt:1: DX '1e39' is out of range"},
        {"1 mouse_move 0 -3.5e38", "s.txt:1: DY '-3.5e38' is out of range"},
        {"1 touch_down 0 1 1e300", "s.txt:1: Y '1e300' is out of range"},
        // Before, the NUL cut the name and "W" was pressed.
        {"1 key_down W\0X"s, "s.txt:1: the key name contains the control byte 0x00"},
        {"1 key_down Left\x01Shift", "s.txt:1: the key name contains the control byte 0x01"},
        {"1 click Canvas/\x1b[2JPlay", "s.txt:1: the object path contains the control byte 0x1b"},
        {"1 dump out\0.json"s, "s.txt:1: the file name contains the control byte 0x00"},
    };
    for (const auto& [line, reason] : cases)
    {
        auto r = parseInputScript(line, "s.txt", sdlKeyName);
        // Stops at the first line that is wrongly accepted, since std::get for the string would
        // throw on a parsed script.
        ASSERT_TRUE(std::holds_alternative<std::string>(r)) << line;
        EXPECT_EQ(std::get<std::string>(r), reason);
    }
}

TEST(InputScript, CountsLinesAndStopsAtTheFirstBadOne)
{
    const char* text = "# a script\n"
                       "\n"
                       "0.0 key_down W\r\n"
                       "   # indented comment\n"
                       "1.0 key_up W\n"
                       "0.5 quit\n"
                       "0.1 nonsense\n";
    auto r = parseInputScript(text, "walk.txt", sdlKeyName);
    ASSERT_TRUE(std::holds_alternative<std::string>(r));
    EXPECT_EQ(std::get<std::string>(r),
              "walk.txt:6: time 0.5 is before the previous event's time 1 (times must not decrease)");
}

// Times may repeat but not go back. File order then decides, which is what keeps a press ahead of
// its release when both carry the same time.
TEST(InputScript, EqualTimesKeepFileOrder)
{
    auto r = parseInputScript("1 key_down A\n1 key_down B\n1 quit\n", "s.txt", sdlKeyName);
    ASSERT_TRUE(std::holds_alternative<InputScript>(r));
    const auto& events = std::get<InputScript>(r).events;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].input.key, "A");
    EXPECT_EQ(events[1].input.key, "B");
    EXPECT_EQ(events[2].action, ScriptAction::Quit);
    EXPECT_EQ(events[2].line, 3);
}

TEST(InputScript, MissingFileIsAnError)
{
    auto r = loadInputScript("/nonexistent/dir/script.txt", sdlKeyName);
    ASSERT_TRUE(std::holds_alternative<std::string>(r));
    // A file that cannot be read has no line to point to, so this reason names the path and the
    // system's error instead of the usual file and line prefix.
    EXPECT_EQ(std::get<std::string>(r),
              "cannot read input script '/nonexistent/dir/script.txt': No such file or directory");
}

TEST(InputScript, ErrorsFromAFileNameIt)
{
    const auto path = std::filesystem::temp_directory_path() / "hf_app_bad_script.txt";
    std::ofstream(path) << "0 key_down W\n0 wiggle\n";
    auto r = loadInputScript(path.string(), sdlKeyName);
    // Removed before the assertions, so that a failing one does not leave the file in the shared
    // temporary directory.
    std::filesystem::remove(path);
    ASSERT_TRUE(std::holds_alternative<std::string>(r));
    EXPECT_EQ(std::get<std::string>(r), path.string() + ":2: unknown event 'wiggle'");
}

TEST(InputScriptPlayer, HandsOutEventsOnceWhenTheirTimeIsReached)
{
    auto r = parseInputScript("0 key_down A\n0.5 key_down B\n0.5 key_up B\n1 quit\n", "s.txt", sdlKeyName);
    InputScriptPlayer player(std::get<InputScript>(r));
    // Frames of 1/60 s summed: the 30th frame's 0.49999... still reaches 0.5.
    double t = 0;
    std::vector<std::pair<int, size_t>> dueAt; // frame, count
    // Goes on for ten frames after the quit at frame 60, so an event handed out twice would show
    // up as an extra entry.
    for (int frame = 1; frame <= 70; ++frame)
    {
        t += 1.0 / 60.0;
        // Frames without events are left out, which keeps the expected list to the frames where
        // something came due.
        if (size_t n = player.take(t).size())
            dueAt.emplace_back(frame, n);
    }
    // The event at 0 comes with frame 1, since time has already moved on by then. Both events at
    // 0.5 come together at frame 30, and the quit comes at frame 60. A strict comparison with the
    // summed time could deliver them a frame late.
    const std::vector<std::pair<int, size_t>> expected = {{1, 1}, {30, 2}, {60, 1}};
    EXPECT_EQ(dueAt, expected);
    EXPECT_TRUE(player.finished());
}

} // namespace
} // namespace hf

/*
 * Feeds argument lists to parseCommandLine and checks both halves of its result, a variant that
 * holds either the filled CommandLine or a reason as text. Two tables drive this: one pairs
 * arguments with a predicate on the parsed options, the other pairs them with the exact refusal.
 * Both go through a helper that passes the options without a program name. The last test uses the
 * argc/argv form instead, where the program name comes first.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace hf
{
namespace
{

// Taking the vector by value lets a test pass a braced list, and keeps the storage behind the span
// alive until the call returns.
CommandLineResult parse(std::vector<std::string_view> args)
{
    return parseCommandLine(std::span<const std::string_view>(args));
}

struct GoodCase
{
    std::vector<std::string_view> args;
    // A predicate instead of a whole expected CommandLine, so a row names just the fields it is
    // about and a new option with a default leaves it untouched.
    std::function<bool(const CommandLine&)> holds;
    const char* what;
};

TEST(CommandLine, AcceptsEveryOption)
{
    // Zero and absent must stay apart: "--frames 0" has to compare equal to 0u, which an empty
    // optional does not, while the first row requires frames to be unset. The seed row is 2^64 -
    // 1, the largest value 64 bits hold, so parsing through a signed or floating type would fail
    // it.
    const std::vector<GoodCase> cases = {
        {{},
         [](auto& c) {
             return !c.headless && c.scene.empty() && !c.frames && !c.seconds && c.seed == 0 && c.width == 1280 &&
                    c.height == 720;
         },
         "defaults: window, launch scene, no limit"},
        {{"--headless"}, [](auto& c) { return c.headless; }, "headless"},
        {{"--scene", "demo"}, [](auto& c) { return c.scene == "demo"; }, "scene by name"},
        {{"--scene", "3"}, [](auto& c) { return c.scene == "3"; }, "scene by index stays text"},
        {{"--scene=Main Menu"}, [](auto& c) { return c.scene == "Main Menu"; }, "inline value with a blank"},
        {{"--frames", "0"}, [](auto& c) { return c.frames == 0u; }, "zero frames dumps the loaded state"},
        {{"--frames", "120"}, [](auto& c) { return c.frames == 120u; }, "frames"},
        {{"--seconds", "2.5"}, [](auto& c) { return c.seconds == 2.5; }, "seconds"},
        {{"--seed", "18446744073709551615"}, [](auto& c) { return c.seed == UINT64_MAX; }, "largest seed"},
        {{"--maze-size", "50"}, [](auto& c) { return c.mazeSize == 50; }, "largest maze"},
        {{"--data-dir", "/tmp/x"}, [](auto& c) { return c.dataDir == "/tmp/x"; }, "data dir"},
        {{"--touch", "--list-scenes", "--help", "--fixed-step"},
         [](auto& c) { return c.touch && c.listScenes && c.help && c.fixedStep; },
         "flags"},
        {{"--captions"}, [](auto& c) { return c.captions && !c.touch; }, "captions"},
        {{"--input", "a.txt", "--dump", "-"},
         [](auto& c) { return c.inputScript == "a.txt" && c.dumpPath == "-"; },
         "'-' is a value, not an option"},
        {{"--screenshot", "s.png", "--frames", "3"},
         [](auto& c) { return c.screenshotPath == "s.png"; },
         "screenshot with frames"},
        {{"--width", "640", "--height=480"}, [](auto& c) { return c.width == 640 && c.height == 480; }, "size"},
    };
    for (const auto& tc : cases)
    {
        auto r = parse(tc.args);
        // Has to stop the test on failure, because std::get on the wrong alternative throws. The
        // reason is streamed only when the check fails, which is when the variant holds the
        // string.
        ASSERT_TRUE(std::holds_alternative<CommandLine>(r)) << tc.what << ": " << std::get<std::string>(r);
        EXPECT_TRUE(tc.holds(std::get<CommandLine>(r))) << tc.what;
    }
}

TEST(CommandLine, RefusesBadArgumentsWithOneLineReason)
{
    // The rows sit just outside the limits: 18446744073709551616 is one more than a 64-bit seed
    // can hold, and 0 and 51 enclose the maze range of 1 to 50. The last two depend on a pair of
    // options: a screenshot without --frames and one with zero frames are refused for different
    // reasons. Texts are compared whole, so rewording a message means changing its row.
    const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
        {{"--bogus"}, "unknown option '--bogus' (see --help)"},
        {{"-h"}, "unknown option '-h' (see --help)"},
        {{"demo"}, "unexpected argument 'demo' (see --help)"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-1"}, "--frames needs a whole number of frames, not '-1'"},
        {{"--frames", "10x"}, "--frames needs a whole number of frames, not '10x'"},
        {{"--frames", "1", "--frames", "2"}, "--frames is given twice"},
        {{"--seconds", "-0.5"}, "--seconds needs a number of seconds of at least 0, not '-0.5'"},
        {{"--seconds", "inf"}, "--seconds needs a number of seconds of at least 0, not 'inf'"},
        {{"--seconds", "nan"}, "--seconds needs a number of seconds of at least 0, not 'nan'"},
        {{"--seed", "18446744073709551616"},
         "--seed needs a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
        {{"--seed", "x"}, "--seed needs a whole number from 0 to 18446744073709551615, not 'x'"},
        {{"--maze-size", "0"}, "--maze-size needs a whole number of rooms from 1 to 50, not '0'"},
        {{"--maze-size", "51"}, "--maze-size needs a whole number of rooms from 1 to 50, not '51'"},
        {{"--scene", ""}, "--scene needs a non-empty value"},
        {{"--dump="}, "--dump needs a non-empty value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--width", "0"}, "--width needs a whole number of pixels from 1 to 16384, not '0'"},
        {{"--height", "99999"}, "--height needs a whole number of pixels from 1 to 16384, not '99999'"},
        {{"--screenshot", "s.png"}, "--screenshot needs --frames N"},
        {{"--screenshot", "s.png", "--frames", "0"}, "--screenshot needs at least one frame"},
    };
    for (const auto& [args, reason] : cases)
    {
        auto r = parse(args);
        ASSERT_TRUE(std::holds_alternative<std::string>(r)) << reason;
        EXPECT_EQ(std::get<std::string>(r), reason);
        // Guards the one-line promise by itself, even if a row should one day expect a text with a
        // line break.
        EXPECT_EQ(std::get<std::string>(r).find('\n'), std::string::npos);
    }
}

TEST(CommandLine, ArgvSkipsTheProgramName)
{
    const char* argv[] = {"hushfall", "--headless", "--frames", "5"};
    // The count of 4 includes the program name. If it were parsed too, "hushfall" would be refused
    // as an unexpected argument, just as "demo" is in the table above.
    auto r = parseCommandLine(4, argv);
    ASSERT_TRUE(std::holds_alternative<CommandLine>(r));
    EXPECT_TRUE(std::get<CommandLine>(r).headless);
    EXPECT_EQ(std::get<CommandLine>(r).frames, 5u);
}

} // namespace
} // namespace hf

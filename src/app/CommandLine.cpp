/*
 * Turns the program's arguments into a filled CommandLine, or into a one-line reason for refusing
 * them. A table pairs each option's name with a setter that checks the text and stores it, and the
 * parser walks the arguments from left to right, finds the row and hands it the value. The first
 * error ends the parse, so a half-filled result never reaches the caller. Rules that involve two
 * options are checked once the walk is over, which makes the order of the arguments irrelevant to
 * them. The help text is written by hand beside the table, so a new option or a changed limit has
 * to be entered in both.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

namespace hf
{
namespace
{

// Accepts the text only if from_chars consumes all of it: "12" gives 12, while "12x", "-1", "+1",
// " 1" and the empty text give nothing. A number past 64 bits sets ec and is refused rather than
// wrapped.
std::optional<std::uint64_t> parseUnsigned(std::string_view text)
{
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Reads a finite number of at least 0, with the same whole-text rule as parseUnsigned; "1e3" gives
// 1000. from_chars also accepts "inf" and "nan", and NaN would pass the test for negatives, hence
// isfinite. The share options and the ad delay use it too and add their own upper bounds.
std::optional<double> parseSeconds(std::string_view text)
{
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

// The refusal message in the side setter and its cast to int both depend on this limit, so change
// them together.
constexpr std::uint64_t maxWindowSide = 16384;

// One row of the option table. The name is a view, so it must refer to text that outlives the
// table; the rows use string literals.
struct Option
{
    std::string_view name;
    bool takesValue;
    // Stores the value; returns the reason when it is refused.
    std::function<std::optional<std::string>(CommandLine&, std::string_view)> apply;
};

// An empty string in CommandLine means the option was not given, so "--scene=" is refused here
// instead of silently counting as absent.
std::optional<std::string> needNonEmpty(std::string_view name, std::string_view value)
{
    if (value.empty())
        return std::string(name) + " needs a non-empty value";
    return std::nullopt;
}

// Builds the table from small factories, each of which takes a pointer to the CommandLine field to
// set. The returned setters outlive this call, so they capture the name and field by value;
// capturing by reference would leave them dangling.
std::vector<Option> options()
{
    auto flag = [](bool CommandLine::*field) {
        return [field](CommandLine& c, std::string_view) -> std::optional<std::string> {
            c.*field = true;
            return std::nullopt;
        };
    };
    auto text = [](std::string_view name, std::string CommandLine::*field) {
        return [name, field](CommandLine& c, std::string_view v) -> std::optional<std::string> {
            if (auto e = needNonEmpty(name, v))
                return e;
            c.*field = std::string(v);
            return std::nullopt;
        };
    };
    auto side = [](std::string_view name, int CommandLine::*field) {
        return [name, field](CommandLine& c, std::string_view v) -> std::optional<std::string> {
            auto n = parseUnsigned(v);
            // The range is tested on the 64-bit value, before the cast to int: 4294967297 is
            // refused here, where narrowing first could have turned it into 1.
            if (!n || *n == 0 || *n > maxWindowSide)
                return std::string(name) + " needs a whole number of pixels from 1 to 16384, not '" + std::string(v) +
                       "'";
            c.*field = int(*n);
            return std::nullopt;
        };
    };
    auto share = [](std::string_view name, std::optional<double> CommandLine::*field) {
        return [name, field](CommandLine& c, std::string_view v) -> std::optional<std::string> {
            auto r = parseSeconds(v);
            if (!r || *r > 1)
                return std::string(name) + " needs a number from 0 to 1, not '" + std::string(v) + "'";
            c.*field = *r;
            return std::nullopt;
        };
    };
    return {
        {"--headless", false, flag(&CommandLine::headless)},
        {"--touch", false, flag(&CommandLine::touch)},
        {"--fixed-step", false, flag(&CommandLine::fixedStep)},
        {"--captions", false, flag(&CommandLine::captions)},
        {"--autoplay", false, flag(&CommandLine::autoplay)},
        {"--no-enemy", false, flag(&CommandLine::noEnemy)},
        {"--list-scenes", false, flag(&CommandLine::listScenes)},
        {"--help", false, flag(&CommandLine::help)},
        {"--scene", true, text("--scene", &CommandLine::scene)},
        {"--level", true, text("--level", &CommandLine::levelFile)},
        {"--data-dir", true, text("--data-dir", &CommandLine::dataDir)},
        {"--asset-dir", true, text("--asset-dir", &CommandLine::assetDir)},
        {"--input", true, text("--input", &CommandLine::inputScript)},
        {"--dump", true, text("--dump", &CommandLine::dumpPath)},
        {"--screenshot", true, text("--screenshot", &CommandLine::screenshotPath)},
        {"--width", true, side("--width", &CommandLine::width)},
        {"--height", true, side("--height", &CommandLine::height)},
        {"--frames", true,
         [](CommandLine& c, std::string_view v) -> std::optional<std::string> {
             auto n = parseUnsigned(v);
             if (!n)
                 return "--frames needs a whole number of frames, not '" + std::string(v) + "'";
             // 0 is accepted: the application then stops before its first frame. Only the
             // combination with --screenshot refuses it.
             c.frames = *n;
             return std::nullopt;
         }},
        {"--seconds", true,
         [](CommandLine& c, std::string_view v) -> std::optional<std::string> {
             auto s = parseSeconds(v);
             if (!s)
                 return "--seconds needs a number of seconds of at least 0, not '" + std::string(v) + "'";
             c.seconds = *s;
             return std::nullopt;
         }},
        {"--maze-size", true,
         [](CommandLine& c, std::string_view v) -> std::optional<std::string> {
             auto n = parseUnsigned(v);
             if (!n || *n == 0 || *n > 50)
                 return "--maze-size needs a whole number of rooms from 1 to 50, not '" + std::string(v) + "'";
             c.mazeSize = int(*n);
             return std::nullopt;
         }},
        {"--network", true,
         [](CommandLine& c, std::string_view v) -> std::optional<std::string> {
             if (v != "on" && v != "off")
                 return "--network needs on or off, not '" + std::string(v) + "'";
             // The field is optional, so "off" stays distinct from not given, which a headless run
             // treats as on.
             c.network = v == "on";
             return std::nullopt;
         }},
        {"--ad-fill-rate", true, share("--ad-fill-rate", &CommandLine::adFillRate)},
        {"--ad-display-fail-rate", true, share("--ad-display-fail-rate", &CommandLine::adDisplayFailRate)},
        {"--ad-load-delay", true,
         [](CommandLine& c, std::string_view v) -> std::optional<std::string> {
             auto s = parseSeconds(v);
             if (!s || *s > 600)
                 return "--ad-load-delay needs a number of seconds from 0 to 600, not '" + std::string(v) + "'";
             c.adLoadDelay = *s;
             return std::nullopt;
         }},
        {"--seed", true,
         [](CommandLine& c, std::string_view v) -> std::optional<std::string> {
             auto n = parseUnsigned(v);
             if (!n)
                 return "--seed needs a whole number from 0 to 18446744073709551615, not '" + std::string(v) + "'";
             c.seed = *n;
             return std::nullopt;
         }},
    };
}

// Runs after every argument has been applied, so "--screenshot a.png --frames 5" and the reverse
// order are judged alike.
std::optional<std::string> checkCombination(const CommandLine& c)
{
    if (!c.levelFile.empty() && !c.scene.empty())
        return "--level and --scene both name what to play; give one";
    if (!c.screenshotPath.empty())
    {
        if (!c.frames)
            return "--screenshot needs --frames N";
        if (*c.frames == 0)
            return "--screenshot needs at least one frame";
    }
    return std::nullopt;
}

} // namespace

CommandLineResult parseCommandLine(std::span<const std::string_view> args)
{
    // Built on the first call and kept for later ones. The option pointers and the names held in
    // the seen set below refer into it.
    static const std::vector<Option> table = options();
    CommandLine result;
    std::set<std::string_view> seen;
    for (size_t i = 0; i < args.size(); ++i)
    {
        std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // Only arguments starting with "--" are split, and at the first "=": "--dump=a=b" gives
        // the name "--dump" and the value "a=b", while "a=b" stays whole and is reported as
        // unexpected.
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos)
        {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        const Option* option = nullptr;
        for (const Option& o : table)
            if (o.name == name)
                option = &o;
        if (!option)
        {
            if (arg.starts_with("-"))
                return "unknown option '" + std::string(name) + "' (see --help)";
            return "unexpected argument '" + std::string(arg) + "' (see --help)";
        }
        // Keyed by the table's name, so "--width 800 --width=900" counts as a repeat despite the
        // two spellings.
        if (!seen.insert(option->name).second)
            return std::string(option->name) + " is given twice";
        std::string_view value;
        if (option->takesValue)
        {
            // An inline value wins; otherwise the next argument is consumed whatever it looks
            // like, which is how "--dump -" gets its dash. The increment keeps the loop from
            // reading that argument as an option.
            if (inlineValue)
                value = *inlineValue;
            else if (i + 1 < args.size())
                value = args[++i];
            else
                return std::string(option->name) + " needs a value";
        }
        else if (inlineValue)
            return std::string(option->name) + " takes no value";
        if (auto error = option->apply(result, value))
            return *error;
    }
    if (auto error = checkCombination(result))
        return *error;
    return result;
}

// Skips argv[0], the program name. The views point into argv, and the setters copy any text they
// keep, so the result does not depend on argv afterwards.
CommandLineResult parseCommandLine(int argc, const char* const* argv)
{
    std::vector<std::string_view> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return parseCommandLine(std::span<const std::string_view>(args));
}

// The view refers to a string literal, so it stays valid for the whole run. The 1/60 s step, the 3
// s script tail and the value ranges are repeated here as plain text and do not follow the
// constants.
std::string_view usageText()
{
    return "usage: hushfall [options]\n"
           "  --headless           run without window, GPU or sound device (frame time 1/60 s)\n"
           "  --scene NAME|INDEX   start in that scene (default: build index 0)\n"
           "  --level FILE         play the level layout in FILE (see assets/levels/README.md)\n"
           "  --frames N           stop after N frames\n"
           "  --seconds S          stop after S seconds of game time\n"
           "  --seed N             fix every random draw\n"
           "  --maze-size N        side of the generated maze in rooms (1 to 50)\n"
           "  --data-dir DIR       keep preferences and other written files in DIR\n"
           "  --asset-dir DIR      read levels and data files from DIR (else $HUSHFALL_ASSET_DIR,\n"
           "                       else the installed or source assets)\n"
           "  --fixed-step         advance 1/60 s a frame with a window too, so a shown run\n"
           "                       replays as a headless one does\n"
           "  --touch              start in touch mode\n"
           "  --captions           show the sound captions whatever the stored setting\n"
           "  --autoplay           the player plays the level by itself\n"
           "  --no-enemy           build the levels without their enemy\n"
           "  --network on|off     the device's network as given, whatever the system's\n"
           "                       (headless default: on)\n"
           "  --ad-fill-rate R     share of ad loads the test ad network fills (0 to 1)\n"
           "  --ad-load-delay S    seconds the test ad network takes to answer a load\n"
           "  --ad-display-fail-rate R  share of ad shows that fail (0 to 1)\n"
           "  --list-scenes        print the scene list (index and name) and exit\n"
           "  --input FILE         play a timed input script; headless with no --frames or\n"
           "                       --seconds, the run ends 3 s after its last event\n"
           "  --dump FILE|-        write a JSON state snapshot when the run ends\n"
           "  --screenshot FILE    with --frames N: write a PNG of the last frame\n"
           "  --width W --height H window size in pixels (default 1280x720)\n"
           "  --help               show this text\n";
}

} // namespace hf

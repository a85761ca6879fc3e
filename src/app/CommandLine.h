#pragma once
// The hushfall command line. Parsing is a pure function: it never touches the
// file system or the scene list, so every rule is testable from a table.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace hf
{

struct CommandLine
{
    bool headless = false;
    bool fixedStep = false; // frames advance 1/60 s with a display too, as headless ones do
    std::string scene;     // name or build index; empty: build index 0
    std::string levelFile; // a level layout file to play instead of a scene; empty: none
    std::optional<std::uint64_t> frames;
    std::optional<double> seconds; // game time
    std::uint64_t seed = 0;
    std::string dataDir;  // empty: the user's data directory
    std::string assetDir; // empty: HUSHFALL_ASSET_DIR, else the installed or source assets
    bool touch = false;
    bool listScenes = false;
    bool help = false;
    std::string inputScript;    // empty: none
    std::string dumpPath;       // "-" is standard output; empty: none
    std::string screenshotPath; // empty: none; needs `frames`
    int width = 1280;           // window size in pixels
    int height = 720;
    std::optional<int> mazeSize;      // side of the generated maze in rooms (1 to 50)
    bool captions = false;            // sound captions on, whatever the stored setting
    bool autoplay = false;            // the player plays itself (AutoplayBot)
    bool noEnemy = false;             // levels are built without their enemy
    std::optional<bool> network;      // the device's reachability as given (on/off); none: the system's
    std::optional<double> adFillRate; // the test ad network's settings over assets/ads.txt
    std::optional<double> adLoadDelay;
    std::optional<double> adDisplayFailRate;
};

// Exit status of the process.
enum ExitCode : int
{
    ExitOk = 0,
    ExitRunFailed = 1, // the run started but something it was asked to do failed
    ExitBadInput = 2,  // bad arguments, bad script or unknown scene: nothing ran
};

// Either the options or a one-line reason why they are refused.
using CommandLineResult = std::variant<CommandLine, std::string>;

// `args` excludes the program name. Options take their value as the next
// argument or after '=' ("--frames=10"). Giving an option twice is refused,
// so a script that appends options cannot silently override earlier ones.
CommandLineResult parseCommandLine(std::span<const std::string_view> args);
CommandLineResult parseCommandLine(int argc, const char* const* argv);

std::string_view usageText();

} // namespace hf

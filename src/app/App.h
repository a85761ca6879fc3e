#pragma once
// The runner: command line → runtime with its services → frames → dump.
//
//   Application app(options);
//   if (!app.start()) ...           // script read, runtime built, scene loaded
//   while (app.step()) {}           // one frame each, with scripted events
//   int code = app.finish();        // shutdown, final dump
//
// Headless runs advance a fixed 1/60 s per frame, so a run is a pure function
// of seed, scene and script; windowed runs use measured real time.
#include "app/CommandLine.h"
#include "platform/core/InputScript.h"
#include "platform/core/Log.h"

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hf
{

class Runtime;
class PreferencesService;
class DeviceService;

class Application
{
public:
    static constexpr double headlessFrameTime = 1.0 / 60.0;
    // A headless scripted run with no --frames or --seconds ends this long
    // (unscaled) after the script's last event.
    static constexpr double scriptTailSeconds = 3.0;

    // `out` receives a dump written to "-".
    explicit Application(CommandLine options, std::ostream& out);
    explicit Application(CommandLine options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // False when nothing could be run; failure() and exitCode() say why.
    bool start();
    // Runs one frame unless the run is over; false once it is.
    bool step();
    bool shouldStop() const;
    // Shuts the runtime down and writes the final dump; returns the exit code.
    int finish();
    // start(), step() until done, finish().
    int run();

    int exitCode() const { return exitCode_; }
    // One line, empty on success.
    const std::string& failure() const { return failure_; }
    Runtime* runtime() const { return runtime_.get(); }
    const LogCapture& log() const { return log_; }
    // The full state dump as of now.
    nlohmann::json snapshot() const;

private:
    bool fail(int code, std::string reason);
    void recordRunError(std::string reason);
    bool readScript();
    bool registerLevelFile();
    static constexpr std::string_view kLevelFileScene = "level file";
    bool buildRuntime();
    bool installAssetRoot();
    bool installDisplayIfWanted();
    bool installInputService();
    bool loadFirstScene();
    double nextFrameTime();
    void pushInput(const ScriptEvent& event);
    void runScriptAction(const ScriptEvent& event);
    bool scriptWantsPixels() const;
    bool scriptTailOver() const;

    CommandLine options_;
    std::ostream& out_;
    LogCapture log_{64}; // before the runtime: sees every line of the run
    std::optional<InputScriptPlayer> script_;
    std::string firstScene_;
    std::unique_ptr<Runtime> runtime_;
    PreferencesService* prefs_ = nullptr;
    DeviceService* device_ = nullptr;
    // The input service; scripted device events are dropped (with one info
    // line) in a build without one.
    InputSink* inputSink_ = nullptr;
    bool started_ = false;
    bool ready_ = false; // start() succeeded
    bool finished_ = false;
    bool scriptQuit_ = false;
    bool warnedNoInputSink_ = false;
    bool displayInstalled_ = false;
    std::optional<std::chrono::steady_clock::time_point> lastFrameStart_;
    int exitCode_ = ExitOk;
    std::string failure_;
};

// main(): parses the command line and runs; prints failures as one line on
// standard error.
int runApp(int argc, char** argv);

} // namespace hf

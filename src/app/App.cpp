#include "app/App.h"

#include "app/AppServices.h"
#include "app/DebugDraw.h"
#include "app/SceneList.h"
#include "cards/SoundCaptions.h"
#include "content/ads/AdSetup.h"
#include "content/kit/AssetRoot.h"
#include "content/kit/LevelLayout.h"
#include "content/LevelScene.h"
#include "enemy/EnemyDump.h"
#include "framework/items/ItemDatabase.h"
#include "frontend/FrontendDump.h"
#include "generation/SpawnNPCManager.h"
#include "level/SharedState.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/StateDump.h"
#include "platform/input/Input.h"
#include "platform/input/SdlKeyNames.h"
#include "platform/render/Display.h"
#include "platform/render/RenderQuality.h"
#include "platform/services/AdSdk.h"
#include "platform/services/AdTestNetwork.h"
#include "platform/ui/ScriptedClick.h"
#include "platform/ui/UiDump.h"
#include "player/AutoplayBot.h"
#include "player/PlayerDump.h"

#include <nlohmann/json.hpp>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace hf
{

Application::Application(CommandLine options, std::ostream& out) : options_(std::move(options)), out_(out) {}
Application::Application(CommandLine options) : Application(std::move(options), std::cout) {}

Application::~Application()
{
    // Components may still log while the runtime goes; keep the capture alive
    // until then (members die in reverse order, the runtime first).
    runtime_.reset();
}

bool Application::fail(int code, std::string reason)
{
    exitCode_ = code;
    failure_ = std::move(reason);
    return false;
}

void Application::recordRunError(std::string reason)
{
    Log::error(reason);
    // The first failure is the one reported; the run goes on.
    if (exitCode_ == ExitOk)
    {
        exitCode_ = ExitRunFailed;
        failure_ = std::move(reason);
    }
}

// --- Start -----------------------------------------------------------------------

bool Application::start()
{
    if (started_)
        return ready_;
    started_ = true;
    ready_ = readScript() && buildRuntime() && installDisplayIfWanted() && installInputService() && loadFirstScene();
    return ready_;
}

// A layout file from the command line, played as a by-name scene. A file
// that does not parse stops the run before anything is built.
bool Application::registerLevelFile()
{
    const std::string path = std::filesystem::absolute(options_.levelFile).string();
    LayoutResult loaded = loadPlayableLevel(path);
    if (auto* error = std::get_if<LayoutError>(&loaded))
        return fail(ExitBadInput, "level layout " + error->message());
    const std::string title = std::get<LevelLayout>(loaded).name;
    runtime_->scenes().registerScene({std::string(kLevelFileScene), -1, [path, title](Scene& scene) {
                                          buildLevelScene(scene, {.layout = path, .title = title});
                                      }});
    return true;
}

bool Application::readScript()
{
    if (options_.inputScript.empty())
        return true;
    auto loaded = loadInputScript(options_.inputScript, sdlKeyName);
    if (auto* error = std::get_if<std::string>(&loaded))
        return fail(ExitBadInput, *error);
    script_.emplace(std::move(std::get<InputScript>(loaded)));
    return true;
}

bool Application::buildRuntime()
{
    const std::filesystem::path dataDir =
        options_.dataDir.empty() ? PreferencesStore::defaultDataDir() : std::filesystem::path(options_.dataDir);
    RuntimeConfig config;
    config.headless = options_.headless;
    config.seed = options_.seed;
    config.touchMode = options_.touch;
    // Resolved, so nothing else needs to know where the default lies.
    config.dataDir = dataDir.string();
    runtime_ = std::make_unique<Runtime>(config);
    Random::setSeed(options_.seed);
    if (options_.mazeSize)
        GameplayWaveSimulator::mazeSize = *options_.mazeSize;
    SoundCaptions::forceOn = options_.captions;
    AutoplayBot::requested = options_.autoplay;
    if (options_.noEnemy)
        SpawnNPCManager::npcIndex = -1;
    registerScenes(runtime_->scenes());
    // Before anything is written to the data directory.
    if (!options_.levelFile.empty() && !registerLevelFile())
        return false;
    const std::string wanted = !options_.levelFile.empty() ? std::string(kLevelFileScene)
                               : options_.scene.empty()    ? "0"
                                                           : options_.scene;
    if (const SceneInfo* info = resolveScene(runtime_->scenes(), wanted))
        firstScene_ = info->name;
    else
        return fail(ExitBadInput, "unknown scene '" + wanted + "' (see --list-scenes)");
    if (!installAssetRoot())
        return false;

    prefs_ = &runtime_->addService<PreferencesService>();
    if (!prefs_->open(dataDir))
    {
        // A directory asked for by name must work: a tool would otherwise
        // read results from the wrong place. The user's own directory
        // failing leaves the store in memory and the game playable.
        if (!options_.dataDir.empty())
            return fail(ExitBadInput,
                        "cannot use the data directory '" + options_.dataDir + "': " + prefs_->openError());
    }
    device_ = &runtime_->addService<DeviceService>();
    if (options_.headless)
    {
        // Scripted and test runs never open a browser; the request is logged.
        device_->setUrlLauncher([](const std::vector<std::string>& argv) {
            Log::info("headless: not opening " + (argv.size() > 1 ? argv[1] : std::string()));
            return true;
        });
    }
    // The quality level decides what the renderer draws.
    RenderQuality& quality = runtime_->addService<RenderQuality>();
    quality.setLevel(device_->qualityLevel());
    device_->setQualityChangedCallback([&quality](int level) { quality.setLevel(level); });
    runtime_->addService<DumpRegistry>();
    installUiDump(*runtime_);
    installFrontendDump(*runtime_);
    installLevelDump(*runtime_);
    installPlayerDump(*runtime_);
    installAutoplayDump(*runtime_);
    installEnemyDump(*runtime_);
    // A headless run is a function of its seed and script: the machine's
    // network does not decide it, so it is reachable unless cut.
    if (options_.network || options_.headless)
    {
        const bool on = options_.network.value_or(true);
        device_->setReachabilityOverride(on ? NetworkReachability::ReachableThroughLocalNetwork
                                            : NetworkReachability::NotReachable);
    }
    installAdSdk(*runtime_, {.fillRate = options_.adFillRate,
                             .loadDelay = options_.adLoadDelay,
                             .displayFailRate = options_.adDisplayFailRate});
    runtime_->addService<AudioService>(*runtime_);
    // Before the display, so its lines are in place when the frame is drawn.
    runtime_->addService<DebugDrawBridge>(*runtime_);
    return true;
}

bool Application::installAssetRoot()
{
    std::vector<std::string> fallbacks = installedAssetRoots();
    fallbacks.push_back(HF_ASSET_DIR); // the source tree this build came from
    AssetRootChoice root = chooseAssetRoot(options_.assetDir, std::getenv("HUSHFALL_ASSET_DIR"), fallbacks);
    if (!root.error.empty())
        return fail(ExitBadInput, root.error);
    // Levels read it from the runtime, the framework's data from its own setting.
    Travane::ItemDatabase::SetResourceDirectory(root.directory);
    runtime_->addService<AssetRoot>(std::move(root.directory));
    return true;
}

bool Application::scriptWantsPixels() const
{
    if (!script_)
        return false;
    const auto& events = script_->script().events;
    return std::any_of(events.begin(), events.end(),
                       [](const ScriptEvent& e) { return e.action == ScriptAction::Screenshot; });
}

bool Application::installDisplayIfWanted()
{
    const bool wantsPixels = !options_.screenshotPath.empty() || scriptWantsPixels();
    DisplayConfig display;
    display.headless = options_.headless && !wantsPixels;
    display.offscreen = options_.headless && wantsPixels;
    display.width = options_.width;
    display.height = options_.height;
    // A fixed-step run gains nothing from waiting for the screen.
    display.vsync = !options_.headless;
    if (!installDisplay(*runtime_, display))
        return fail(ExitRunFailed, display.headless    ? "cannot start the null display"
                                   : display.offscreen ? "cannot create an offscreen GL context"
                                                       : "cannot open the window");
    displayInstalled_ = true;
    // Screen sleep is the window's to switch; the device learns it has one.
    if (!display.headless && !display.offscreen)
        device_->setWindowAttached(true);
    return true;
}

bool Application::installInputService()
{
    // After the display, so window events it polls when a frame begins are
    // applied in that same frame.
    Input& input = installInput(*runtime_);
    inputSink_ = &input;
    // A window takes the look control's cursor requests: locked is relative
    // mouse mode, which hides the pointer and keeps it from the window's
    // edges while motion is still reported.
    if (!options_.headless)
        input.setCursorHandler([](CursorLockMode mode, bool visible) {
            SDL_SetRelativeMouseMode(mode == CursorLockMode::Locked ? SDL_TRUE : SDL_FALSE);
            SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
        });
    return true;
}

bool Application::loadFirstScene()
{
    if (!runtime_->scenes().loadSceneNow(firstScene_))
        return fail(ExitRunFailed, "cannot load scene '" + firstScene_ + "'");
    if (!runtime_->failure().empty())
        return fail(ExitRunFailed, runtime_->failure());
    return true;
}

// --- Frames ----------------------------------------------------------------------

bool Application::shouldStop() const
{
    if (!ready_ || finished_)
        return true;
    const Clock& clock = runtime_->clock();
    if (options_.frames && clock.frameCount() >= *options_.frames)
        return true;
    // The tolerance keeps 60 frames of 1/60 s from falling short of 1 s.
    if (options_.seconds && clock.timeAsDouble() + 1e-9 >= *options_.seconds)
        return true;
    if (scriptTailOver())
        return true;
    return scriptQuit_ || runtime_->quitRequested() || device_->quitRequested();
}

bool Application::scriptTailOver() const
{
    // Without a limit a headless run would never end: a scripted one ends
    // a little after its script, so what the last events set off is seen.
    if (!options_.headless || !script_ || options_.frames || options_.seconds || !script_->finished())
        return false;
    const auto& events = script_->script().events;
    const double last = events.empty() ? 0.0 : events.back().time;
    return runtime_->clock().unscaledTimeAsDouble() + 1e-9 >= last + scriptTailSeconds;
}

double Application::nextFrameTime()
{
    if (options_.headless || options_.fixedStep)
        return headlessFrameTime;
    const auto now = std::chrono::steady_clock::now();
    const double measured =
        lastFrameStart_ ? std::chrono::duration<double>(now - *lastFrameStart_).count() : headlessFrameTime;
    lastFrameStart_ = now;
    return measured;
}

void Application::pushInput(const ScriptEvent& event)
{
    if (event.input.type == InputEventType::Click)
    {
        // Resolved against this moment's layout into pointer events.
        if (Input* input = runtime_->service<Input>())
        {
            pushScriptedClick(*runtime_, *input, event.input.key);
            return;
        }
    }
    else if (inputSink_)
    {
        inputSink_->push(event.input);
        return;
    }
    if (!warnedNoInputSink_)
    {
        warnedNoInputSink_ = true;
        Log::info("input script: no input service is installed; device events are dropped");
    }
}

void Application::runScriptAction(const ScriptEvent& event)
{
    const std::string where = script_->script().fileName + ":" + std::to_string(event.line) + ": ";
    switch (event.action)
    {
    case ScriptAction::Input: break;
    case ScriptAction::Quit: scriptQuit_ = true; break;
    case ScriptAction::Network:
        device_->setReachabilityOverride(event.value > 0 ? NetworkReachability::ReachableThroughLocalNetwork
                                                         : NetworkReachability::NotReachable);
        break;
    case ScriptAction::AdFillRate:
        if (auto* ads = runtime_->service<AdSdk>())
            if (auto* test = dynamic_cast<AdTestNetwork*>(&ads->network()))
                test->settings().fillRate = event.value;
        break;
    case ScriptAction::Dump:
        if (auto error = writeStateDump(snapshot(), event.file, out_))
            recordRunError(where + *error);
        break;
    case ScriptAction::Screenshot:
    {
        const bool saved = displayInstalled_ && saveScreenshot(*runtime_, event.file);
        if (!saved)
            recordRunError(where + "cannot write the screenshot '" + event.file + "'");
        break;
    }
    }
}

bool Application::step()
{
    if (shouldStop())
        return false;
    const double dt = std::max(0.0, nextFrameTime());
    // Events fall due at the start of the first frame whose unscaled time
    // reaches theirs; device events go in before the frame so the input
    // service sees them when the frame begins. The rest act on the finished
    // frame.
    std::vector<const ScriptEvent*> afterFrame;
    if (script_)
        for (const ScriptEvent* e : script_->take(runtime_->clock().unscaledTimeAsDouble() + dt))
        {
            if (e->action == ScriptAction::Input)
                pushInput(*e);
            else
                afterFrame.push_back(e);
        }
    runtime_->frame(dt);
    for (const ScriptEvent* e : afterFrame)
        runScriptAction(*e);
    return !shouldStop();
}

nlohmann::json Application::snapshot() const
{
    if (!runtime_)
        return nlohmann::json::object();
    return makeStateDump(*runtime_, prefs_, &log_);
}

// --- End -------------------------------------------------------------------------

int Application::finish()
{
    if (finished_ || !ready_)
        return exitCode_;
    finished_ = true;
    if (!options_.screenshotPath.empty() && !saveScreenshot(*runtime_, options_.screenshotPath))
        recordRunError("cannot write the screenshot '" + options_.screenshotPath + "'");
    // The scenes are unloaded by shutdown, so their part is taken first;
    // preferences and log are read after it, with what onApplicationQuit wrote.
    // A scene loaded later that could not be built.
    if (!runtime_->failure().empty() && exitCode_ == ExitOk)
    {
        exitCode_ = ExitRunFailed;
        failure_ = runtime_->failure();
    }
    nlohmann::json dump = dumpRuntime(*runtime_);
    runtime_->shutdown();
    device_->setWindowAttached(false);
    if (!options_.dumpPath.empty())
    {
        dump["prefs"] = dumpPreferences(prefs_);
        dump["log"] = dumpLog(&log_);
        if (auto error = writeStateDump(dump, options_.dumpPath, out_))
            recordRunError(*error);
    }
    return exitCode_;
}

int Application::run()
{
    if (!start())
        return exitCode_;
    while (step())
    {}
    return finish();
}

// --- main ------------------------------------------------------------------------

int runApp(int argc, char** argv)
{
    auto parsed = parseCommandLine(argc, argv);
    if (auto* error = std::get_if<std::string>(&parsed))
    {
        std::fprintf(stderr, "hushfall: %s\n", error->c_str());
        return ExitBadInput;
    }
    CommandLine& options = std::get<CommandLine>(parsed);
    if (options.help)
    {
        std::cout << usageText();
        return ExitOk;
    }
    if (options.listScenes)
    {
        std::cout << formatSceneList(sceneList());
        return ExitOk;
    }
    Application app(std::move(options));
    const int code = app.run();
    if (code != ExitOk)
        std::fprintf(stderr, "hushfall: %s\n", app.failure().c_str());
    return code;
}

} // namespace hf

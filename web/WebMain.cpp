// The browser's entry point. The page owns the loop: every animation frame
// runs one frame of the runner, and nothing here waits. The page's script
// (web/page.js) gives the arguments, shows what goes wrong, and reads the
// state dump through hf_web_dump().
#include "app/App.h"
#include "app/CommandLine.h"
#include "platform/core/Runtime.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/PreferencesStore.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Where the page mounts the IndexedDB store and the packed assets.
constexpr const char* kDataDir = "/data";
constexpr const char* kAssetDir = "/assets";
// The final dump of a finished run, kept for hf_web_dump().
constexpr const char* kFinalDump = "/tmp/hushfall-final.json";

struct Page
{
    std::unique_ptr<hf::Application> app;
    std::string dumpPath;  // where the run writes its final dump
    std::string finalDump; // set when the run is over
    std::string dumpText;  // keeps hf_web_dump()'s answer alive
    bool followNetwork = true;
    bool burst = false; // several frames per animation frame
};
Page page;

// The page's defaults for what the command line leaves open.
void fillBrowserDefaults(hf::CommandLine& options)
{
    if (options.dataDir.empty())
        options.dataDir = kDataDir;
    if (options.assetDir.empty())
        options.assetDir = kAssetDir;
    if (options.dumpPath.empty())
        options.dumpPath = kFinalDump;
}

void tellPage(const char* event, const std::string& text)
{
    EM_ASM({ if (window.Hushfall) Hushfall._event(UTF8ToString($0), UTF8ToString($1)); }, event, text.c_str());
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void endRun()
{
    const int code = page.app->finish();
    page.finalDump = readFile(page.dumpPath);
    if (page.finalDump.empty())
        page.finalDump = "{}";
    tellPage("ended", code == hf::ExitOk ? std::string() : page.app->failure());
}

// The browser's own answers for what the desktop asks the system.
void installBrowserServices(hf::Runtime& runtime)
{
    // Each write of the store is copied to IndexedDB at once.
    if (auto* prefs = runtime.service<hf::PreferencesStore>())
        prefs->setAfterWrite([] { EM_ASM({ if (window.Hushfall) Hushfall._storeWritten(); }); });
    if (auto* device = runtime.service<hf::DeviceServices>())
        device->setUrlLauncher([](const std::vector<std::string>& argv) {
            // argv is the desktop's handler and the address. A window
            // opened without an opener is never handed back, so the request
            // counts as made.
            if (argv.size() < 2)
                return false;
            EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, argv.back().c_str());
            return true;
        });
}

// The network as the browser knows it, unless the command line fixed it.
void followBrowserNetwork(hf::Runtime& runtime)
{
    if (auto* device = runtime.service<hf::DeviceServices>())
        device->setReachabilityOverride(EM_ASM_INT({ return navigator.onLine ? 1 : 0; })
                                            ? hf::NetworkReachability::ReachableThroughLocalNetwork
                                            : hf::NetworkReachability::NotReachable);
}

// The page's animation frame. A headless run (no display) is not held to
// the screen's rate: it runs frames for a few milliseconds each time.
void frame()
{
    if (page.followNetwork)
        followBrowserNetwork(*page.app->runtime());
    const double start = emscripten_get_now();
    bool more = true;
    do
    {
        const double before = emscripten_get_now();
        more = page.app->step();
        const double ms = emscripten_get_now() - before;
        EM_ASM({ if (window.Hushfall) Hushfall._frame($0, $1); },
               double(page.app->runtime()->clock().frameCount()), ms);
    } while (more && page.burst && emscripten_get_now() - start < 8.0);
    if (more)
        return;
    emscripten_cancel_main_loop();
    endRun();
}

} // namespace

// The state dump as JSON text: the live one while the run goes, its final
// one once it is over.
extern "C" EMSCRIPTEN_KEEPALIVE const char* hf_web_dump()
{
    if (!page.finalDump.empty())
        return page.finalDump.c_str();
    page.dumpText = page.app ? page.app->snapshot().dump() : std::string("{}");
    return page.dumpText.c_str();
}

int main(int argc, char** argv)
{
    auto parsed = hf::parseCommandLine(argc, argv);
    if (auto* error = std::get_if<std::string>(&parsed))
    {
        tellPage("failed", *error);
        return hf::ExitBadInput;
    }
    hf::CommandLine options = std::get<hf::CommandLine>(parsed);
    fillBrowserDefaults(options);
    page.dumpPath = options.dumpPath;
    page.followNetwork = !options.network && !options.headless;
    page.burst = options.headless;
    page.app = std::make_unique<hf::Application>(std::move(options));
    if (!page.app->start())
    {
        tellPage("failed", page.app->failure());
        return page.app->exitCode();
    }
    installBrowserServices(*page.app->runtime());
    if (page.followNetwork)
        followBrowserNetwork(*page.app->runtime());
    tellPage("started", std::string());
    // 0: the browser's animation frame; never returns (the stack unwinds).
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}

/*
 * Adds front-end fields to the state dump through a contributor registered with the runtime's
 * DumpRegistry. installFrontendDump() registers it once; whenever the registry calls it, options()
 * and dumpControllers() look up the services and the active scene's components afresh. What isn't
 * found is left out rather than written as a default, so the set of keys depends on the scene.
 */
#include "frontend/FrontendDump.h"

#include "frontend/LevelPauseManager.h"
#include "frontend/LoadingManager.h"
#include "frontend/LoadingRandomHints.h"
#include "frontend/LoadingRandomImg.h"
#include "frontend/MenuNavigationManager.h"
#include "frontend/OpenSceneManager.h"
#include "frontend/OptionManager.h"
#include "platform/audio/AudioService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StateDump.h"
#include "platform/render/BrightnessEffect.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/VideoPlayer.h"

#include <nlohmann/json.hpp>

namespace hf
{

namespace
{

// An empty service whose presence marks the runtime as already installed, so a second install does
// not add the contributor twice.
struct FrontendDumpInstalled : RuntimeService
{};

// Gives null without an active scene or without a T in it; callers test for that before reading.
template <class T>
T* inScene(Runtime& runtime)
{
    Scene* scene = runtime.scenes().activeScene();
    return scene ? scene->findObjectOfType<T>(true) : nullptr;
}

nlohmann::json options(Runtime& runtime)
{
    nlohmann::json o;
    if (auto* device = runtime.service<DeviceServices>())
        o["qualityLevel"] = device->qualityLevel();
    float db = 0.0f;
    // The volume is written only when the mixer reports a value, so the 0.0 above never passes for
    // a reading.
    if (AudioService::engineOf(runtime).mixer().getFloat("vol", db))
        o["volumeDb"] = dumpFloat(db);
    if (auto* brightness = inScene<BrightnessEffect>(runtime))
        o["brightness"] = dumpFloat(brightness->brightness);
    if (OptionManager* manager = inScene<OptionManager>(runtime))
    {
        // Empty entries count in effectObjects but cannot turn effectsActive on: of three entries
        // with one empty and one active, the dump says 3 and true.
        bool anyOn = false;
        for (const Ref<GameObject>& effect : manager->effects)
            anyOn = anyOn || (effect && effect->activeSelf());
        o["effectsActive"] = anyOn;
        o["effectObjects"] = manager->effects.size();
    }
    // Static, so it is written even in a scene without an OptionManager.
    o["isVibrate"] = OptionManager::isVibrate;
    return o;
}

void dumpControllers(Runtime& runtime, nlohmann::json& state)
{
    if (auto* loading = inScene<LoadingManager>(runtime))
        state["LoadingManager"] = {{"isLoading", loading->isLoading}, {"progress", dumpFloat(loading->progress())}};
    if (auto* hints = inScene<LoadingRandomHints>(runtime))
        state["LoadingRandomHints"] = {{"currentHintIndex", hints->currentHintIndex}, {"hints", hints->hints.size()}};
    if (auto* img = inScene<LoadingRandomImg>(runtime))
        state["LoadingRandomImg"] = {{"chosen", img->chosen()}, {"imgs", img->imgs.size()}};
    if (auto* opening = inScene<OpenSceneManager>(runtime))
        state["OpenSceneManager"] = {{"isStart", opening->isStart},
                                     {"isPlaying", opening->videoplayer && opening->videoplayer->isPlaying()}};
    if (auto* menu = inScene<MenuNavigationManager>(runtime))
        state["MenuNavigationManager"] = {{"showPlayGamesPopUp", menu->showPlayGamesPopUp},
                                          {"promotionsStarted", menu->promotionsStarted()}};
    if (auto* pause = inScene<LevelPauseManager>(runtime))
        state["LevelPauseManager"] = {{"isPaused", pause->isPaused()},
                                      {"timeScale", dumpFloat(runtime.clock().timeScale())}};
}

} // namespace

void installFrontendDump(Runtime& runtime)
{
    auto* registry = runtime.service<DumpRegistry>();
    // The registry is checked before the marker is added, so a call made too early leaves no mark
    // and a later one can still install.
    if (!registry || runtime.service<FrontendDumpInstalled>())
        return;
    runtime.addService<FrontendDumpInstalled>();
    Runtime* rt = &runtime;
    registry->addStateContributor([rt](nlohmann::json& state) {
        state["OptionManager"] = options(*rt);
        dumpControllers(*rt, state);
    });
}

} // namespace hf

/*
 * Adds the state of the ads and of the connection guard to the runtime's state dump.
 * installAdsDump registers one contributor, which gathers the values afresh at each dump from the
 * active scene and the runtime's services. An absent component or service leaves its key out, so a
 * missing key means there was nothing to report. Nothing is kept between dumps but an empty marker
 * service that stops a second registration.
 */
#include "content/ads/AdsDump.h"

#include "frontend/ConnectionLostManager.h"
#include "frontend/Interstitial.h"
#include "frontend/RewardAd.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StateDump.h"
#include "platform/services/AdSdk.h"
#include "platform/services/AdTestNetwork.h"
#include "platform/services/DeviceServices.h"

#include <nlohmann/json.hpp>

namespace hf
{

namespace
{

struct AdsDumpInstalled : RuntimeService
{};

template <class T>
T* inScene(Runtime& runtime)
{
    Scene* scene = runtime.scenes().activeScene();
    return scene ? scene->findObjectOfType<T>(true) : nullptr;
}

// With no reload pending the value is JSON null, so the key is present in both cases.
nlohmann::json reload(std::optional<double> at)
{
    return at ? nlohmann::json(dumpFloat(float(*at))) : nlohmann::json();
}

template <class Ad>
void dumpAd(Runtime& runtime, const char* name, nlohmann::json& state)
{
    if (Ad* ad = inScene<Ad>(runtime))
        state[name] = {{"loaded", ad->loaded()},
                       {"retryAttempt", ad->retryAttempt},
                       {"pendingReloadAt", reload(ad->pendingReloadAt())}};
}

nlohmann::json network(const AdSdk& sdk, const AdTestNetwork& n)
{
    const AdTestSettings& s = n.settings();
    nlohmann::json out = {{"initialized", sdk.initialized()},
                          {"userId", sdk.userId()},
                          {"loadDelay", dumpFloat(float(s.loadDelay))},
                          {"fillRate", dumpFloat(float(s.fillRate))},
                          {"displayFailRate", dumpFloat(float(s.displayFailRate))},
                          {"adSeconds", dumpFloat(float(s.adSeconds))},
                          {"rewardLabel", s.rewardLabel},
                          {"rewardAmount", s.rewardAmount},
                          {"showing", bool(n.showing())}};
    // The format can be read only while an ad is showing; at other times the key is absent.
    if (n.showing())
        out["showingFormat"] = std::string(adFormatName(n.showing()->format));
    return out;
}

void contribute(Runtime& runtime, nlohmann::json& state)
{
    dumpAd<RewardAd>(runtime, "RewardAd", state);
    dumpAd<Interstitial>(runtime, "Interstitial", state);
    // With a network of another type the cast gives null and the whole AdTestNetwork entry is left
    // out, although the SDK exists.
    if (AdSdk* sdk = runtime.service<AdSdk>())
        if (auto* test = dynamic_cast<AdTestNetwork*>(&sdk->network()))
            state["AdTestNetwork"] = network(*sdk, *test);
    if (auto* guard = inScene<ConnectionLostManager>(runtime))
    {
        DeviceServices* device = runtime.service<DeviceServices>();
        state["ConnectionLostManager"] = {
            {"panelActive", guard->panelShown()},
            {"warningsPlayed", guard->warningsPlayed()},
            {"reachability", device ? std::string(reachabilityName(device->reachability())) : "no device"}};
    }
}

} // namespace

void installAdsDump(Runtime& runtime)
{
    auto* registry = runtime.service<DumpRegistry>();
    // Without a registry this returns before the marker is added, so a later call can still
    // install once the registry is there.
    if (!registry || runtime.service<AdsDumpInstalled>())
        return;
    runtime.addService<AdsDumpInstalled>();
    Runtime* rt = &runtime;
    registry->addStateContributor([rt](nlohmann::json& state) { contribute(*rt, state); });
}

} // namespace hf

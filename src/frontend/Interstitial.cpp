/*
 * Carries one ad unit through load, show and reload by listening to the SDK's events. start()
 * subscribes and requests the first load; after that a hidden ad or a failed display loads the
 * next one at once, while a failed load schedules a later retry. Callers show an ad directly or
 * through the between-levels method, which first consults pacingRefusal(). The SDK is looked up at
 * each use, so a runtime without one leaves the component idle.
 */
#include "frontend/Interstitial.h"

#include "frontend/BuildIndex.h"
#include "frontend/RewardAd.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace hf
{

namespace
{
// How many times each level scene was started in this runtime.
struct LevelStarts : RuntimeService
{
    int tutorial = 0;
};

// Creates the service on first use; it belongs to the runtime, so the count survives a reload of
// the scene.
LevelStarts& levelStarts(Runtime& runtime)
{
    if (auto* starts = runtime.service<LevelStarts>())
        return *starts;
    return runtime.addService<LevelStarts>();
}
} // namespace

void Interstitial::awake()
{
    registerMethod("ShowInterstitial", [this] { ShowInterstitial(); });
    // The name must match the string given to cancelInvoke() and scheduleAdRetry().
    registerMethod("LoadInterstitial", [this] { LoadInterstitial(); });
    // The count rises before it is compared: the first tutorial awake makes it 1 and sets the
    // flag, a restart makes it 2 and leaves the flag false.
    if (scene().buildIndex() == BuildIndex::Tutorial)
        tutorialFirstRun_ = ++levelStarts(runtime()).tutorial == 1;
}

void Interstitial::start() { InitializeInterstitialAds(); }

AdSdk* Interstitial::sdk() const
{
    AdSdk* found = runtime().service<AdSdk>();
    if (!found)
        Log::warning("Interstitial: the runtime has no advertising SDK");
    return found;
}

void Interstitial::identify()
{
    if (AdSdk* ads = sdk())
    {
        ads->setSdkKey(sdkKey);
        ads->setUserId(kAdUserId);
    }
}

void Interstitial::InitializeInterstitialAds()
{
    AdSdk* ads = sdk();
    if (!ads)
        return;
    InterstitialAdEvents& e = ads->interstitial();
    // Handlers go in before the load below, so its outcome cannot arrive unheard.
    e.loaded.add(*this, [this](const std::string& u, const AdInfo& i) { OnInterstitialLoadedEvent(u, i); });
    e.loadFailed.add(*this,
                     [this](const std::string& u, const AdErrorInfo& x) { OnInterstitialLoadFailedEvent(u, x); });
    e.displayed.add(*this, [](const std::string&, const AdInfo&) {});
    e.clicked.add(*this, [](const std::string&, const AdInfo&) {});
    e.hidden.add(*this, [this](const std::string& u, const AdInfo& i) { OnInterstitialHiddenEvent(u, i); });
    e.displayFailed.add(*this, [this](const std::string& u, const AdErrorInfo& x, const AdInfo& i) {
        OnInterstitialDisplayFailedEvent(u, x, i);
    });
    identify();
    LoadInterstitial();
}

void Interstitial::LoadInterstitial()
{
    // A load requested now replaces a pending retry, which would otherwise request another.
    cancelInvoke("LoadInterstitial");
    reloadAt_.reset();
    if (AdSdk* ads = sdk())
        ads->load(AdFormat::Interstitial, adUnitId);
}

void Interstitial::ShowInterstitial()
{
    AdSdk* ads = sdk();
    if (ads && ads->isReady(AdFormat::Interstitial, adUnitId))
        ads->show(AdFormat::Interstitial, adUnitId);
}

std::string Interstitial::pacingRefusal() const
{
    if (tutorialFirstRun_)
        return "the tutorial's first run";
    // Bypasses sdk(), which would log a warning at each query.
    AdSdk* ads = runtime().service<AdSdk>();
    if (!ads)
        return "no advertising SDK";
    const double now = time().unscaledTimeAsDouble();
    // With an ad displayed at 400 s, a call at 520 s is refused (120 < 180) and one at 580 s
    // passes, since the gap is then exactly 180.
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded})
        if (auto at = ads->lastDisplayed(format); at && now - *at < kSecondsBetweenAds)
            return std::string("a ") + std::string(adFormatName(format)) + " ad was shown " +
                   std::to_string(int(now - *at)) + " s ago";
    return {};
}

bool Interstitial::ShowBetweenLevels()
{
    const std::string refusal = pacingRefusal();
    if (!refusal.empty())
    {
        Log::info("Interstitial: none between levels: " + refusal);
        return false;
    }
    // True means the pacing let the request through, even if no ad was ready to show.
    ShowInterstitial();
    return true;
}

bool Interstitial::loaded() const
{
    AdSdk* ads = runtime().service<AdSdk>();
    return ads && ads->isReady(AdFormat::Interstitial, adUnitId);
}

void Interstitial::OnInterstitialLoadedEvent(const std::string& adUnit, const AdInfo&)
{
    if (adUnit != adUnitId)
        return;
    identify();
    // A successful load starts the back-off over for the next failure.
    retryAttempt = 0;
}

void Interstitial::OnInterstitialLoadFailedEvent(const std::string& adUnit, const AdErrorInfo&)
{
    if (adUnit != adUnitId)
        return;
    reloadAt_ = scheduleAdRetry(*this, "LoadInterstitial", retryAttempt);
}

void Interstitial::OnInterstitialDisplayFailedEvent(const std::string& adUnit, const AdErrorInfo&, const AdInfo&)
{
    if (adUnit != adUnitId)
        return;
    identify();
    LoadInterstitial();
}

void Interstitial::OnInterstitialHiddenEvent(const std::string& adUnit, const AdInfo&)
{
    if (adUnit == adUnitId)
        LoadInterstitial();
}

} // namespace hf

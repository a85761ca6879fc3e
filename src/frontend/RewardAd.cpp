/*
 * Keeps one rewarded ad in supply through a loop of SDK callbacks. start subscribes the handlers
 * and requests the first load; a failed load schedules another by name, and an ad that closes or
 * fails to display triggers the next load directly. retryAttempt carries the failure count between
 * callbacks, and reloadAt_ holds the due time of a waiting reload.
 */
#include "frontend/RewardAd.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace hf
{

// The clamp keeps the exponent within 0 to 6, so attempt 9 waits 64 s just like attempt 6, and a
// count of 0 or less gives 1 s.
float adRetryDelaySeconds(int retryAttempt) { return std::exp2(float(std::clamp(retryAttempt, 0, 6))); }

double scheduleAdRetry(Component& ad, const char* loadMethod, int& retryAttempt)
{
    // Counted before the delay is worked out, so the first failure uses attempt 1 and waits 2 s.
    ++retryAttempt;
    const float delay = adRetryDelaySeconds(retryAttempt);
    Log::info(std::string(ad.typeName()) + ": load failed (" + std::to_string(retryAttempt) +
              " in a row); retrying in " + std::to_string(int(delay)) + " s");
    ad.invoke(loadMethod, delay);
    return ad.time().timeAsDouble() + delay;
}

void RewardAd::awake()
{
    // The names must match the strings given to invoke and cancelInvoke, as the delayed reload is
    // found by name.
    registerMethod("ShowRewardAd", [this] { ShowRewardAd(); });
    registerMethod("LoadRewardedAd", [this] { LoadRewardedAd(); });
}

void RewardAd::start() { InitializeRewardedAds(); }

AdSdk* RewardAd::sdk() const
{
    AdSdk* found = runtime().service<AdSdk>();
    if (!found)
        Log::warning("RewardAd: the runtime has no advertising SDK");
    return found;
}

void RewardAd::configure()
{
    AdSdk* ads = sdk();
    if (!ads)
        return;
    ads->setSdkKey(sdkKey);
    ads->setUserId(kAdUserId);
    ads->initialize();
}

void RewardAd::InitializeRewardedAds()
{
    AdSdk* ads = sdk();
    if (!ads)
        return;
    RewardedAdEvents& e = ads->rewarded();
    // Handlers are added before the first load is requested, so its result cannot arrive unheard.
    e.loaded.add(*this, [this](const std::string& u, const AdInfo& i) { OnRewardedAdLoadedEvent(u, i); });
    e.loadFailed.add(*this, [this](const std::string& u, const AdErrorInfo& x) { OnRewardedAdLoadFailedEvent(u, x); });
    e.displayed.add(*this, [](const std::string&, const AdInfo&) {});
    e.clicked.add(*this, [](const std::string&, const AdInfo&) {});
    e.revenuePaid.add(*this, [](const std::string&, const AdInfo&) {});
    e.hidden.add(*this, [this](const std::string& u, const AdInfo& i) { OnRewardedAdHiddenEvent(u, i); });
    e.displayFailed.add(*this, [this](const std::string& u, const AdErrorInfo& x, const AdInfo& i) {
        OnRewardedAdFailedToDisplayEvent(u, x, i);
    });
    e.rewardReceived.add(*this, [](const std::string&, const AdReward&, const AdInfo&) {});
    configure();
    LoadRewardedAd();
}

void RewardAd::LoadRewardedAd()
{
    // Drops a waiting retry, so a load requested earlier than planned is not followed by a second
    // one; reloadAt_ is cleared to match.
    cancelInvoke("LoadRewardedAd");
    reloadAt_.reset();
    configure();
    if (AdSdk* ads = sdk())
        ads->load(AdFormat::Rewarded, adUnitId);
}

void RewardAd::ShowRewardAd()
{
    AdSdk* ads = sdk();
    // A request made while no ad is ready is dropped, not queued.
    if (ads && ads->isReady(AdFormat::Rewarded, adUnitId))
        ads->show(AdFormat::Rewarded, adUnitId);
}

bool RewardAd::loaded() const
{
    // Asks the runtime directly instead of through sdk(), so checking without an SDK logs no
    // warning.
    AdSdk* ads = runtime().service<AdSdk>();
    return ads && ads->isReady(AdFormat::Rewarded, adUnitId);
}

std::optional<double> RewardAd::pendingReloadAt() const { return reloadAt_; }

// The SDK reports every ad unit of the format; only this one's concern us.
void RewardAd::OnRewardedAdLoadedEvent(const std::string& adUnit, const AdInfo&)
{
    if (adUnit != adUnitId)
        return;
    configure();
    // The next failure counts as the first again and waits 2 s.
    retryAttempt = 0;
}

void RewardAd::OnRewardedAdLoadFailedEvent(const std::string& adUnit, const AdErrorInfo&)
{
    if (adUnit != adUnitId)
        return;
    reloadAt_ = scheduleAdRetry(*this, "LoadRewardedAd", retryAttempt);
}

void RewardAd::OnRewardedAdHiddenEvent(const std::string& adUnit, const AdInfo&)
{
    if (adUnit == adUnitId)
        LoadRewardedAd();
}

void RewardAd::OnRewardedAdFailedToDisplayEvent(const std::string& adUnit, const AdErrorInfo&, const AdInfo&)
{
    if (adUnit == adUnitId)
        LoadRewardedAd();
}

} // namespace hf

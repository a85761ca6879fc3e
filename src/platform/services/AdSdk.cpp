/*
 * Sits between the game and an ad network: requests go straight to the network, while its events
 * are queued and raised as typed events only from pump(). The queue is the one part guarded by a
 * mutex, so reports may arrive on other threads while handlers run on the thread that pumps.
 * pump() must be called regularly, or events pile up undelivered.
 */
#include "platform/services/AdSdk.h"

#include "platform/core/Log.h"

namespace hf
{

std::string_view adFormatName(AdFormat format) { return format == AdFormat::Rewarded ? "rewarded" : "interstitial"; }

AdSdk::AdSdk(const Clock& clock, std::unique_ptr<AdNetwork> network) : clock_(clock), network_(std::move(network))
{
    // The sink captures this, so the destructor has to detach it. The network must not be null, as
    // it is used right here.
    network_->attach([this](AdEventRecord record) { post(std::move(record)); });
}

AdSdk::~AdSdk()
{
    // The network may still hold the sink; nothing it reports now has anywhere to go.
    network_->attach({});
}

void AdSdk::setSdkKey(const std::string& key)
{
    // Only whether a key was given is remembered, for the warning in initialize(); the key itself
    // goes to the network.
    keySet_ = !key.empty();
    network_->setSdkKey(key);
}

void AdSdk::setUserId(const std::string& userId)
{
    userId_ = userId;
    network_->setUserId(userId);
}

void AdSdk::initialize()
{
    if (initialized_)
        return;
    if (!keySet_)
        Log::warning("ad SDK: initialised without an SDK key");
    // Set before the network starts, so a call coming back here meanwhile returns at once instead
    // of starting it twice.
    initialized_ = true;
    network_->initialize();
}

void AdSdk::load(AdFormat format, const std::string& adUnitId)
{
    if (adUnitId.empty())
    {
        Log::warning(std::string("ad SDK: a ") + std::string(adFormatName(format)) +
                     " load without an ad unit is ignored");
        return;
    }
    // Whoever loads first gets an initialised SDK, initialiser or not.
    initialize();
    network_->load(format, adUnitId);
}

bool AdSdk::isReady(AdFormat format, const std::string& adUnitId) const
{
    return initialized_ && !adUnitId.empty() && network_->isReady(format, adUnitId);
}

void AdSdk::show(AdFormat format, const std::string& adUnitId)
{
    // load() initialises first, so before that nothing has been requested through this class that
    // could be shown.
    if (!initialized_)
        return;
    network_->show(format, adUnitId);
}

void AdSdk::post(AdEventRecord record)
{
    std::lock_guard lock(queueMutex_);
    queue_.push_back(std::move(record));
}

void AdSdk::pump()
{
    // Updated before the queue is taken, so events the network reports during this call still go
    // out in the same pump.
    network_->update(clock_.unscaledTimeAsDouble());
    std::vector<AdEventRecord> due;
    {
        std::lock_guard lock(queueMutex_);
        // Only the swap happens under the lock. A handler may then call load() or show(), and a
        // network that reports at once can post without deadlock; such events wait for the next
        // pump.
        due.swap(queue_);
    }
    for (const AdEventRecord& record : due)
        deliver(record);
}

std::optional<double> AdSdk::lastDisplayed(AdFormat format) const { return lastDisplayed_[int(format)]; }

void AdSdk::deliver(const AdEventRecord& record)
{
    // Noted before the event is raised, so a handler asking lastDisplayed() already sees this ad.
    // The time is that of delivery, not of the network's report.
    if (record.kind == AdEventKind::Displayed)
        lastDisplayed_[int(record.format)] = clock_.unscaledTimeAsDouble();
    if (record.format == AdFormat::Rewarded)
        deliverRewarded(record);
    else
        deliverInterstitial(record);
}

void AdSdk::deliverRewarded(const AdEventRecord& r)
{
    RewardedAdEvents& e = rewarded_;
    // Failures carry the error, and a reward carries its details; the ad unit id always comes
    // first, so handlers can tell units apart.
    switch (r.kind)
    {
    case AdEventKind::Loaded: e.loaded.raise(r.adUnitId, r.info); break;
    case AdEventKind::LoadFailed: e.loadFailed.raise(r.adUnitId, r.error); break;
    case AdEventKind::Displayed: e.displayed.raise(r.adUnitId, r.info); break;
    case AdEventKind::Clicked: e.clicked.raise(r.adUnitId, r.info); break;
    case AdEventKind::RevenuePaid: e.revenuePaid.raise(r.adUnitId, r.info); break;
    case AdEventKind::Hidden: e.hidden.raise(r.adUnitId, r.info); break;
    case AdEventKind::DisplayFailed: e.displayFailed.raise(r.adUnitId, r.error, r.info); break;
    case AdEventKind::RewardReceived: e.rewardReceived.raise(r.adUnitId, r.reward, r.info); break;
    }
}

void AdSdk::deliverInterstitial(const AdEventRecord& r)
{
    InterstitialAdEvents& e = interstitial_;
    switch (r.kind)
    {
    case AdEventKind::Loaded: e.loaded.raise(r.adUnitId, r.info); break;
    case AdEventKind::LoadFailed: e.loadFailed.raise(r.adUnitId, r.error); break;
    case AdEventKind::Displayed: e.displayed.raise(r.adUnitId, r.info); break;
    case AdEventKind::Clicked: e.clicked.raise(r.adUnitId, r.info); break;
    case AdEventKind::Hidden: e.hidden.raise(r.adUnitId, r.info); break;
    case AdEventKind::DisplayFailed: e.displayFailed.raise(r.adUnitId, r.error, r.info); break;
    // Listed by name though they raise nothing: revenue and reward records for an interstitial are
    // dropped here.
    case AdEventKind::RevenuePaid:
    case AdEventKind::RewardReceived: break; // not events of this format
    }
}

} // namespace hf

/*
 * Plays an ad network on a clock that moves only in update(). load() marks a unit Loading with a
 * due time, a later update() draws whether it becomes Ready or falls back to Idle, and show() uses
 * up a Ready unit and starts the countdown that close() waits for. One ad can be on show at a
 * time, held in showing_. Outcomes go through report() to the sink, so attach() must come before
 * the first event that matters, and initialize() before load().
 */
#include "platform/services/AdTestNetwork.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace hf
{

namespace
{
constexpr int kNoFill = 204;
constexpr int kDisplayFailed = 500;
constexpr int kNotReady = 404;
constexpr double kTestRevenue = 0.01;

AdEventRecord record(AdFormat format, AdEventKind kind, const std::string& adUnitId)
{
    AdEventRecord r;
    r.format = format;
    r.kind = kind;
    r.adUnitId = adUnitId;
    return r;
}

AdEventRecord failure(AdFormat format, AdEventKind kind, const std::string& adUnitId, int code, std::string message)
{
    AdEventRecord r = record(format, kind, adUnitId);
    r.error = {.code = code, .message = std::move(message)};
    return r;
}
} // namespace

AdTestNetwork::AdTestNetwork(AdTestSettings settings, std::uint64_t seed) : settings_(std::move(settings)), dice_(seed)
{}

void AdTestNetwork::report(AdEventRecord record) const
{
    // Without a sink the event is dropped, not kept for a later attach().
    if (sink_)
        sink_(std::move(record));
}

AdEventRecord AdTestNetwork::withInfo(AdEventRecord r) const
{
    r.info = {.adUnitId = r.adUnitId, .networkName = "test", .revenue = kTestRevenue};
    return r;
}

// Rates at or beyond 0 and 1 answer without touching the generator, so the default settings use up
// no random numbers. In between, a rate of 0.3 is true when a number drawn from 0 up to 1 lies
// below 0.3.
bool AdTestNetwork::draw(double rate)
{
    if (rate <= 0.0)
        return false;
    if (rate >= 1.0)
        return true;
    return std::uniform_real_distribution<double>(0.0, 1.0)(dice_) < rate;
}

void AdTestNetwork::load(AdFormat format, const std::string& adUnitId)
{
    if (!initialized_)
    {
        report(failure(format, AdEventKind::LoadFailed, adUnitId, kNotReady, "the SDK is not initialised"));
        return;
    }
    Unit& unit = units_[{format, adUnitId}];
    if (unit.state == UnitState::Loading)
        return; // one answer per request in flight
    // A loaded ad is kept and only reported again, at once, with no new delay or draw.
    if (unit.state == UnitState::Ready)
    {
        report(withInfo(record(format, AdEventKind::Loaded, adUnitId)));
        return;
    }
    unit.state = UnitState::Loading;
    // now_ is the time of the last update(): with now_ at 10 and a delay of 1.5 the load is due at
    // 11.5, and the first update() at or after that answers it.
    unit.due = now_ + settings_.loadDelay;
}

bool AdTestNetwork::isReady(AdFormat format, const std::string& adUnitId) const
{
    auto it = units_.find({format, adUnitId});
    return it != units_.end() && it->second.state == UnitState::Ready;
}

void AdTestNetwork::answerLoad(const Key& key, Unit& unit)
{
    const auto& [format, adUnitId] = key;
    if (draw(settings_.fillRate))
    {
        // Set before the report, so a sink that asks isReady() straight away sees the new state.
        unit.state = UnitState::Ready;
        Log::info(std::string("test ad network: ") + std::string(adFormatName(format)) + " ad loaded");
        report(withInfo(record(format, AdEventKind::Loaded, adUnitId)));
        return;
    }
    // Nothing retries by itself; Idle lets the next load() start a fresh request.
    unit.state = UnitState::Idle;
    Log::info(std::string("test ad network: ") + std::string(adFormatName(format)) + " load failed: no fill");
    report(failure(format, AdEventKind::LoadFailed, adUnitId, kNoFill, "no fill"));
}

void AdTestNetwork::update(double unscaledNow)
{
    now_ = unscaledNow;
    for (auto& [key, unit] : units_)
        if (unit.state == UnitState::Loading && unit.due <= now_)
            answerLoad(key, unit);
    if (showing_)
        showing_->secondsLeft = std::max(0.0, settings_.adSeconds - (now_ - showingSince_));
}

void AdTestNetwork::show(AdFormat format, const std::string& adUnitId)
{
    // A show refused because another ad is up leaves a ready unit ready.
    if (showing_ || !isReady(format, adUnitId))
    {
        report(withInfo(failure(format, AdEventKind::DisplayFailed, adUnitId, kNotReady,
                                showing_ ? "another ad is showing" : "no ad is ready")));
        return;
    }
    units_[{format, adUnitId}].state = UnitState::Idle; // an ad is shown once
    // The unit is already Idle here, so a failed display also needs a new load().
    if (draw(settings_.displayFailRate))
    {
        Log::info(std::string("test ad network: ") + std::string(adFormatName(format)) + " ad failed to display");
        report(withInfo(failure(format, AdEventKind::DisplayFailed, adUnitId, kDisplayFailed, "display failed")));
        return;
    }
    // The full countdown is set here because a close() before the next update() would otherwise
    // find 0 seconds left and end the ad at once.
    showing_ = TestAdShowing{.format = format, .adUnitId = adUnitId, .secondsLeft = settings_.adSeconds};
    showingSince_ = now_;
    Log::info(std::string("test ad network: showing a ") + std::string(adFormatName(format)) + " ad");
    report(withInfo(record(format, AdEventKind::Displayed, adUnitId)));
    if (format == AdFormat::Rewarded)
        report(withInfo(record(format, AdEventKind::RevenuePaid, adUnitId)));
}

void AdTestNetwork::click()
{
    if (showing_)
        report(withInfo(record(showing_->format, AdEventKind::Clicked, showing_->adUnitId)));
}

void AdTestNetwork::close()
{
    if (showing_ && showing_->secondsLeft <= 0.0)
        finish(true);
}

void AdTestNetwork::abandon()
{
    if (showing_)
        finish(false);
}

void AdTestNetwork::finish(bool watched)
{
    // Copied first because reset() destroys the original, and cleared before the reports so that a
    // sink reacting to them no longer finds an ad on show.
    const TestAdShowing ended = *showing_;
    showing_.reset();
    if (watched && ended.format == AdFormat::Rewarded)
    {
        AdEventRecord reward = withInfo(record(ended.format, AdEventKind::RewardReceived, ended.adUnitId));
        reward.reward = {.label = settings_.rewardLabel, .amount = settings_.rewardAmount};
        report(std::move(reward));
    }
    Log::info(std::string("test ad network: ") + std::string(adFormatName(ended.format)) + " ad closed");
    report(withInfo(record(ended.format, AdEventKind::Hidden, ended.adUnitId)));
}

} // namespace hf

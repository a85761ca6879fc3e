#pragma once
// The local test network behind the SDK layer, as the test mode every ad
// network ships: loads are answered after a delay, filled at a rate, shows
// fail at a rate, and an ad on show runs a countdown before it can be
// closed. The game draws the ad (a panel that reads showing() every frame
// and calls click() and close()); closing a rewarded ad whose countdown ran
// out reports the reward, then hidden.
//
// Draws for the fill and the failures come from the network's own
// generator, so the game's random draws are the same with or without ads.
#include "platform/services/AdSdk.h"
#include "platform/services/AdSettings.h"

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <utility>

namespace hf
{

struct TestAdShowing
{
    AdFormat format = AdFormat::Rewarded;
    std::string adUnitId;
    double secondsLeft = 0.0; // of the countdown; 0 once it can be closed
};

class AdTestNetwork : public AdNetwork
{
public:
    explicit AdTestNetwork(AdTestSettings settings = {}, std::uint64_t seed = 0);

    void attach(Sink sink) override { sink_ = std::move(sink); }
    void setSdkKey(const std::string&) override {}
    void setUserId(const std::string&) override {}
    void initialize() override { initialized_ = true; }
    void load(AdFormat format, const std::string& adUnitId) override;
    bool isReady(AdFormat format, const std::string& adUnitId) const override;
    void show(AdFormat format, const std::string& adUnitId) override;
    void update(double unscaledNow) override;

    const AdTestSettings& settings() const { return settings_; }
    AdTestSettings& settings() { return settings_; }
    bool initialized() const { return initialized_; }

    // The ad on screen, if any.
    const std::optional<TestAdShowing>& showing() const { return showing_; }
    // The player pressed the ad itself.
    void click();
    // The close control: ignored while the countdown runs.
    void close();
    // The ad's screen went away (its scene was unloaded): hidden, no reward.
    void abandon();

private:
    enum class UnitState
    {
        Idle,
        Loading,
        Ready
    };
    struct Unit
    {
        UnitState state = UnitState::Idle;
        double due = 0.0;
    };
    using Key = std::pair<AdFormat, std::string>;

    void answerLoad(const Key& key, Unit& unit);
    bool draw(double rate);
    AdEventRecord withInfo(AdEventRecord record) const;
    void report(AdEventRecord record) const;
    void finish(bool rewarded);

    AdTestSettings settings_;
    Sink sink_;
    std::mt19937_64 dice_;
    bool initialized_ = false;
    double now_ = 0.0;
    std::map<Key, Unit> units_;
    std::optional<TestAdShowing> showing_;
    double showingSince_ = 0.0;
};

} // namespace hf

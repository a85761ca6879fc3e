#pragma once
// The advertising settings file (assets/ads.txt): the application's SDK key
// and ad units, and how the local test network behaves. One "name value"
// per line, '#' starts a comment:
//
//   sdk_key            <text>     the application's key (a secret: never logged)
//   rewarded_unit      <text>     the rewarded ad unit
//   interstitial_unit  <text>     the interstitial ad unit
//   load_delay         1.5        seconds from a load request to its answer
//   fill_rate          1          share of loads that get an ad, 0 to 1
//   display_fail_rate  0          share of shows that fail, 0 to 1
//   ad_seconds         5          the countdown before an ad can be closed
//   reward_label       coins      what a watched rewarded ad reports
//   reward_amount      1
//
// A name not listed, a name given twice, a bad number or one out of range
// is refused with "file:line: reason".
#include <string>
#include <string_view>
#include <variant>

namespace hf
{

struct AdTestSettings
{
    double loadDelay = 1.5;
    double fillRate = 1.0;
    double displayFailRate = 0.0;
    double adSeconds = 5.0;
    std::string rewardLabel = "coins";
    int rewardAmount = 1;
};

struct AdSettings
{
    std::string sdkKey;
    std::string rewardedUnit;
    std::string interstitialUnit;
    AdTestSettings test;
};

using AdSettingsResult = std::variant<AdSettings, std::string>;

AdSettingsResult parseAdSettings(std::string_view text, std::string_view fileName);
AdSettingsResult loadAdSettings(const std::string& path);

} // namespace hf

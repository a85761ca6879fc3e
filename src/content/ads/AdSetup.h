#pragma once
// The advertising of the game's scenes: the SDK service with its settings
// (assets/ads.txt), the test network's ad screen, and the ad components a
// scene holds.
//
//   installAdSdk(runtime, {.fillRate = 0.0});   // the runner, once, with its options
//   RewardAd& ad = addRewardAd(scene);          // a scene's rewarded ads
//   addLevelAds(scene, shell.hud, shell.cards); // a level: ads on its buttons
//                                               // and the connection guard
#include "platform/services/AdSettings.h"

#include <optional>

namespace hf
{

class AdSdk;
class Interstitial;
class RewardAd;
class Runtime;
class Scene;
struct LevelCards;
struct LevelHud;

// Test network settings that replace the file's (command-line options).
struct AdOverrides
{
    std::optional<double> fillRate;
    std::optional<double> loadDelay;
    std::optional<double> displayFailRate;
};

// The runtime's SDK, made on first use: the settings read from the asset
// root (a file that cannot be read is logged and the defaults used), the
// test network seeded from the run's seed, its ad screen in the scene kept
// across loads, and the ads' part of the state dump. Later calls return it.
AdSdk& installAdSdk(Runtime& runtime, const AdOverrides& overrides = {});
// The settings the SDK was made with.
const AdSettings& adSettings(Runtime& runtime);

// On objects "RewardAd" and "Interstitial" of the scene, with the settings'
// key and ad units.
RewardAd& addRewardAd(Scene& scene);
Interstitial& addInterstitial(Scene& scene);

// A level's ads: the result screens' doubling and the cards' reward buttons
// show a rewarded ad besides their grant, leaving a result screen may show
// an interstitial, and the connection guard covers the level.
void addLevelAds(Scene& scene, const LevelHud& hud, const LevelCards& cards);

} // namespace hf

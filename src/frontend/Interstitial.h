#pragma once
// Keeps one interstitial ad loaded and shows it when asked; the same cycle
// and back-off as RewardAd. It gives the SDK its key and user but never
// initialises it: the SDK layer does that for whoever loads first.
//
// Between levels the game shows one through ShowBetweenLevels(): at most
// once every kSecondsBetweenAds, never within that time of a rewarded ad,
// and never as the tutorial's first run of the session ends.
#include "platform/core/Component.h"
#include "platform/services/AdSdk.h"

#include <optional>
#include <string>

namespace hf
{

class Interstitial : public Component
{
    HF_COMPONENT(Interstitial)
public:
    static constexpr double kSecondsBetweenAds = 180.0;

    std::string sdkKey; // a secret: never logged nor dumped
    std::string adUnitId;
    int retryAttempt = 0;

    void ShowInterstitial();
    void LoadInterstitial();
    // ShowInterstitial() when the pacing allows one; returns whether it asked.
    bool ShowBetweenLevels();

    bool loaded() const;
    std::optional<double> pendingReloadAt() const { return reloadAt_; }
    // Why ShowBetweenLevels() would refuse now; empty when it would show.
    std::string pacingRefusal() const;

    void awake() override;
    void start() override;

private:
    AdSdk* sdk() const;
    void identify();
    void InitializeInterstitialAds();
    void OnInterstitialLoadedEvent(const std::string& adUnit, const AdInfo& info);
    void OnInterstitialLoadFailedEvent(const std::string& adUnit, const AdErrorInfo& error);
    void OnInterstitialDisplayFailedEvent(const std::string& adUnit, const AdErrorInfo& error, const AdInfo& info);
    void OnInterstitialHiddenEvent(const std::string& adUnit, const AdInfo& info);

    std::optional<double> reloadAt_;
    bool tutorialFirstRun_ = false;
};

} // namespace hf

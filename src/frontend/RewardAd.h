#pragma once
// Keeps one rewarded ad loaded and shows it when a button asks. Grants
// nothing: the button that shows the ad also calls its own grant, which
// never waits for the reward event.
//
// Loading → ready (loaded) → showing → loading again at once when the ad is
// closed or fails to show. A failed load is retried after 2, 4, 8, 16, 32,
// then 64 s for every further failure in a row; a load that succeeds starts
// the sequence again. The retry is a delayed call by name, cancelled with
// the component (a scene change), and the next scene's instance starts over.
#include "platform/core/Component.h"
#include "platform/services/AdSdk.h"

#include <optional>
#include <string>

namespace hf
{

// The identifier the SDK is given for every player.
inline constexpr const char* kAdUserId = "USER_ID";

// Seconds before the retry after `retryAttempt` consecutive failed loads.
float adRetryDelaySeconds(int retryAttempt);
// After a failed load: counts it in `retryAttempt` and has `ad` call its
// `loadMethod` after the back-off. Returns the game time it falls due.
double scheduleAdRetry(Component& ad, const char* loadMethod, int& retryAttempt);

class RewardAd : public Component
{
    HF_COMPONENT(RewardAd)
public:
    std::string sdkKey; // a secret: never logged nor dumped
    std::string adUnitId;
    int retryAttempt = 0;

    // Shows the loaded ad if the SDK has one ready; otherwise nothing.
    void ShowRewardAd();
    void LoadRewardedAd();

    bool loaded() const;
    // Game time at which the delayed reload is due, while one is pending.
    std::optional<double> pendingReloadAt() const;

    void awake() override;
    void start() override;

private:
    AdSdk* sdk() const;
    void configure();
    void InitializeRewardedAds();
    void OnRewardedAdLoadedEvent(const std::string& adUnit, const AdInfo& info);
    void OnRewardedAdLoadFailedEvent(const std::string& adUnit, const AdErrorInfo& error);
    void OnRewardedAdHiddenEvent(const std::string& adUnit, const AdInfo& info);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnit, const AdErrorInfo& error, const AdInfo& info);

    std::optional<double> reloadAt_;
};

} // namespace hf

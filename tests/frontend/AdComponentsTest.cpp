// RewardAd and Interstitial over the local test network: the order of calls,
// the back-off, show while loading, reload after an ad, scene changes, and
// the interstitial's pacing between levels.
#include "AdsFixture.h"

#include <cmath>

namespace hf
{
namespace
{

using test::AdsFixture;
using Lines = std::vector<std::string>;

struct Rewarded
{
    using Ad = RewardAd;
    static Ad& make(AdsFixture& f) { return f.rewardAd(); }
    static void show(Ad& ad) { ad.ShowRewardAd(); }
    static constexpr const char* load = "load rewarded rew";
    static constexpr const char* shown = "show rewarded rew";
};

struct Between
{
    using Ad = Interstitial;
    static Ad& make(AdsFixture& f) { return f.interstitial(); }
    static void show(Ad& ad) { ad.ShowInterstitial(); }
    static constexpr const char* load = "load interstitial int";
    static constexpr const char* shown = "show interstitial int";
};

template <class Kind>
struct AdCycleTest : AdsFixture
{
    using Ad = typename Kind::Ad;
    Ad& make() { return Kind::make(*this); }

    // Runs until the ad has failed `count` more loads in a row; the delay
    // of each retry as it was scheduled.
    std::vector<double> failures(Ad& ad, size_t count)
    {
        std::vector<double> delays;
        int seen = ad.retryAttempt;
        for (int i = 0; i < 4000 && delays.size() < count; ++i)
        {
            frames(1);
            if (ad.retryAttempt == seen)
                continue;
            seen = ad.retryAttempt;
            EXPECT_TRUE(ad.pendingReloadAt());
            // To the microsecond: the due time is a sum of seconds.
            delays.push_back(std::round((ad.pendingReloadAt().value_or(0) - now()) * 1e6) / 1e6);
        }
        return delays;
    }
    void untilLoaded(Ad& ad)
    {
        for (int i = 0; i < 400 && !ad.loaded(); ++i)
            frames(1);
        ASSERT_TRUE(ad.loaded());
    }
    // Shows the loaded ad, waits out its countdown and closes it.
    void watch(Ad& ad)
    {
        Kind::show(ad);
        seconds(1.5);
        ASSERT_TRUE(network->inner.showing());
        network->inner.close();
    }
};

using Kinds = ::testing::Types<Rewarded, Between>;
TYPED_TEST_SUITE(AdCycleTest, Kinds);

TYPED_TEST(AdCycleTest, SevenFailedLoadsBackOffToSixtyFourSeconds)
{
    this->settings().fillRate = 0.0;
    auto& ad = this->make();
    const std::vector<double> delays = this->failures(ad, 7);
    const std::vector<double> expected{2, 4, 8, 16, 32, 64, 64};
    ASSERT_EQ(delays.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(delays[i], expected[i], 1e-6) << "failure " << i + 1;
    EXPECT_EQ(ad.retryAttempt, 7);
}

TYPED_TEST(AdCycleTest, ASuccessInBetweenStartsTheBackOffAgainAtTwo)
{
    this->settings().fillRate = 0.0;
    auto& ad = this->make();
    EXPECT_EQ(this->failures(ad, 3), (std::vector<double>{2, 4, 8}));
    this->settings().fillRate = 1.0;
    this->untilLoaded(ad);
    EXPECT_EQ(ad.retryAttempt, 0);
    EXPECT_FALSE(ad.pendingReloadAt());
    this->settings().fillRate = 0.0;
    this->watch(ad); // closing asks for the next ad, which fails
    EXPECT_EQ(this->failures(ad, 1), (std::vector<double>{2}));
}

TYPED_TEST(AdCycleTest, ShowWhileLoadingDoesNothingAndLeavesTheLoadAlone)
{
    auto& ad = this->make();
    this->frames(1); // started: the first load is in flight
    this->take();
    TypeParam::show(ad);
    EXPECT_TRUE(this->take().empty()) << "nothing shown, nothing reloaded";
    this->untilLoaded(ad);
    EXPECT_EQ(this->count(TypeParam::load), 0);

    // And while a retry waits.
    this->settings().fillRate = 0.0;
    this->watch(ad);
    this->failures(ad, 1);
    const auto due = ad.pendingReloadAt();
    this->take();
    TypeParam::show(ad);
    this->frames(1);
    EXPECT_TRUE(this->take().empty());
    EXPECT_EQ(ad.pendingReloadAt(), due);
}

TYPED_TEST(AdCycleTest, ClosingOrAFailedDisplayAsksForTheNextAdAtOnceWhateverTheRetryCount)
{
    auto& ad = this->make();
    this->untilLoaded(ad);
    ad.retryAttempt = 5;
    this->watch(ad);
    this->take();
    this->frames(1); // the hidden event arrives as the frame begins
    EXPECT_EQ(this->count(TypeParam::load), 1);
    EXPECT_EQ(ad.retryAttempt, 5);

    this->untilLoaded(ad);
    this->settings().displayFailRate = 1.0;
    TypeParam::show(ad);
    this->take();
    this->frames(1);
    EXPECT_EQ(this->count(TypeParam::load), 1);
}

TYPED_TEST(AdCycleTest, ASceneChangeCancelsThePendingReloadAndRetiresTheOldInstance)
{
    this->settings().fillRate = 0.0;
    auto& old = this->make();
    this->failures(old, 2);
    ASSERT_TRUE(old.pendingReloadAt());
    this->rt.scenes().loadSceneNow("one");
    this->take();
    this->seconds(20.0);
    EXPECT_EQ(this->count(TypeParam::load), 0) << "the removed instance's retry still ran";

    auto& next = this->make();
    EXPECT_EQ(next.retryAttempt, 0);
    this->failures(next, 1);
    EXPECT_EQ(next.retryAttempt, 1);
    EXPECT_EQ(this->sdk->rewarded().loadFailed.listenerCount() + this->sdk->interstitial().loadFailed.listenerCount(),
              1u);
}

// RewardAd sets the key and user and initialises before every load;
// Interstitial only gives key and user, and the SDK initialises itself for it.
TEST_F(AdsFixture, EachFormatCallsTheSdkInItsOrderAndTheUserIsFixed)
{
    interstitial();
    frames(1);
    EXPECT_EQ(take(), (Lines{"key key-1", "user USER_ID", "init", "load interstitial int"}));
    EXPECT_TRUE(sdk->initialized());

    rewardAd();
    frames(1);
    EXPECT_EQ(take(), (Lines{"key key-1", "user USER_ID", "key key-1", "user USER_ID", "load rewarded rew"}))
        << "initialised once, whoever asked first";
    frames(4);
    EXPECT_EQ(take(), (Lines{"key key-1", "user USER_ID", "key key-1", "user USER_ID"})) << "after both loaded";
}

struct PacingTest : AdsFixture
{
    Interstitial* inLevel(const char* sceneName)
    {
        rt.scenes().loadSceneNow(sceneName);
        Interstitial& ad = interstitial();
        for (int i = 0; i < 20 && !ad.loaded(); ++i)
            frames(1);
        EXPECT_TRUE(ad.loaded());
        return &ad;
    }
    void watchAndClose()
    {
        seconds(1.5);
        network->inner.close();
        frames(1);
    }
};

TEST_F(PacingTest, BetweenLevelsAtMostOnceEveryFewMinutesNeverAfterARewardedAdNorInTheTutorialsFirstRun)
{
    // Scene "one" stands at the tutorial's build index.
    Interstitial* ad = inLevel("one");
    EXPECT_FALSE(ad->ShowBetweenLevels());
    EXPECT_EQ(ad->pacingRefusal(), "the tutorial's first run");

    ad = inLevel("one");
    EXPECT_TRUE(ad->ShowBetweenLevels()) << ad->pacingRefusal();
    frames(1);
    EXPECT_TRUE(network->inner.showing());
    watchAndClose();

    ad = inLevel("two");
    EXPECT_FALSE(ad->ShowBetweenLevels());
    seconds(Interstitial::kSecondsBetweenAds);
    EXPECT_TRUE(ad->pacingRefusal().empty()) << ad->pacingRefusal();

    RewardAd& rewarded = rewardAd();
    for (int i = 0; i < 20 && !rewarded.loaded(); ++i)
        frames(1);
    rewarded.ShowRewardAd();
    frames(1);
    watchAndClose();
    EXPECT_EQ(ad->pacingRefusal().rfind("a rewarded ad was shown", 0), 0u) << ad->pacingRefusal();
    EXPECT_FALSE(ad->ShowBetweenLevels());
}

} // namespace
} // namespace hf

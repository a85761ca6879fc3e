// A level's ads as the level builder wires them: the result screens'
// doubling shows a rewarded ad beside its grant, and leaving a result
// screen may show an interstitial.
#include "content/ads/AdSetup.h"
#include "content/cards/LevelCards.h"
#include "content/kit/AssetRoot.h"
#include "content/LevelHud.h"
#include "frontend/Interstitial.h"
#include "frontend/RewardAd.h"
#include "level/CoinsCollectedManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/services/AdSdk.h"
#include "platform/services/AdTestNetwork.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace hf
{
namespace
{

// Builds the level's HUD with its ads and puts the win screen up, so that each test can begin with
// a press on one of its buttons.
struct LevelAdsTest : ::testing::Test
{
    Runtime rt;
    LevelHud hud;
    AdTestNetwork* network = nullptr;

    LevelAdsTest()
    {
        // Comes before the ad setup, which looks for its settings in the asset directory.
        rt.addService<AssetRoot>(HF_TEST_ASSET_DIR);
        AdSdk& sdk = installAdSdk(rt, {.loadDelay = 0.1});
        network = dynamic_cast<AdTestNetwork*>(&sdk.network());
        rt.scenes().registerScene({"level", 4, [this](Scene& s) {
                                       // The HUD is kept in the fixture because addLevelAds needs
                                       // it here and the tests read its bank later.
                                       hud = buildLevelHud(s);
                                       addLevelAds(s, hud, LevelCards{});
                                   }});
        rt.scenes().loadSceneNow("level");
        // Twenty frames of 0.05 s make 1 s, ten times the load delay, so ads can be ready before
        // the first press.
        frames(20);
        hud.winScreen->setActive(true);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            rt.frame(1.0 / 20.0);
    }
    void press(const char* name)
    {
        GameObject* button = rt.scenes().activeScene()->find(name);
        ASSERT_TRUE(button && button->activeInHierarchy()) << name;
        button->getComponent<Button>()->press();
        // Gives the scene a frame to act on the press before the test looks at the result.
        frames(1);
    }
    // With no ad open showing() is false, so its format is read only after that check.
    bool showing(AdFormat format) const { return network->showing() && network->showing()->format == format; }
};

TEST_F(LevelAdsTest, DoublingShowsARewardedAdAndGrantsWithoutWaitingThenNoInterstitialOnLeaving)
{
    ASSERT_TRUE(network);
    press("WinDoubleCoins");
    // The ad is still open when this is checked, so the grant cannot have come from its end.
    EXPECT_TRUE(hud.bank->isDoublePrice);
    EXPECT_TRUE(showing(AdFormat::Rewarded));
    // 120 frames of 0.05 s let the ad run for 6 s before it is closed.
    frames(120);
    network->close();
    frames(2);
    EXPECT_FALSE(network->showing());

    press("WinMenu");
    EXPECT_FALSE(network->showing()) << "an interstitial right after a rewarded ad";
}

TEST_F(LevelAdsTest, LeavingAResultScreenShowsAnInterstitial)
{
    // The same kind of leaving as in the test before, but with no rewarded ad ahead of it, so the
    // interstitial is shown.
    press("WinReplay");
    EXPECT_TRUE(showing(AdFormat::Interstitial));
}

TEST(AdSetupTest, AnAssetDirectoryWithoutTheSettingsGivesAWorkingSdkAndAWarning)
{
    const std::string empty = (std::filesystem::temp_directory_path() / "hf_ads_no_settings").string();
    std::filesystem::create_directories(empty);
    // Set up before the runtime and the SDK, so that it catches what their setup logs.
    LogCapture log;
    Runtime rt;
    rt.addService<AssetRoot>(empty);
    AdSdk& sdk = installAdSdk(rt);
    EXPECT_EQ(&installAdSdk(rt), &sdk) << "one SDK per runtime";
    EXPECT_EQ(log.errors(), 0);
    // Counted after both calls of installAdSdk, so the second call neither makes a new SDK nor
    // warns again.
    EXPECT_EQ(log.warnings(), 1);
    EXPECT_TRUE(log.contains("ads.txt")) << "the warning names the file";
    // Without the settings the unit is left empty instead of the setup failing.
    EXPECT_TRUE(adSettings(rt).rewardedUnit.empty());
    std::filesystem::remove_all(empty);
}

} // namespace
} // namespace hf

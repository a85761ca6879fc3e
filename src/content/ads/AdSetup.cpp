/*
 * Puts the ad service into a runtime and hangs ad components and button listeners on a scene.
 * installAdSdk reads the settings, lays the overrides over them and stores them in the holder
 * service; the functions that add ads get them through adSettings, which installs the SDK first if
 * there is none. So overrides count only in the call that creates the SDK, and that call has to
 * come before the first ad is added to a scene. addLevelAds needs the buttons of the result
 * screens and of the cards panel to exist already.
 */
#include "content/ads/AdSetup.h"

#include "cards/CardsInventoryManager.h"
#include "content/ads/AdsDump.h"
#include "content/ads/ConnectionLostPanel.h"
#include "content/ads/TestAdPanel.h"
#include "content/cards/LevelCards.h"
#include "content/kit/AssetRoot.h"
#include "content/LevelHud.h"
#include "frontend/Interstitial.h"
#include "frontend/RewardAd.h"
#include "platform/core/Extensions.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/services/AdSdk.h"
#include "platform/services/AdTestNetwork.h"
#include "platform/ui/Button.h"

namespace hf
{

namespace
{

constexpr const char* kSettingsFile = "ads.txt";

struct AdSettingsHolder : RuntimeService
{
    AdSettings settings;
};

AdSettings readSettings(Runtime& runtime)
{
    const std::string path = assetPath(runtime, kSettingsFile);
    if (path.empty())
    {
        Log::warning("ads: the runtime has no asset directory; the test network runs with its defaults");
        return {};
    }
    // The result holds either the settings or an error text. Once the error branch has returned,
    // the std::get at the end cannot throw.
    AdSettingsResult loaded = loadAdSettings(path);
    if (auto* error = std::get_if<std::string>(&loaded))
    {
        // Ads are no reason to stop a run; the line says what to mend.
        Log::warning("ads settings " + *error + "; the test network runs with its defaults and no ad units");
        return {};
    }
    return std::get<AdSettings>(loaded);
}

// Tests the optionals and not their numbers, so an override of 0.0 counts as given. With
// {.fillRate = 0.0} the file's loadDelay and displayFailRate stay as they were.
void apply(const AdOverrides& o, AdTestSettings& s)
{
    if (o.fillRate)
        s.fillRate = *o.fillRate;
    if (o.loadDelay)
        s.loadDelay = *o.loadDelay;
    if (o.displayFailRate)
        s.displayFailRate = *o.displayFailRate;
}

// Runs `action` too when `button` (an object with a Button) is pressed.
template <class F>
void alsoOnPress(GameObject* button, F action)
{
    // A null button or an object without a Button is passed over silently, so callers need not
    // check. The listener joins those already on the button.
    if (Button* b = button ? button->getComponent<Button>() : nullptr)
        b->onClick.addListener(std::move(action));
}

void showRewardedOn(const Ref<GameObject>& button, Ref<RewardAd> ad)
{
    alsoOnPress(button.get(), [ad] {
        if (ad)
            ad->ShowRewardAd();
    });
}

} // namespace

AdSdk& installAdSdk(Runtime& runtime, const AdOverrides& overrides)
{
    installAdsDump(runtime); // the runner's registry may come after its SDK
    // From here on a repeated call changes nothing: its overrides are dropped and the stored
    // settings stay as the first call left them.
    if (AdSdk* existing = runtime.service<AdSdk>())
        return *existing;
    AdSettingsHolder& holder = runtime.addService<AdSettingsHolder>();
    holder.settings = readSettings(runtime);
    // The file comes first and the options second, and both before the network is constructed from
    // the result.
    apply(overrides, holder.settings.test);
    auto network = std::make_unique<AdTestNetwork>(holder.settings.test, runtime.config().seed);
    AdSdk& sdk = runtime.addService<AdSdk>(runtime.clock(), std::move(network));
    // The builder looks the SDK up in the runtime and builds nothing without one, so it has to
    // follow addService<AdSdk>.
    buildTestAdPanel(runtime);
    return sdk;
}

const AdSettings& adSettings(Runtime& runtime)
{
    installAdSdk(runtime);
    return runtime.service<AdSettingsHolder>()->settings;
}

RewardAd& addRewardAd(Scene& scene)
{
    const AdSettings& settings = adSettings(scene.runtime());
    return scene.createObject("RewardAd").addComponent<RewardAd>([&](RewardAd& ad) {
        ad.sdkKey = settings.sdkKey;
        ad.adUnitId = settings.rewardedUnit;
    });
}

Interstitial& addInterstitial(Scene& scene)
{
    const AdSettings& settings = adSettings(scene.runtime());
    return scene.createObject("Interstitial").addComponent<Interstitial>([&](Interstitial& ad) {
        ad.sdkKey = settings.sdkKey;
        ad.adUnitId = settings.interstitialUnit;
    });
}

void addLevelAds(Scene& scene, const LevelHud& hud, const LevelCards& cards)
{
    Ref<RewardAd> rewarded(addRewardAd(scene));
    Ref<Interstitial> between(addInterstitial(scene));
    // Each button keeps its own grant; the ad is shown besides it.
    for (GameObject* button : {hud.win.doubleButton, hud.dead.doubleButton})
        showRewardedOn(Ref<GameObject>(button), rewarded);
    // A level without a cards panel gets ads on its result screens only.
    if (CardsInventoryManager* panel = cards.panel)
        for (const Ref<GameObject>* button : {&panel->rewardSpeedUpCardBtn, &panel->rewardMagnetCardBtn,
                                              &panel->rewardDocCardBtn, &panel->rewardInvisibleCardBtn})
            showRewardedOn(*button, rewarded);
    // Leaving a result screen, for the next level or the menu.
    for (auto [screen, prefix] : {std::pair{hud.winScreen, "Win"}, std::pair{hud.deadScreen, "Dead"}})
        for (const char* leave : {"Replay", "Menu"})
            if (Transform* t = screen ? FindDeepChild(screen->transform(), std::string(prefix) + leave) : nullptr)
                alsoOnPress(&t->gameObject(), [between] {
                    if (between)
                        between->ShowBetweenLevels();
                });
    addConnectionLostGuard(scene);
}

} // namespace hf

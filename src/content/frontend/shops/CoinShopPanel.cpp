// The coin shop: the daily gift, the three follow rewards, the rating
// reward, coins for a rewarded video, and the floating feedback of every
// change of balance.
#include "content/ads/AdSetup.h"
#include "content/frontend/shops/ShopPanels.h"
#include "content/sounds/GameSounds.h"
#include "frontend/MenuNavigationManager.h"
#include "frontend/RewardAd.h"
#include "frontend/ShopManager.h"
#include "frontend/ShopWarning.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace hf::shops
{

namespace
{

// The rewards' amounts.
constexpr int kDailyCoins = 100;
// Each amount is used twice, for the figure on the card and for the payment, so the two agree:
// this one shows "+150 $" and pays 150 on each of the three follow cards.
constexpr int kFollowCoins = 150;
constexpr int kRateCoins = 250;
constexpr int kVideoCoins = 50;

// References into the scene's objects, which this struct does not own. It is filled by position,
// and mark and action have the same type, so swapping them would still compile.
struct RewardCard
{
    UiImage& back;
    GameObject& mark;   // "TAKEN"
    GameObject& action; // the collect, follow or rate button
};

// Builds one reward card for the grid. The "TAKEN" mark and the button sit at the same spot near
// the bottom edge, so the code that switches a card over should hide one as it shows the other.
RewardCard rewardCard(Shops& s, Transform& grid, const std::string& name, const std::string& title, int amount,
                      const std::string& caption, std::function<void()> onClick)
{
    UiImage& back = ui::panel(s.scene, name, grid, {}, kCard);
    Transform& t = back.transform();
    ui::label(s.scene, name + "Title", t, ui::at({0.5f, 1}, {0, -40}, {300, 50}), title,
              {.size = 32.0f, .color = ui::kInk, .bold = true});
    ui::label(s.scene, name + "Amount", t, ui::at({0.5f, 0.5f}, {0, 20}, {300, 70}),
              "+" + std::to_string(amount) + " $", {.size = 52.0f, .color = ui::kGold, .bold = true});
    Label& taken = ui::label(s.scene, name + "Taken", t, ui::at({0.5f, 0}, {0, 50}, {280, 70}), "TAKEN",
                             {.size = 36.0f, .color = ui::kDim, .bold = true});
    // A new card offers its button, so the mark starts hidden.
    taken.gameObject().setActive(false);
    Button& button = ui::button(s.scene, name + "Button", t, ui::at({0.5f, 0}, {0, 50}, {260, 72}), caption,
                                s.clicked(std::move(onClick)), {.back = ui::kBlood});
    return {back, taken.gameObject(), button.gameObject()};
}

} // namespace

void buildCoinShop(Shops& s, Transform& place)
{
    Transform& a = area(s, place, "CoinShopArea");
    // Three cells of 320 with two gaps of 20 make the width of 1000; two rows of 260 with one gap
    // make the height of 540. The six cards below fill it, so a seventh needs a larger area.
    Transform& grid =
        ui::grid(s.scene, "CoinRewards", a, ui::at({0.5f, 0}, {0, 0}, {1000, 540}, {0.5f, 0}), {320, 260}, {20, 20}, 3)
            .transform();
    ShopManager& shop = s.coins;
    Ref<ShopManager> ref(shop);
    Ref<MenuNavigationManager> nav = s.nav;
    // A follow or rating reward opens its page through the device, then pays.
    auto visit = [&](const char* link, std::function<void(ShopManager&)> pay) {
        // The link is looked up once, while the panel is being built. The handler copies all it
        // needs, because the locals of buildCoinShop are gone by the time of a click.
        return [ref, nav, url = s.links.find(link), pay] {
            if (nav)
                nav->OpenLink(url);
            if (ref)
                pay(*ref);
        };
    };

    RewardCard daily = rewardCard(s, grid, "DailyCard", "DAILY GIFT", kDailyCoins, "COLLECT", [ref] {
        if (ref)
            ref->AddRewardFreeCoinsPerDay(kDailyCoins);
    });
    // A child of the daily card, but given to the manager separately, so it can be switched
    // without touching the rest of the card.
    UiImage& badge = ui::image(s.scene, "DailyBadge", daily.back.transform(), ui::at({1, 1}, {-20, -20}, {44, 44}),
                               ui::kGold, ui::roundSprite(daily.back.gameObject()), false);
    ui::label(s.scene, "DailyBadgeMark", badge.transform(), ui::fill(), "!",
              {.size = 34.0f, .color = Color(0, 0, 0, 1), .bold = true});
    // Despite its name, this field holds the "TAKEN" mark; getFreeCoins holds the COLLECT button.
    shop.collectedCoins = Ref<GameObject>(daily.mark);
    shop.getFreeCoins = Ref<GameObject>(daily.action);
    shop.freeCoinsPerDayCard = Ref<UiImage>(daily.back);
    shop.freeCoinDailyImg = Ref<GameObject>(badge.gameObject());

    RewardCard insta = rewardCard(s, grid, "InstagramCard", "INSTAGRAM", kFollowCoins, "FOLLOW",
                                  visit("instagram", [](ShopManager& m) { m.AddFreeCurrancyInsta(kFollowCoins); }));
    RewardCard twitter = rewardCard(s, grid, "TwitterCard", "TWITTER", kFollowCoins, "FOLLOW",
                                    visit("twitter", [](ShopManager& m) { m.AddFreeCurrancyTwitter(kFollowCoins); }));
    RewardCard youtube = rewardCard(s, grid, "YoutubeCard", "YOUTUBE", kFollowCoins, "FOLLOW",
                                    visit("youtube", [](ShopManager& m) { m.AddFreeCurrancyYoutube(kFollowCoins); }));
    RewardCard rate = rewardCard(s, grid, "RateCard", "RATE THE GAME", kRateCoins, "RATE",
                                 visit("review", [](ShopManager& m) { m.CollectGiftRateGame(kRateCoins); }));
    // The same pattern for the three follow rewards: the collect field gets the "TAKEN" mark, the
    // follow field the button, and the card field the background to recolour.
    shop.collectInstaBtn = Ref<GameObject>(insta.mark);
    shop.followInstaBtn = Ref<GameObject>(insta.action);
    shop.InstaCard = Ref<UiImage>(insta.back);
    shop.collectTwitBtn = Ref<GameObject>(twitter.mark);
    shop.followTwitBtn = Ref<GameObject>(twitter.action);
    shop.TwitCard = Ref<UiImage>(twitter.back);
    shop.collectYTBBtn = Ref<GameObject>(youtube.mark);
    shop.followYTBBtn = Ref<GameObject>(youtube.action);
    shop.ytbCard = Ref<UiImage>(youtube.back);
    // The rating reward hands over its whole card, where the follow rewards hand over mark, button
    // and background one by one.
    shop.rateGiftCoins = Ref<GameObject>(rate.back.gameObject());

    // Unlike the level's doubling, this card can be pressed again and again:
    // it pays only when a video is ready to show, or it would be free coins.
    Ref<RewardAd> ad(addRewardAd(s.scene));
    Ref<GameObject> noVideo(warning(s, a, "NoVideoWarning", "NO VIDEO READY YET: TRY AGAIN IN A MOMENT"));
    // The returned parts are dropped, since this card has no taken state to switch to.
    rewardCard(s, grid, "VideoCard", "WATCH A VIDEO", kVideoCoins, "WATCH", [ref, ad, noVideo] {
        if (!ref)
            return;
        // The clip is read from the manager at the time of the click, so it does not matter that
        // substractCoinsClip is assigned further down. The warning ends the click before any coins
        // are added.
        if (!ad || !ad->loaded())
            return shopui::warn(*ref, noVideo, ref->uIAudioManager, ref->substractCoinsClip);
        ad->ShowRewardAd();
        ref->AddCurrancy(kVideoCoins);
    });
    // The same colour the cards are built with, so going back to the default restores their first
    // look.
    shop.deafaultCardColor = kCard;
    shop.purshaceCardColor = kTaken;

    shop.addCoinsClip = gameSound(s.scene.runtime(), "pickup_coin");
    // Also the sound of the "no video" warning above.
    shop.substractCoinsClip = gameSound(s.scene.runtime(), "beep_go");
}

// Completes the ShopManager that buildCoinShop fills in part. It is a separate step because it
// needs the canvas and not the coin shop's own place.
void buildCoinFeedback(Shops& s, Transform& canvas)
{
    // On the canvas, above every panel: a payment in any shop shows it.
    ShopManager& shop = s.coins;
    UiImage& feedback = ui::panel(s.scene, "CurrencyFeedback", canvas, ui::at({0.5f, 1}, {0, -190}, {360, 80}), kGain);
    // The strip can lie over buttons of the open panel, so it must not catch presses meant for
    // them.
    feedback.raycastTarget = false;
    Label& text = ui::label(s.scene, "CurrencyFeedbackText", feedback.transform(), ui::fill(), "",
                            {.size = 44.0f, .color = ui::kInk, .bold = true});
    feedback.gameObject().setActive(false);
    // Three views of one strip: the object to show or hide, the text for the amount, and the image
    // to colour for a gain or a loss.
    shop.feedbackCurrancy = Ref<GameObject>(feedback.gameObject());
    shop.amountCurrancyFeedback = Ref<Label>(text);
    shop.amountCurrancyImg = Ref<UiImage>(feedback);
    shop.addColor = kGain;
    shop.substractColor = ui::kBlood;
}

} // namespace hf::shops

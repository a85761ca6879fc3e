/*
 * Runs the shop's coin balance and its free gifts. Gains and spends go through change, which
 * limits, stores and redraws the balance, and then through feedback, which plays a sound and shows
 * the amount for a moment. A gift also leaves a record in the store and switches its card to the
 * collected look or hides its reward object. start reads those records back, so a gift taken on an
 * earlier visit still shows as taken.
 */
#include "frontend/ShopManager.h"

#include "frontend/ProgressKeys.h"
#include "frontend/ShopWarning.h"
#include "frontend/UIAudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/PreferencesStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiImage.h"

#include <limits>

namespace hf
{

// The division drops the remainder: 999 stays "999", while 1000 and 1999 both become "1K".
std::string coinText(int64_t amount)
{
    if (amount >= 1000)
        return std::to_string(amount / 1000) + "K";
    return std::to_string(amount);
}

// An exact match is enough: a balance of 500 against a price of 500 gives white, 499 gives red.
Color priceColor(int64_t balance, int64_t price) { return balance >= price ? Color(1, 1, 1, 1) : Color(1, 0, 0, 1); }

namespace
{

void paint(const Ref<UiImage>& image, Color color)
{
    if (image)
        image->color = color;
}

// 32-bit arithmetic that stops at the ends instead of wrapping.
int32_t saturated(int64_t value)
{
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(value);
}

} // namespace

PreferencesStore* ShopManager::store() const { return runtime().service<PreferencesStore>(); }

void ShopManager::start()
{
    // Without a store the balance member is shown as it stands and the gift cards are left as the
    // scene built them.
    PreferencesStore* prefs = store();
    if (prefs)
        playerCoinsValue = progress::readOrCreate(*prefs, progress::Coins);
    UpdateCurrancyUI();
    if (!prefs)
        return;
    // Ties each follow flag to the three members that make up its card. They are held by
    // reference, so the loop below works on this object's own Refs.
    struct Follow
    {
        progress::Flag flag;
        Ref<GameObject>& mark;
        Ref<UiImage>& card;
        Ref<GameObject>& button;
    };
    for (const Follow& f : {Follow{progress::InstagramCoinsCollected, collectInstaBtn, InstaCard, followInstaBtn},
                            Follow{progress::TwitterCoinsCollected, collectTwitBtn, TwitCard, followTwitBtn},
                            Follow{progress::YoutubeCoinsCollected, collectYTBBtn, ytbCard, followYTBBtn}})
        if (progress::isSet(*prefs, f.flag))
            UpdateFreeCoinsCardFollow(f.mark, f.card, f.button);
    startDailyCard();
    if (progress::isSet(*prefs, progress::ReviewApp))
        shopui::setShown(rateGiftCoins, false);
}

// Needs a store: the pointer is dereferenced unchecked, and start calls this only after finding
// one.
void ShopManager::startDailyCard()
{
    PreferencesStore& prefs = *store();
    // With no date stored the gift is open, and freeCoinDailyImg keeps the state it was built
    // with.
    dailyOpen_ = true;
    if (prefs.hasKey(progress::DailyRewardDate))
    {
        const std::string text = prefs.getString(progress::DailyRewardDate);
        const auto taken = DeviceServices::parseDateTime(text);
        // The gift reopens a full 24 hours after it was taken, not at midnight: taken at 20:00, it
        // is still closed at 19:00 the next day, after 23 hours. The device's clock is used when
        // the service exists, else the default one.
        const DeviceServices* device = runtime().service<DeviceServices>();
        if (!taken)
            Log::warning("ShopManager: the stored daily gift date \"" + text + "\" cannot be read; the gift is open");
        else
            // Below a day, a clock set back behind the stored time included, it stays taken.
            dailyOpen_ =
                DeviceServices::hoursBetween(*taken, device ? device->now() : DeviceServices::Clock::now()) >= 24.0;
        shopui::setShown(freeCoinDailyImg, dailyOpen_);
    }
    if (dailyOpen_)
        UpdateFreeCoinsPerDay(collectedCoins, freeCoinsPerDayCard, getFreeCoins);
    else
        UpdateFreeCoinsCardFollow(collectedCoins, freeCoinsPerDayCard, getFreeCoins);
}

void ShopManager::UpdateCurrancyUI()
{
    const std::string text = coinText(playerCoinsValue);
    for (const Ref<Label>& label : playercoinText)
        if (label)
            label->setText(text);
}

void ShopManager::change(int32_t value, bool gain)
{
    // Worked out in 64 bits because a 32-bit sum could overflow: 2147483647 plus 100 is held at
    // 2147483647.
    playerCoinsValue = saturated(int64_t(playerCoinsValue) + (gain ? int64_t(value) : -int64_t(value)));
    if (PreferencesStore* prefs = store())
        progress::write(*prefs, progress::Coins, playerCoinsValue);
    UpdateCurrancyUI();
}

void ShopManager::feedback(int32_t value, bool gain)
{
    if (uIAudioManager)
        uIAudioManager->TriggerUISound(gain ? addCoinsClip : substractCoinsClip);
    // The amount is written in full, unlike the balance labels: a gain of 1500 reads "+ 1500 $",
    // where coinText would give "1K".
    if (amountCurrancyFeedback)
        amountCurrancyFeedback->setText((gain ? "+ " : "- ") + std::to_string(value) + " $");
    paint(amountCurrancyImg, gain ? addColor : substractColor);
    shopui::setShown(feedbackCurrancy, true);
    // Not stopped by a later change: the first sequence to end hides it.
    shopui::hideLater(*this, feedbackCurrancy, 2.0f);
}

void ShopManager::AddCurrancy(int32_t value)
{
    // The balance is changed and stored first, so the labels already show the new total when the
    // feedback appears.
    change(value, true);
    feedback(value, true);
}

void ShopManager::SubstractCurrancy(int32_t value)
{
    change(value, false);
    feedback(value, false);
}

void ShopManager::AddRewardFreeCoinsPerDay(int32_t value)
{
    change(value, true);
    UpdateFreeCoinsCardFollow(collectedCoins, freeCoinsPerDayCard, getFreeCoins);
    if (PreferencesStore* prefs = store())
    {
        // Takes the time from the same source that startDailyCard compares against, and writes it
        // as text for parseDateTime to read back there.
        const DeviceServices* device = runtime().service<DeviceServices>();
        prefs->setString(progress::DailyRewardDate,
                         DeviceServices::formatDateTime(device ? device->now() : DeviceServices::Clock::now()));
    }
    // Brings the member in line with the date just stored, so the gift counts as taken without
    // reading the store again.
    dailyOpen_ = false;
    shopui::setShown(freeCoinDailyImg, false);
    feedback(value, true);
}

void ShopManager::AddFreeCurrancyInsta(int32_t value)
{
    change(value, true);
    // The flag makes start show the card as collected on later visits; the call below does so for
    // this one.
    if (PreferencesStore* prefs = store())
        progress::set(*prefs, progress::InstagramCoinsCollected);
    UpdateFreeCoinsCardFollow(collectInstaBtn, InstaCard, followInstaBtn);
    feedback(value, true);
}

void ShopManager::AddFreeCurrancyTwitter(int32_t value)
{
    change(value, true);
    // Only the key's presence counts, so set stores a 0 and isSet still reports the gift as taken.
    if (PreferencesStore* prefs = store())
        progress::set(*prefs, progress::TwitterCoinsCollected);
    UpdateFreeCoinsCardFollow(collectTwitBtn, TwitCard, followTwitBtn);
    feedback(value, true);
}

void ShopManager::AddFreeCurrancyYoutube(int32_t value)
{
    change(value, true);
    if (PreferencesStore* prefs = store())
        progress::set(*prefs, progress::YoutubeCoinsCollected);
    // Hides the follow button, which closes this way to the gift for the rest of the visit.
    UpdateFreeCoinsCardFollow(collectYTBBtn, ytbCard, followYTBBtn);
    feedback(value, true);
}

void ShopManager::CollectGiftRateGame(int32_t value)
{
    PreferencesStore* prefs = store();
    // Once the reward is on record, a repeated call ends here, before the balance, the store or
    // the feedback is touched.
    if (prefs && progress::isSet(*prefs, progress::ReviewApp))
        return;
    change(value, true);
    if (prefs)
        progress::set(*prefs, progress::ReviewApp);
    shopui::setShown(rateGiftCoins, false);
    feedback(value, true);
}

// The open look of a gift card, the reverse of UpdateFreeCoinsCardFollow: mark hidden, button
// shown, default colour.
void ShopManager::UpdateFreeCoinsPerDay(const Ref<GameObject>& mark, const Ref<UiImage>& card,
                                        const Ref<GameObject>& button)
{
    shopui::setShown(mark, false);
    shopui::setShown(button, true);
    paint(card, deafaultCardColor);
}

void ShopManager::UpdateFreeCoinsCardFollow(const Ref<GameObject>& mark, const Ref<UiImage>& card,
                                            const Ref<GameObject>& button)
{
    // The mark and the button swap places, so a collected card offers nothing more to press.
    shopui::setShown(mark, true);
    shopui::setShown(button, false);
    paint(card, purshaceCardColor);
}

} // namespace hf

#pragma once
// The coin balance of the menu: loaded on start, shown on every balance
// label, and the only way the menu adds or takes coins. The card, enemy and
// level shops pay through it and the free rewards pay into it; each change
// is written at once and shown with a floating feedback and a sound.
//
// The daily gift compares the stored local date and time with the device's
// clock to the second; a stored date that cannot be read counts as never
// collected (with a warning), so a damaged store cannot lock the gift away.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hf
{

class Label;
class UiImage;
class UIAudioManager;

// A balance or price as the shops show it: 1000 or more as thousands with a
// "K" (1999 shows "1K"), anything less in plain decimal.
std::string coinText(int64_t amount);

// Opaque white when the balance pays the price, opaque red when not.
Color priceColor(int64_t balance, int64_t price);

class ShopManager : public Component
{
    HF_COMPONENT(ShopManager)
public:
    int32_t playerCoinsValue = 0;
    std::vector<Ref<Label>> playercoinText;

    Ref<GameObject> collectInstaBtn, collectTwitBtn, collectYTBBtn;
    Ref<GameObject> followInstaBtn, followTwitBtn, followYTBBtn;
    Ref<UiImage> InstaCard, TwitCard, ytbCard;
    Color purshaceCardColor{0.25f, 0.25f, 0.25f, 1.0f};

    Ref<GameObject> collectedCoins;
    Ref<GameObject> getFreeCoins;
    Ref<UiImage> freeCoinsPerDayCard;
    Color deafaultCardColor{0.16f, 0.15f, 0.14f, 0.95f};
    Ref<GameObject> freeCoinDailyImg;
    Ref<GameObject> rateGiftCoins;

    Ref<UIAudioManager> uIAudioManager;
    AudioClipRef addCoinsClip, substractCoinsClip;

    Ref<GameObject> feedbackCurrancy;
    Ref<Label> amountCurrancyFeedback;
    Ref<UiImage> amountCurrancyImg;
    Color addColor{0.1f, 0.45f, 0.15f, 0.95f};
    Color substractColor{0.58f, 0.07f, 0.05f, 0.95f};

    void AddCurrancy(int32_t value);
    void SubstractCurrancy(int32_t value);
    void AddRewardFreeCoinsPerDay(int32_t value);
    void AddFreeCurrancyInsta(int32_t value);
    void AddFreeCurrancyTwitter(int32_t value);
    void AddFreeCurrancyYoutube(int32_t value);
    void CollectGiftRateGame(int32_t value);
    void UpdateCurrancyUI();

    // A reward card's two looks: open (mark hidden, button shown) and taken.
    void UpdateFreeCoinsPerDay(const Ref<GameObject>& mark, const Ref<UiImage>& card, const Ref<GameObject>& button);
    void UpdateFreeCoinsCardFollow(const Ref<GameObject>& mark, const Ref<UiImage>& card,
                                   const Ref<GameObject>& button);

    // Whether the daily gift was open when the menu started.
    bool dailyGiftOpen() const { return dailyOpen_; }

    void start() override;

private:
    void change(int32_t value, bool gain);
    void feedback(int32_t value, bool gain);
    void startDailyCard();
    class PreferencesStore* store() const;
    bool dailyOpen_ = true;
};

} // namespace hf

/*
 * Sells and gives out cards through one lookup, card(), which ties an index to its preference key,
 * count, price and labels. start() loads the counts that BuyCard() later tests, and update()
 * recolours the prices against the shop's coins each frame. BuyCard() and GiftCard() raise a count
 * and pass it to store(), which brings the label and the preferences in line with the member.
 */
#include "frontend/CardShopManager.h"

#include "frontend/BuildIndex.h"
#include "frontend/ProgressKeys.h"
#include "frontend/ShopManager.h"
#include "frontend/ShopWarning.h"
#include "frontend/UIAudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/services/PreferencesStore.h"
#include "platform/ui/Label.h"

#include <string>

namespace hf
{

namespace
{

void setText(const Ref<Label>& label, const std::string& text)
{
    if (label)
        label->setText(text);
}

} // namespace

// The returned Card refers to this component's own count, so ++c.count changes the member itself.
// An index outside 0 to 2 falls to the document card; callers keep to 0 to 3.
CardShopManager::Card CardShopManager::card(int index)
{
    switch (index)
    {
    case 0: return {progress::SpeedUpCard, speedUpCardCount, speedUpCardPrice, speedUpCardPriceText, speedUpCountText};
    case 1: return {progress::MagnetCard, magnetCardCount, magnetCardPrice, magnetCardPriceText, magnetCountText};
    case 2:
        return {progress::InvisibleCard, invisibleCardCount, invisibleCardPrice, invisibleCardPriceText,
                invisibleCountText};
    default: return {progress::DocumentCard, docCardCount, docCardPrice, docCardPriceText, docCountText};
    }
}

void CardShopManager::store(Card& c)
{
    setText(c.countText, std::to_string(c.count));
    if (auto* prefs = runtime().service<PreferencesStore>())
        progress::write(*prefs, c.key, c.count);
}

void CardShopManager::start()
{
    auto* prefs = runtime().service<PreferencesStore>();
    for (int i = 0; i < 4; ++i)
    {
        Card c = card(i);
        // Every price in the one form: a price under 1000 shown as "0K" would be a lie.
        setText(c.priceText, coinText(c.price));
        if (prefs)
            c.count = progress::readOrCreate(*prefs, c.key);
        setText(c.countText, std::to_string(c.count));
    }
}

void CardShopManager::update()
{
    const int32_t balance = shop ? shop->playerCoinsValue : 0;
    for (int i = 0; i < 4; ++i)
        if (Card c = card(i); c.priceText)
            c.priceText->color = priceColor(balance, c.price);
}

void CardShopManager::BuyCard(int cardIndex)
{
    if (cardIndex < 0 || cardIndex > 3 || !shop)
        return;
    Card c = card(cardIndex);
    // The balance first: five cards and too few coins warn about the coins.
    if (shop->playerCoinsValue < c.price)
        return shopui::warn(*this, noEnoughCurrancyUI, uIAudioManager, noCurrancyClip);
    // With maxCards at 5, a count of 4 can still grow to 5, while 5 or more only warns and costs
    // nothing.
    if (c.count >= maxCards)
        return shopui::warn(*this, maxCardUI, uIAudioManager, maxCardSound);
    shop->SubstractCurrancy(c.price);
    ++c.count;
    store(c);
    if (uIAudioManager)
        uIAudioManager->TriggerUISound(purchaseCardClip);
}

void CardShopManager::GiftCard(int cardIndex)
{
    // A bad index grants nothing, yet the sound and the scene load below still happen. No cap
    // applies here, so a count of 5 becomes 6.
    if (cardIndex >= 0 && cardIndex <= 3)
    {
        Card c = card(cardIndex);
        ++c.count;
        store(c);
    }
    if (uIAudioManager)
        uIAudioManager->TriggerUISound(purchaseCardClip);
    runtime().scenes().loadScene(BuildIndex::Loading);
}

} // namespace hf

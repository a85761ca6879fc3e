/*
 * Shows which levels are unlocked and sells the two that cost coins. Both paid levels run through
 * the same code: bought() gathers one level's key, price and widgets into a Bought, which the
 * other methods then work on. start() restores saved unlocks, update() keeps the price colours in
 * step with the balance, and a purchase changes the widgets, the balance and the preferences
 * together.
 */
#include "frontend/LevelShopManager.h"

#include "frontend/ProgressKeys.h"
#include "frontend/ShopManager.h"
#include "frontend/ShopWarning.h"
#include "frontend/UIAudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/services/PreferencesStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiImage.h"

namespace hf
{

// The widgets are references to this component's own fields, so a Bought must not outlive it. The
// values follow the member order of Bought; index 0 is the sewer and any other index gives the
// basement, so callers check the range.
LevelShopManager::Bought LevelShopManager::bought(int index)
{
    if (index == 0)
        return {progress::SewerLevel.name, swerGroundLevelPrice, overlaySwerLevel,
                purchaseSwerLevel,         priceSwerLevel,       lockSwerObject,
                playeSwerLevelBtn,         swerLevelPriceText};
    return {progress::BasementLevel.name, basementLevelPrice, overlayBasementLevel,  purchaseBasementLevel,
            priceBasementLevel,           lockBasementObject, playeBasementLevelBtn, basementLevelPriceText};
}

void LevelShopManager::start()
{
    auto* prefs = runtime().service<PreferencesStore>();
    for (int i = 0; i < 2; ++i)
    {
        Bought b = bought(i);
        if (b.priceText)
            b.priceText->setText(coinText(b.price));
        // Owning a level means that its key exists; the stored value is not read, which is why
        // BuyLevel() can write 0.
        if (prefs && prefs->hasKey(b.key))
            showUnlocked(b);
    }
    if (prefs && progress::isSet(*prefs, progress::TutorialLevel))
        showTutorialUnlocked();
}

void LevelShopManager::update()
{
    // Without a shop the balance counts as 0.
    const int32_t balance = shop ? shop->playerCoinsValue : 0;
    for (int i = 0; i < 2; ++i)
        if (Bought b = bought(i); b.priceText)
            b.priceText->color = priceColor(balance, b.price);
}

void LevelShopManager::showUnlocked(Bought& b)
{
    if (b.overlay)
        b.overlay->color = unlockColor;
    shopui::setShown(b.purchase, false);
    shopui::setShown(b.priceImg, false);
    shopui::setShown(b.lock, false);
    shopui::setShown(b.play, true);
}

void LevelShopManager::showTutorialUnlocked()
{
    if (overlayTutoLevel)
        overlayTutoLevel->color = unlockColor;
    shopui::setShown(unlockImageTutoLevel, false);
    shopui::setShown(lockTutoObject, false);
    shopui::setShown(playTutoBtn, true);
}

void LevelShopManager::BuyLevel(int levelIndex)
{
    if (levelIndex < 0 || levelIndex > 1)
        return;
    Bought b = bought(levelIndex);
    // A balance equal to the price is enough: 300 coins buy a level priced 300, 299 only bring up
    // the warning.
    if (!shop || shop->playerCoinsValue < b.price)
    {
        shopui::warn(*this, noCurrancyWarningUI, uIAudioManager, cantPurshaceClip);
        return;
    }
    showUnlocked(b);
    shop->SubstractCurrancy(b.price);
    if (auto* prefs = runtime().service<PreferencesStore>())
        prefs->setInt(b.key, 0);
    if (uIAudioManager)
        uIAudioManager->TriggerUISound(purshaceClip);
}

void LevelShopManager::UnlockTutoLevel()
{
    showTutorialUnlocked();
    if (uIAudioManager)
        uIAudioManager->TriggerUISound(purshaceClip);
    // Without a preferences store the unlock still shows, but nothing is saved for start() to find
    // next time.
    if (auto* prefs = runtime().service<PreferencesStore>())
        progress::set(*prefs, progress::TutorialLevel);
}

} // namespace hf

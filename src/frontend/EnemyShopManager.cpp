/*
 * Unlocks enemies and keeps the shop's look in step with the saved keys. start() fills in the
 * prices and redraws what was unlocked before, BuyEnemy() checks the coins, unlocks and charges,
 * and update() recolours the prices as the balance changes. The three bought enemies share
 * UnlockEnemy() through the bought() lookup; enemy two has no price and goes through its own pair
 * of methods.
 */
#include "frontend/EnemyShopManager.h"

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

// Gathers one enemy's key, price and widgets. The references point at this component's members, so
// the result must not outlive it. Any index but 0 and 1 yields enemy five, which is why BuyEnemy()
// checks the range first.
EnemyShopManager::Bought EnemyShopManager::bought(int index)
{
    switch (index)
    {
    case 0:
        return {progress::EnemyThree.name, enemyThreePrice,         enemyThreeOverlay,     enemyThreePriceImage,
                enemyThreeLockImage,       enemyThreePurchaseImage, enemyThreeSelectImage, enemyThreePriceText};
    case 1:
        return {progress::EnemyFour.name, enemyFourPrice,         enemyFourOverlay,     enemyFourPriceImage,
                enemyFourLockImage,       enemyFourPurchaseImage, enemyFourSelectImage, enemyFourPriceText};
    default:
        return {progress::EnemyFive.name, enemyFivePrice,         enemyFiveOverlay,     enemyFivePriceImage,
                enemyFiveLockImage,       enemyFivePurchaseImage, enemyFiveSelectImage, enemyFivePriceText};
    }
}

void EnemyShopManager::start()
{
    auto* prefs = runtime().service<PreferencesStore>();
    for (int i = 0; i < 3; ++i)
    {
        Bought b = bought(i);
        if (b.priceText)
            b.priceText->setText(coinText(b.price));
        // The empty key makes UnlockEnemy() change only the look, as the unlock is already saved.
        if (prefs && prefs->hasKey(b.key))
            UnlockEnemy({}, b.overlay, b.priceImg, b.lockImg, b.purchaseImg, b.selectImg);
    }
    if (prefs && progress::isSet(*prefs, progress::EnemyTwo))
        showEnemyTwoUnlocked();
}

void EnemyShopManager::update()
{
    const int32_t balance = shop ? shop->playerCoinsValue : 0;
    for (int i = 0; i < 3; ++i)
        if (Bought b = bought(i); b.priceText)
            b.priceText->color = priceColor(balance, b.price);
}

void EnemyShopManager::UnlockEnemy(std::string_view savekey, const Ref<UiImage>& overlay,
                                   const Ref<GameObject>& priceImg, const Ref<GameObject>& lockImg,
                                   const Ref<GameObject>& purshaceImg, const Ref<GameObject>& selectImg)
{
    if (overlay)
        overlay->color = unlockColor;
    shopui::setShown(priceImg, false);
    shopui::setShown(lockImg, false);
    shopui::setShown(purshaceImg, false);
    shopui::setShown(selectImg, true);
    // The key's presence is the unlock, not its value: 0 is stored, and start() looks for it with
    // hasKey().
    if (!savekey.empty())
        if (auto* prefs = runtime().service<PreferencesStore>())
            prefs->setInt(savekey, 0);
}

void EnemyShopManager::BuyEnemy(int enemyIndex)
{
    if (enemyIndex < 0 || enemyIndex > 2)
        return;
    Bought b = bought(enemyIndex);
    // A missing shop warns just like too few coins. A price equal to the balance is accepted: 500
    // coins buy at 500 and are refused at 501.
    if (!shop || shop->playerCoinsValue < b.price)
    {
        shopui::warn(*this, noCurrancyWarningUI, uIAudioManager, noCurrancyClip);
        return;
    }
    // The key is written before the coins are taken.
    UnlockEnemy(b.key, b.overlay, b.priceImg, b.lockImg, b.purchaseImg, b.selectImg);
    shop->SubstractCurrancy(b.price);
    if (uIAudioManager)
        uIAudioManager->TriggerUISound(unlockEnemyClip);
}

void EnemyShopManager::showEnemyTwoUnlocked()
{
    if (enemyTwoOverlay)
        enemyTwoOverlay->color = unlockColor;
    shopui::setShown(enemyTwoLockImage, false);
    shopui::setShown(enemyTwoUnlockImage, false);
    shopui::setShown(enemyTwoSelectImage, true);
}

void EnemyShopManager::UnlockEnemyTwo()
{
    showEnemyTwoUnlocked();
    if (auto* prefs = runtime().service<PreferencesStore>())
        progress::set(*prefs, progress::EnemyTwo);
    if (uIAudioManager)
        uIAudioManager->TriggerUISound(unlockEnemyClip);
}

} // namespace hf

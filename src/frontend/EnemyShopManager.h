#pragma once
// The enemy shop: enemy 2 (Prisoner) unlocks free, enemies 3 to 5 (FATMAN,
// Mechanics, Butcher) are bought for coins. Unlocks are flag keys; the
// buttons that call the operations are hidden once their enemy is unlocked.
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <string_view>

namespace hf
{

class Label;
class ShopManager;
class UiImage;
class UIAudioManager;

class EnemyShopManager : public Component
{
    HF_COMPONENT(EnemyShopManager)
public:
    int32_t enemyThreePrice = 0, enemyFourPrice = 0, enemyFivePrice = 0;
    Color unlockColor{1, 1, 1, 1};

    Ref<UiImage> enemyTwoOverlay;
    Ref<GameObject> enemyTwoLockImage, enemyTwoUnlockImage, enemyTwoSelectImage;

    Ref<UiImage> enemyThreeOverlay, enemyFourOverlay, enemyFiveOverlay;
    Ref<GameObject> enemyThreePriceImage, enemyFourPriceImage, enemyFivePriceImage;
    Ref<GameObject> enemyThreeLockImage, enemyFourLockImage, enemyFiveLockImage;
    Ref<GameObject> enemyThreePurchaseImage, enemyFourPurchaseImage, enemyFivePurchaseImage;
    Ref<GameObject> enemyThreeSelectImage, enemyFourSelectImage, enemyFiveSelectImage;
    Ref<Label> enemyThreePriceText, enemyFourPriceText, enemyFivePriceText;

    Ref<ShopManager> shop;
    Ref<GameObject> noCurrancyWarningUI;
    Ref<UIAudioManager> uIAudioManager;
    AudioClipRef unlockEnemyClip, noCurrancyClip;

    // 0, 1, 2 buy enemies 3, 4, 5; anything else does nothing.
    void BuyEnemy(int enemyIndex);
    void UnlockEnemyTwo();
    // The unlocked look; writes `savekey` (flag) when it is not empty.
    void UnlockEnemy(std::string_view savekey, const Ref<UiImage>& overlay, const Ref<GameObject>& priceImg,
                     const Ref<GameObject>& lockImg, const Ref<GameObject>& purshaceImg,
                     const Ref<GameObject>& selectImg);

    void start() override;
    void update() override;

private:
    struct Bought
    {
        std::string_view key;
        int32_t price;
        Ref<UiImage>& overlay;
        Ref<GameObject>& priceImg;
        Ref<GameObject>& lockImg;
        Ref<GameObject>& purchaseImg;
        Ref<GameObject>& selectImg;
        Ref<Label>& priceText;
    };
    Bought bought(int index);
    void showEnemyTwoUnlocked();
};

} // namespace hf

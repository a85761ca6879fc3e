#pragma once
// The level shop: the tutorial unlocks free, the sewer and basement levels
// are bought for coins. An unlocked level shows its play button; the buttons
// that buy or unlock are hidden once it is unlocked.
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

class LevelShopManager : public Component
{
    HF_COMPONENT(LevelShopManager)
public:
    int32_t swerGroundLevelPrice = 0, basementLevelPrice = 0;
    Color unlockColor{1, 1, 1, 1};

    Ref<UiImage> overlayTutoLevel;
    Ref<GameObject> unlockImageTutoLevel, playTutoBtn, lockTutoObject;

    Ref<UiImage> overlaySwerLevel;
    Ref<GameObject> purchaseSwerLevel, playeSwerLevelBtn, priceSwerLevel, lockSwerObject;
    Ref<Label> swerLevelPriceText;

    Ref<UiImage> overlayBasementLevel;
    Ref<GameObject> purchaseBasementLevel, priceBasementLevel, playeBasementLevelBtn, lockBasementObject;
    Ref<Label> basementLevelPriceText;

    Ref<ShopManager> shop;
    Ref<GameObject> noCurrancyWarningUI;
    Ref<UIAudioManager> uIAudioManager;
    AudioClipRef purshaceClip, cantPurshaceClip;

    // 0 buys the sewer level, 1 the basement; anything else does nothing.
    void BuyLevel(int levelIndex);
    void UnlockTutoLevel();

    void start() override;
    void update() override;

private:
    struct Bought
    {
        std::string_view key;
        int32_t price;
        Ref<UiImage>& overlay;
        Ref<GameObject>& purchase;
        Ref<GameObject>& priceImg;
        Ref<GameObject>& lock;
        Ref<GameObject>& play;
        Ref<Label>& priceText;
    };
    Bought bought(int index);
    void showUnlocked(Bought& b);
    void showTutorialUnlocked();
};

} // namespace hf
